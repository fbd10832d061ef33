/*
 * Loads small effects and checks what comes of running and writing them: the console commands sent
 * out, the source text kept for an effect, and the result of loading nothing. The fixture
 * registers recording test commands and empties their shared call list before each test, so that
 * the calls compared are those of the test's own effects.
 */
#include "Logic/Effects/CEffectManager.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectHandle.h"
#include "commands/CCommands.h"
#include "support/ConsoleTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace
{
class CEffectManagerTest : public testing::Test
{
protected:
    CEffectManagerTest()
    {
        ConsoleTest::RegisterTestCommands();
        ConsoleTest::Calls().clear();
    }

    std::unique_ptr<CEffectHandle> Load(const std::string& element)
    {
        // The counter gives each document of a test its own file name, so a second load does not
        // overwrite the first file.
        XmlDocument document(folder.Write("effect" + std::to_string(++files) + ".xml", element), "effect");
        return std::unique_ptr<CEffectHandle>(manager->LoadEffect(document, document.GetRoot()));
    }

    CEffectManager* manager = CEffectManager::GetSingleton();
    TempFolder folder;
    int files = 0;
};
} // namespace

TEST_F(CEffectManagerTest, AConsoleEffectRunsItsLinesWithThePointAndTheTarget)
{
    std::unique_ptr<CEffectHandle> effect = Load("<effect type=\"console\"><text>\n"
                                                 "test-record $X $Y $THIS\n"
                                                 "test-record again\n"
                                                 "</text></effect>");
    ASSERT_NE(effect, nullptr);
    EXPECT_STREQ(effect->GetTypeName(), "CEffect");

    effect->ApplyAtPoint(sf::Vector2f(3.0f, 4.5f));
    CPhysical target(L"statue");
    target.SetPosition(sf::Vector2f(1.25f, 2.0f));
    effect->ApplyToActor(&target);
    effect->ApplyToPhysical(&target);
    // RecordedWords lists the first argument of each call. Two lines run three times give six
    // entries: the point's 3, then the target's x of 1.25 for both ways of applying to it.
    EXPECT_EQ(ConsoleTest::RecordedWords(),
              (std::vector<std::wstring>{L"3", L"again", L"1.25", L"again", L"1.25", L"again"}));
    // With no target, $THIS stays as written. The call at index 2, the first one made with the
    // target, has the name statue in its place.
    EXPECT_EQ(ConsoleTest::Calls()[0], (std::vector<std::wstring>{L"test-record", L"3", L"4.5", L"$THIS"}));
    EXPECT_EQ(ConsoleTest::Calls()[2], (std::vector<std::wstring>{L"test-record", L"1.25", L"2", L"statue"}));
}

TEST_F(CEffectManagerTest, EffectsKeepTheirSourceAndConsoleEffectsWriteTheirLines)
{
    const std::string console = "<effect type=\"console\">\n"
                                "\t<text>\n"
                                "\t\tfirst line\n"
                                "\t\tsecond &amp; last\n"
                                "\t</text>\n"
                                "</effect>";
    const std::string timed = "<effect type=\"timed\"><time value=\"3\"/><effect type=\"damage\"/></effect>";
    std::unique_ptr<CEffectHandle> first = Load(console);
    std::unique_ptr<CEffectHandle> second = Load(timed);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->mFirstCell, second->mFirstCell);
    // The source comes back character for character, tabs and the escaped ampersand included,
    // while Serialize below writes the parsed text with a plain ampersand.
    EXPECT_EQ(manager->GetSource(first->mFirstCell), console);
    EXPECT_EQ(manager->GetSource(second->mFirstCell), timed);
    EXPECT_EQ(manager->GetType(second->mFirstCell), L"timed");

    std::ostringstream out;
    manager->Serialize(first->mFirstCell, out, 1);
    EXPECT_EQ(out.str(), "[\n\t\t\t\tfirst line\n\t\t\t\tsecond & last\n\t\t]");
    std::ostringstream other;
    manager->Serialize(second->mFirstCell, other, 1);
    EXPECT_EQ(other.str(), "\t\t<!-- CCondition::Serialize is not fully implemented! -->\n");

    // Effects that do nothing yet run without a trace.
    second->ApplyAtPoint(sf::Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(ConsoleTest::Calls().empty());
}

TEST_F(CEffectManagerTest, NoElementIsNoEffect)
{
    XmlDocument document(folder.Write("empty.xml", "<root/>"), "root");
    RecordedDiagnostics diagnostics;
    // The root has no effect child, so there is nothing to compile: the load returns null and
    // leaves the general abort warning.
    EXPECT_EQ(manager->LoadEffect(document, document.GetChild("effect")), nullptr);
    EXPECT_EQ(diagnostics.Text(), "WARNING: Effect parsing aborted\n");
}
