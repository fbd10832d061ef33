#include "Logic/Effects/CEffectManager.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Stats/CStats.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"

namespace
{
const std::string kNoText;
const std::wstring kNoType;
} // namespace

CEffectManager::CEffectManager()
{
    Diagnostics::Line("CEffectManager::CEffectManager()");
}

CEffectManager::~CEffectManager()
{
    Diagnostics::Line("CEffectManager::~CEffectManager()");
}

CEffectHandle* CEffectManager::LoadEffect(const XmlDocument& document, xml_node* element)
{
    if (!element)
    {
        Diagnostics::Line("WARNING: Effect parsing aborted");
        return nullptr;
    }
    SCompiledEffect effect;
    effect.file = document.GetFileName();
    effect.type = StringToWString(document.GetString("type", element));
    if (effect.type == L"console")
    {
        xml_node* text = document.GetChild("text", element);
        effect.lines = SplitLines(DecodeToWide(text ? document.GetString("", text) : std::string()));
    }
    effect.source = document.GetSourceText(element);
    mEffects.push_back(std::move(effect));
    return new CEffectHandle(static_cast<int>(mEffects.size()) - 1);
}

const CEffectManager::SCompiledEffect* CEffectManager::Find(int cell) const
{
    if (cell < 0 || static_cast<size_t>(cell) >= mEffects.size())
        return nullptr;
    return &mEffects[static_cast<size_t>(cell)];
}

void CEffectManager::Serialize(int cell, std::ostream& out, int depth) const
{
    const std::string prefix(static_cast<size_t>(depth < 0 ? 0 : depth) + 1, '\t');
    const SCompiledEffect* effect = Find(cell);
    if (!effect || effect->type != L"console")
    {
        out << prefix << "<!-- CCondition::Serialize is not fully implemented! -->\n";
        return;
    }
    // The first and the last line hold the line breaks around the text.
    out << "[\n";
    for (size_t i = 1; i + 1 < effect->lines.size(); ++i)
        out << prefix << WStringToString(effect->lines[i]) << "\n";
    out << prefix << "]";
}

const std::string& CEffectManager::GetSource(int cell) const
{
    const SCompiledEffect* effect = Find(cell);
    return effect ? effect->source : kNoText;
}

const std::wstring& CEffectManager::GetType(int cell) const
{
    const SCompiledEffect* effect = Find(cell);
    return effect ? effect->type : kNoType;
}

void CEffectManager::ExecuteAtPoint(int cell, const sf::Vector2f& point) const
{
    if (const SCompiledEffect* effect = Find(cell))
        Execute(*effect, point, nullptr);
}

void CEffectManager::ExecuteOn(int cell, CPhysical* target) const
{
    const SCompiledEffect* effect = Find(cell);
    if (effect && target)
        Execute(*effect, target->mPosition, target);
}

void CEffectManager::Execute(const SCompiledEffect& effect, const sf::Vector2f& point,
                             const CPhysical* target) const
{
    if (effect.type != L"console")
        return;
    CommandVariables variables;
    variables[L"$X"] = FloatToWString(point.x);
    variables[L"$Y"] = FloatToWString(point.y);
    if (target)
        variables[L"$THIS"] = target->mName;
    // The lines may be anything, even commands that load other effects.
    const std::vector<std::wstring> lines = effect.lines;
    CCommands* commands = CCommands::GetSingleton();
    for (const std::wstring& line : lines)
        commands->ExecuteLine(nullptr, variables, line);
}

void CEffectManager::RecomputeAspect(CPhysical* physical, int aspect) const
{
    CStats* stats = physical ? physical->GetStats() : nullptr;
    if (!stats)
        return;
    stats->SetAspect(aspect, stats->mBase.Get(aspect));
}
