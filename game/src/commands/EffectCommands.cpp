/*
 * Carries out the console lines that load and show graphical effects, load and clear item drops,
 * tie a physical to a point mass and post a message to the player. Each handler checks how many
 * tokens it needs, turns names into objects through the managers and hands the work to them.
 * Nothing is kept here between lines. The order of lines matters where one names what another must
 * have set up, such as the affector and the physical of "add-to-pm".
 */
#include "commands/EffectCommands.h"

#include "CLocalizator.h"
#include "GUI/CMessageSystem.h"
#include "Logic/CDropManager.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/Effects/CGraphicalEffect.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/affectors/CPointMass.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"

const CommandEntry gEffectCommands[] = {
    {L"effects-init", "$MAN_EFFECTS_INIT", &CmdEffectsInit},
    {L"show-graphical-effect", "$MAN_SHOW_GRAPHICAL_EFFECT", &CmdShowGraphicalEffect,
     ECommandReach::WorldObjects},
    {L"load-items", "$MAN_LOAD_ITEMS", &CmdLoadItems},
    {L"clear-items", "$MAN_CLEAR_ITEMS", &CmdClearItems},
    {L"add-to-pm", "$MAN_ADD_TO_PM", &CmdAddToPm},
    {L"msg", "$MAN_MSG", &CmdMsg},
    {nullptr, nullptr, nullptr},
};

// Token 1 is the configuration file in both rows, the same argv[1] the handlers narrow and open.
const CommandTrustRule gEffectTrustRules[] = {
    {L"effects-init", CommandTrustRule::Path, 1},
    {L"load-items", CommandTrustRule::Path, 1},
    {nullptr, CommandTrustRule::None, 0},
};

namespace
{
CConsole* EffectConsole()
{
    return CConsole::GetSingleton();
}

CPhysical* FindEffectPhysical(const std::wstring& name)
{
    return CPhysicalManager::GetSingleton()->FindPhysical(name);
}
} // namespace

void CmdEffectsInit(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        EffectConsole()->Printf(L"usage: effects-init <effects-config.xml>");
        return;
    }
    if (!CGraphicalEffects::GetSingleton()->Init(WStringToUtf8(argv[1])))
        EffectConsole()->Printf(L"gGraphicalEffects: initialization failed :( Check log file");
}

// The number of tokens decides what they mean. After the effect's name, one token is a physical,
// two are a point, and a third and fourth are the physicals "from" and "to". So
// "show-graphical-effect blast 100" looks for a physical named 100, while "show-graphical-effect
// blast 100 50" uses the point (100, 50).
void CmdShowGraphicalEffect(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        CConsole* console = EffectConsole();
        console->Printf(L"usage: %ls effect-name [<params>]", argv[0].c_str());
        console->Printf(L"for example:");
        console->Printf(L"usage: %ls effect-name physical-from.id", argv[0].c_str());
        console->Printf(L"usage: %ls effect-name x y", argv[0].c_str());
        console->Printf(L"usage: %ls effect-name x y physical-from.id physical-to.id", argv[0].c_str());
        return;
    }
    // Starts at (0, 0). That is what ShowEffect gets when the line gives no coordinates, so the
    // physical is then the only place named.
    sf::Vector2f point;
    CPhysical* from = nullptr;
    CPhysical* to = nullptr;
    if (argc == 3)
        from = FindEffectPhysical(argv[2]);
    else if (argc >= 4)
    {
        point = sf::Vector2f(WStringToFloat(argv[2]), WStringToFloat(argv[3]));
        if (argc >= 5)
            from = FindEffectPhysical(argv[4]);
        if (argc >= 6)
            to = FindEffectPhysical(argv[5]);
    }
    const GraphicalEffectDesc desc = CGraphicalEffect::Setup(WStringToUtf8(argv[1]));
    CGraphicalEffects::GetSingleton()->ShowEffect(desc, point, from, to);
}

void CmdLoadItems(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        EffectConsole()->Printf(L"Usage: load-items <filename.xml>");
        return;
    }
    // Failed is the one result that prints a message; any other result passes without a word.
    if (CDropManager::GetSingleton()->LoadItems(WStringToUtf8(argv[1])) == CDropManager::Failed)
        EffectConsole()->Printf(L"Failed to load items configuration from %s file", argv[1].c_str());
}

void CmdClearItems(size_t argc, const std::vector<std::wstring>& argv)
{
    CDropManager::GetSingleton()->ClearItems();
}

void CmdAddToPm(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 3)
    {
        EffectConsole()->Printf(L"add-to-pm <point mass name> <physical>");
        return;
    }
    // The cast gives null both for an affector that was not found and for one of another kind, so
    // the message below covers both.
    auto* pointMass = dynamic_cast<part::affector::CPointMass*>(
        part::CParticleManager::GetSingleton()->FindAffector(WStringToUtf8(argv[1])));
    if (!pointMass)
    {
        EffectConsole()->Printf(L"couldn't find point masss by that name");
        return;
    }
    const std::map<std::wstring, CPhysical*>& named = CPhysicalManager::GetSingleton()->GetNamedPhysicals();
    const auto found = named.find(argv[2]);
    // A name may be in the map with a null pointer; that counts as not found, since AddPhysical is
    // given the pointer itself.
    if (found == named.end() || !found->second)
    {
        EffectConsole()->Printf(L"coldn't find physical");
        return;
    }
    // The point mass holds it by a safe pointer and lets go once it dies.
    pointMass->AddPhysical(found->second);
    EffectConsole()->Printf(L"Operation successfully");
}

// Tokens are translated one by one and joined with single blanks, so a phrase that is to be
// translated as a whole must be one quoted token. With no tokens after the name, an empty message
// is still added.
void CmdMsg(size_t argc, const std::vector<std::wstring>& argv)
{
    const CLocalizator* localizator = CLocalizator::GetSingleton();
    std::wstring text;
    for (size_t i = 1; i < argc; ++i)
    {
        if (i > 1)
            text += L" ";
        text += localizator->TranslateW(argv[i]);
    }
    CMessageSystem::GetSingleton()->AddMessage(text);
}
