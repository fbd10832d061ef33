/*
 * Runs the effect commands through the console and checks both the lines they print and what they
 * change in the managers behind them. The fixture starts the map support and then registers the
 * table with add-effect-commands, without which these names would not be known to the console.
 * Physicals are made straight in the physical manager, then named in a command line, and the
 * outcome is read from the effects, drop, particle or message singleton. The last test repeats
 * some lines with the lower Data trust to see which paths are refused.
 */
#include "commands/EffectCommands.h"

#include "CLocalizator.h"
#include "GUI/CMessageSystem.h"
#include "Logic/CDropManager.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/Particle.h"
#include "Rendering/Particles/affectors/CPointMass.h"
#include "commands/CCommands.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ConsoleTest;

namespace
{
typedef std::vector<std::wstring> Lines;

class EffectCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MapTest::Start();
        CLogic::GetSingleton();
        Execute(L"add-effect-commands");
    }

    // Counts the entries with this name instead of stopping at the first, so a table registered
    // twice shows up as 2.
    static size_t CountOf(const std::wstring& name)
    {
        size_t count = 0;
        for (const CommandEntry& entry : CCommands::GetSingleton()->GetCommands())
            count += name == entry.name;
        return count;
    }

    // Makes a bare physical under the given name, so that a command can find it. The manager keeps
    // it; the caller gets a plain pointer and must not delete it.
    static CPhysical* Raw(const std::wstring& name)
    {
        return CPhysicalManager::GetSingleton()->Create<CPhysical>(name);
    }
};
} // namespace

// Scripts run "add-effect-commands" before each use: the table joins the
// registry once, in its order, at its end.
TEST_F(EffectCommandsTest, TheTableIsAddedOnce)
{
    // SetUp has already run this line once, so this is the second time.
    Execute(L"add-effect-commands");
    const std::vector<CommandEntry>& commands = CCommands::GetSingleton()->GetCommands();
    const std::vector<std::wstring> names = {L"effects-init", L"clear-items", L"msg",
                                             L"add-to-pm",    L"load-items",  L"show-graphical-effect"};
    for (const std::wstring& name : names)
        EXPECT_EQ(CountOf(name), 1u) << WStringToUtf8(name);
    const std::vector<std::wstring> order = {
        L"effects-init", L"show-graphical-effect", L"load-items", L"clear-items", L"add-to-pm", L"msg"};
    // Finds where the table begins. If its first name is missing, start ends at the size of the
    // list and the assertion below stops the test before the loop reads past the end.
    size_t start = 0;
    while (start < commands.size() && commands[start].name != order[0])
        ++start;
    ASSERT_LE(start + order.size(), commands.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(commands[start + i].name, order[i]);
}

TEST_F(EffectCommandsTest, UsageAndFailureLines)
{
    struct Case
    {
        const wchar_t* line;
        Lines lines;
    };
    // The bare names give usage lines, the others fail on what they name. In the last case the
    // point mass is looked up before the physical, so the message is about the point mass although
    // no rock was made either.
    const Case cases[] = {
        {L"effects-init", {L"usage: effects-init <effects-config.xml>"}},
        {L"effects-init data/none.xml", {L"gGraphicalEffects: initialization failed :( Check log file"}},
        {L"show-graphical-effect",
         {L"usage: show-graphical-effect effect-name [<params>]", L"for example:",
          L"usage: show-graphical-effect effect-name physical-from.id",
          L"usage: show-graphical-effect effect-name x y",
          L"usage: show-graphical-effect effect-name x y physical-from.id physical-to.id"}},
        {L"load-items", {L"Usage: load-items <filename.xml>"}},
        {L"load-items data/none.xml", {L"Failed to load items configuration from data/none.xml file"}},
        {L"add-to-pm pm", {L"add-to-pm <point mass name> <physical>"}},
        {L"add-to-pm nothing rock", {L"couldn't find point masss by that name"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        RecordedDiagnostics quiet;
        // The console wraps long lines.
        EXPECT_EQ(Joined(Execute(c.line)), Joined(c.lines));
    }
}

TEST_F(EffectCommandsTest, ItemListsAreLoadedAndCleared)
{
    CDropManager* drops = CDropManager::GetSingleton();
    // Loading prints nothing when it works, so the drop list itself has to show that something was
    // read.
    EXPECT_TRUE(Execute(L"load-items data/items/drops.xml").empty());
    EXPECT_FALSE(drops->GetDropList().empty());
    EXPECT_TRUE(Execute(L"clear-items").empty());
    EXPECT_TRUE(drops->GetDropList().empty());
}

TEST_F(EffectCommandsTest, AGraphicalEffectFollowsItsPhysicalOrStandsAtItsPoint)
{
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    CPhysical* walker = Raw(L"walker");
    walker->SetPosition(sf::Vector2f(3.0f, 4.0f));

    EXPECT_TRUE(Execute(L"show-graphical-effect magic-circle-2 walker").empty());
    ASSERT_EQ(effects->GetEffects().size(), 1u);
    // A plain pointer into the list, which goes on owning the effect. It is used while the effect
    // is still listed.
    const CGraphicalEffect* circle = effects->GetEffects()[0].get();
    EXPECT_EQ(circle->GetFollowed(), walker);
    // At the offset (0, 0): on the physical, wherever it goes.
    walker->SetPosition(sf::Vector2f(4.0f, 2.0f));
    // The move comes before this frame, so the sprite must take up the new position: at 64 pixels
    // a unit, (4, 2) becomes (256, 128).
    effects->FrameStarted(0.025f);
    ASSERT_NE(circle->GetSprite(), nullptr);
    EXPECT_EQ(circle->GetSprite()->mSprite.getPosition(), sf::Vector2f(256.0f, 128.0f));

    // An unknown physical leaves the effect at its point.
    Execute(L"show-graphical-effect magic-circle-2 2 5 nobody");
    // The first effect is still in the list, so the new one is the second, at index 1.
    ASSERT_EQ(effects->GetEffects().size(), 2u);
    EXPECT_EQ(effects->GetEffects()[1]->GetFollowed(), nullptr);
    // The effects are held by a singleton and not by the fixture, so the test empties the list
    // itself.
    effects->ClearEffects();
}

// The point mass holds its physicals by safe pointers: a dead one pulls no
// more and a deleted one is forgotten.
TEST_F(EffectCommandsTest, APointMassLetsGoOfDeadPhysicals)
{
    WriteFile("particles.xml", "<root type=\"particles\"><affector type=\"pointmass\" name=\"pm\">"
                               "<mass value=\"5\"/><field min=\"0.5\" max=\"100\"/></affector></root>");
    ASSERT_TRUE(part::CParticleManager::GetSingleton()->LoadTemplates("particles.xml"));
    // FindAffector returns a more general type, so the cast also checks that the template's type
    // "pointmass" made a CPointMass.
    auto* pointMass =
        dynamic_cast<part::affector::CPointMass*>(part::CParticleManager::GetSingleton()->FindAffector("pm"));
    ASSERT_NE(pointMass, nullptr);

    CPhysical* rock = Raw(L"rock");
    rock->SetPosition(sf::Vector2f(2.0f, 0.0f));
    Raw(L"stone");
    // The refused name adds nothing, which is why the count below is 2 after three lines.
    EXPECT_EQ(Execute(L"add-to-pm pm nobody"), Lines{L"coldn't find physical"});
    EXPECT_EQ(Execute(L"add-to-pm pm rock"), Lines{L"Operation successfully"});
    EXPECT_EQ(Execute(L"add-to-pm pm stone"), Lines{L"Operation successfully"});
    ASSERT_EQ(pointMass->GetPhysicalCount(), 2u);

    part::Particle particle{};
    // The rock is only marked dead here and still exists in the manager. Apply drops it from the
    // point mass, which leaves the stone.
    rock->mDead = true;
    pointMass->Apply(particle, 0.1f);
    EXPECT_EQ(pointMass->GetPhysicalCount(), 1u);
    // This time the object itself is destroyed while the point mass still refers to it. The next
    // Apply must cope with that and bring the count from 1 to 0.
    CPhysicalManager::GetSingleton()->DeletePhysical(L"stone");
    pointMass->Apply(particle, 0.1f);
    EXPECT_EQ(pointMass->GetPhysicalCount(), 0u);
}

TEST_F(EffectCommandsTest, MsgQueuesTheTranslatedWords)
{
    CLocalizator::GetSingleton()->LoadLocale("data/locale/en/main.xml");
    CMessageSystem* system = CMessageSystem::GetSingleton();
    struct Case
    {
        const wchar_t* line;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"msg hello  there", L"hello there"},
        {L"msg $NO_SUCH_KEY", L"???"},
        {L"msg $MSG_SKILLPOINT_GET now", L"You got a skill point. now"},
        {L"msg", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        // Messages of earlier cases stay in the queue, so the check is for one more than before
        // and looks at the last one.
        const size_t before = system->GetMessages().size();
        EXPECT_TRUE(Execute(c.line).empty());
        const std::vector<std::wstring> messages = system->GetMessages();
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_EQ(messages.back(), c.message);
    }
}

TEST_F(EffectCommandsTest, DataLinesReadFilesInsideTheTreeOnly)
{
    // One path is absolute and the other climbs out with "..", and both must be refused at Data
    // trust.
    for (const wchar_t* line : {L"effects-init /tmp/effects.xml", L"load-items ../items.xml"})
    {
        SCOPED_TRACE(WStringToUtf8(line));
        const Lines lines = Execute(line, ECommandTrust::Data);
        ASSERT_FALSE(lines.empty());
        // rfind with start 0 can match at the front alone, so this tests that the line begins with
        // the error text.
        EXPECT_EQ(lines[0].rfind(L"error: not allowed here: ", 0), 0u);
    }
    // The same command and trust pass for a file inside the tree, so it is the path that was
    // refused and not load-items itself.
    EXPECT_TRUE(Execute(L"load-items data/items/drops.xml", ECommandTrust::Data).empty());
}
