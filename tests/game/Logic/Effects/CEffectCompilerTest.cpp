/*
 * Checks how effect XML is compiled into the flat table of cells kept by the CEffectManager
 * singleton. An effect becomes a type cell, followed by its parameter cells and then the cells of
 * its sub-effects, and a handle remembers the row where it starts. Tests load a document from text
 * or from a fixture file, then read cells by row, look up parameters by tag, compare recorded
 * warnings or run the effect. Since the table is shared between tests, rows are compared relative
 * to a starting row and not as fixed numbers.
 */
#include "Logic/Abilities/CBulletEmitter.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/Stats/EDamageType.h"
#include "commands/CCommands.h"
#include "support/ConsoleTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace
{
std::string Fixture(const std::string& name)
{
    return std::string(HV_SOURCE_DIR) + "/tests/data/effects/" + name;
}

class CEffectCompilerTest : public testing::Test
{
protected:
    // Compiles the root of an in-memory document named `file`.
    std::unique_ptr<CEffectHandle> Load(const std::string& text, const std::string& file = "test.xml")
    {
        std::unique_ptr<XmlDocument> document = XmlDocument::FromText(text, "effect", file);
        return std::unique_ptr<CEffectHandle>(manager->LoadEffect(*document, document->GetRoot()));
    }
    std::unique_ptr<CEffectHandle> LoadFile(const std::string& name)
    {
        XmlDocument document(Fixture(name), "effect");
        return std::unique_ptr<CEffectHandle>(manager->LoadEffect(document, document.GetRoot()));
    }
    // Reports a missing row as a failure and returns an empty cell, so the test goes on without
    // following a null pointer. The fallback is static because a reference to it leaves the
    // function.
    const SEffectCell& Cell(int row) const
    {
        const SEffectCell* cell = manager->GetCell(row);
        EXPECT_NE(cell, nullptr) << "row " << row;
        static const SEffectCell none;
        return cell ? *cell : none;
    }

    CEffectManager* manager = CEffectManager::GetSingleton();
};

// One XML input with the table layout it must produce. The end is the offset of the last cell that
// belongs to the effect, itself included, so cells equals end + 1 in each case below.
struct LayoutCase
{
    const char* what;
    const char* xml;
    int cells;
    int end; // relative to the type cell
    // Offsets of type cells inside the effect, with their types and ends.
    std::vector<std::vector<int>> typeCells;
};
} // namespace

// In the first case, offset 0 is the timed type cell, 1 its time, 2 the damage type cell, and 3
// and 4 the damage's amount and damage type. That makes five cells, and both effects end at 4. The
// damage gets its parameter cells although the XML gives none, while healthcast takes one cell and
// drops the amount inside it.
TEST_F(CEffectCompilerTest, EachTypeIsLaidOutByItsSchema)
{
    // The triples in typeCells are offset, type and end. For the list of a damage and a chance,
    // the list takes cells 0 and 1, the damage 2 to 4, the chance 5 and 6, and the stun 7, so the
    // chance's end of 7 takes in its child.
    const LayoutCase cases[] = {
        {"timed with a damage",
         "<effect type=\"timed\"><time value=\"3\"/><effect type=\"damage\"/></effect>",
         5,
         4,
         {{0, etTimed, 4}, {2, etDamage, 4}}},
        {"ray",
         "<effect type=\"ray\"><effect type=\"damage\"/></effect>",
         8,
         7,
         {{0, etRay, 7}, {5, etDamage, 7}}},
        {"AIState with children",
         "<effect type=\"AIState\"><time value=\"1\"/><effect type=\"stun\"/></effect>",
         1,
         0,
         {{0, etAIState, 0}}},
        {"healthcast",
         "<effect type=\"healthcast\"><amount value=\"1\"/></effect>",
         1,
         0,
         {{0, etHealthcast, 0}}},
        {"no type", "<effect/>", 1, 0, {{0, etNoEffect, 0}}},
        {"console", "<effect type=\"console\"><text>a\nb</text></effect>", 3, 2, {{0, etConsole, 2}}},
        {"sound with two names",
         "<effect type=\"sound\"><name value=\"a.wav\"/><name value=\"b.wav\"/></effect>",
         4,
         3,
         {{0, etSound, 3}}},
        {"empty list", "<effect type=\"list\"/>", 2, 1, {{0, etList, 1}}},
        {"list of a damage and a chance",
         "<effect type=\"list\"><effect type=\"damage\"/><effect type=\"chance\"><effect type=\"stun\"/>"
         "</effect></effect>",
         8,
         7,
         {{0, etList, 7}, {2, etDamage, 4}, {5, etChance, 7}, {7, etStun, 7}}},
        {"inject",
         "<effect type=\"inject\"><tree value=\"t\"/><code value=\"c\"/><name value=\"n\"/></effect>",
         4,
         3,
         {{0, etInject, 3}}},
        {"linked graphical effect",
         "<effect type=\"linked-graphical-effect\"/>",
         5,
         4,
         {{0, etLinkedGraphicalEffect, 4}}},
    };
    for (const LayoutCase& layout : cases)
    {
        SCOPED_TRACE(layout.what);
        const int row = manager->GetCellCount();
        std::unique_ptr<CEffectHandle> effect = Load(layout.xml);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->mFirstCell, row);
        EXPECT_EQ(manager->GetCellCount(), row + layout.cells);
        EXPECT_EQ(Cell(row).end, row + layout.end);
        for (const std::vector<int>& typeCell : layout.typeCells)
        {
            EXPECT_EQ(Cell(row + typeCell[0]).payload, typeCell[1]) << "offset " << typeCell[0];
            EXPECT_EQ(Cell(row + typeCell[0]).end, row + typeCell[2]) << "offset " << typeCell[0];
        }
        EXPECT_EQ(*Cell(row).file, "test.xml");
    }
}

TEST_F(CEffectCompilerTest, TagCellsHoldTheirParameters)
{
    std::unique_ptr<CEffectHandle> timed =
        Load("<effect type=\"timed\"><time value=\"3\" linear-gain=\"1\"/><effect type=\"damage\">"
             "<amount value=\"5\"/><damage-type value=\"fire\"/></effect></effect>");
    ASSERT_NE(timed, nullptr);
    const int r = timed->mFirstCell;
    EXPECT_FLOAT_EQ(manager->GetTagCell(r, tagTime)->value.base, 3.0f);
    EXPECT_FLOAT_EQ(manager->GetTagCell(r, tagTime)->value.linearGain, 1.0f);
    // The nested damage has an amount of 5, yet the lookup from the timed cell gives null: it
    // covers an effect's own parameters, not those of its sub-effects.
    EXPECT_EQ(manager->GetTagCell(r, tagAmount), nullptr);
    EXPECT_FLOAT_EQ(manager->GetTagCell(r + 2, tagAmount)->value.base, 5.0f);
    EXPECT_EQ(manager->GetTagCell(r + 2, tagDamageType)->payload, dtFire);
    // A cell holds only its own part: nothing carries over from the cell
    // before it.
    EXPECT_EQ(Cell(r + 1).payload, 0);
    // Row r + 1 holds the time of 3 and r + 3 the amount of 5, so a value left over from the cell
    // before would show up here or in r + 4.
    EXPECT_FLOAT_EQ(Cell(r + 2).value.base, 0.0f);
    EXPECT_FLOAT_EQ(Cell(r + 4).value.base, 0.0f);
    EXPECT_FLOAT_EQ(Cell(r + 4).value.linearGain, 0.0f);

    std::unique_ptr<CEffectHandle> area =
        Load("<effect type=\"area\"><area value=\"2\"/><filter value=\"monster,player\"/>"
             "<effect type=\"modify\"><aspect value=\"strength\"/><amount value=\"2\"/></effect></effect>");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(manager->GetTagCell(area->mFirstCell, tagFilter)->payload,
              static_cast<int32_t>(PHYSICAL_MONSTER | PHYSICAL_PLAYER));
    // The area effect fills three cells, its type, area and filter, so its sub-effect starts at
    // offset 3.
    EXPECT_EQ(manager->GetTagCell(area->mFirstCell + 3, tagAspect)->payload, aStrength);

    // show-amount is a flag by presence: the element needs no value, and the cell exists either
    // way, holding 1 or 0.
    std::unique_ptr<CEffectHandle> shown = Load("<effect type=\"heal\"><show-amount/></effect>");
    std::unique_ptr<CEffectHandle> hidden = Load("<effect type=\"heal\"><amount value=\"1\"/></effect>");
    EXPECT_EQ(manager->GetTagCell(shown->mFirstCell, tagShowAmount)->payload, 1);
    EXPECT_EQ(manager->GetTagCell(hidden->mFirstCell, tagShowAmount)->payload, 0);

    std::unique_ptr<CEffectHandle> inject = Load(
        "<effect type=\"inject\"><tree value=\"fire\"/><code value=\"bolt\"/><name value=\"hit\"/></effect>");
    // Strings are kept in the owned variant, not in payload. std::get throws if the cell holds
    // another kind of value, which also fails the test.
    const auto text = [&](int tag)
    { return std::get<std::string>(manager->GetTagCell(inject->mFirstCell, tag)->owned); };
    EXPECT_EQ(text(tagTree), "fire");
    EXPECT_EQ(text(tagCode), "bolt");
    EXPECT_EQ(text(tagName), "hit");

    std::unique_ptr<CEffectHandle> sound =
        Load("<effect type=\"sound\"><name value=\"a.wav\"/><name value=\"b.wav\"/></effect>");
    // A sound can have several names, so the cell after the type holds their count, 2, and the
    // names follow at offsets 2 and 3.
    EXPECT_EQ(Cell(sound->mFirstCell + 1).payload, 2);
    EXPECT_EQ(std::get<std::string>(Cell(sound->mFirstCell + 3).owned), "b.wav");

    std::unique_ptr<CEffectHandle> retarget =
        Load("<effect type=\"retarget\"><target-chooser/><effect type=\"stun\"/></effect>");
    EXPECT_NE(std::get<std::unique_ptr<CTargetChooser>>(
                  manager->GetTagCell(retarget->mFirstCell, tagTargetChooser)->owned),
              nullptr);
}

TEST_F(CEffectCompilerTest, UnknownTypesCompileAsNoEffectWithAWarning)
{
    RecordedDiagnostics diagnostics;
    const int row = manager->GetCellCount();
    // Type names are case-sensitive: Timed is not timed. The effect still loads, as a single cell
    // that does nothing, so a misspelt type shows up as a warning and not as a failed load.
    std::unique_ptr<CEffectHandle> effect = LoadFile("wrong-case-type.xml");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(Cell(row).payload, etNoEffect);
    EXPECT_EQ(manager->GetCellCount(), row + 1);
    EXPECT_EQ(diagnostics.Take(),
              "WARNING: unknown effect type: Timed, in file: " + Fixture("wrong-case-type.xml") + "\n");

    EXPECT_EQ(manager->ParseEffectType(L"Timed", ""), etNoEffect);
    EXPECT_EQ(manager->ParseEffectType(L"", "x.xml"), etNoEffect);
    EXPECT_EQ(manager->ParseEffectType(L"heal-target", "x.xml"), etHealTarget);
    EXPECT_EQ(diagnostics.Text(), "WARNING: unknown effect type: Timed\n");
}

// An effect without a type and a value element with neither a value nor an
// expression compile to their defaults, named with their file.
TEST_F(CEffectCompilerTest, AnEffectWithoutATypeOrAValueWithoutANumberSaysSo)
{
    RecordedDiagnostics diagnostics;
    const int row = manager->GetCellCount();
    std::unique_ptr<CEffectHandle> bare =
        Load("<effect tag=\"x\"><amount value=\"3\"/></effect>", "door.xml");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(Cell(row).payload, etNoEffect);
    EXPECT_EQ(diagnostics.Take(),
              "WARNING: effect <effect> without a type, in file: door.xml; it does nothing\n");

    std::unique_ptr<CEffectHandle> heal =
        Load("<effect type=\"heal\"><amount linear-gain=\"2\"/></effect>", "potion.xml");
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(diagnostics.Take(),
              "WARNING: <amount> has neither \"value\" nor \"calc\", in file: potion.xml; it reads 0\n");
    EXPECT_EQ(Cell(heal->mFirstCell + 1).value.Evaluate(RefCntPtr<CExecutionContext>()), 0.0f);
    // Drops whatever Evaluate may have reported, so that the final check sees the plain heal's
    // load alone.
    diagnostics.Take();
    // A missing value element is no fault: it reads 0 without a word.
    std::unique_ptr<CEffectHandle> plain = Load("<effect type=\"heal\"/>");
    EXPECT_EQ(diagnostics.Text(), "");
}

TEST_F(CEffectCompilerTest, AFailedListLeavesNoCellsTagsOrWaitingObjectsBehind)
{
    // This tag is in place first, to show that undoing a failed load leaves earlier tags as they
    // were.
    std::unique_ptr<CEffectHandle> before = Load("<effect type=\"stun\" tag=\"shared\"/>");
    const int earlier = before->mFirstCell;
    const int row = manager->GetCellCount();
    RecordedDiagnostics diagnostics;
    {
        // The document is gone before the next load: nothing of it may be
        // read again.
        std::unique_ptr<CEffectHandle> effect = LoadFile("list-with-broken-member.xml");
        EXPECT_EQ(effect, nullptr);
    }
    // The failure passes from the inside out: the timed member, the list round it, then the load
    // as a whole, with one warning at each level.
    EXPECT_EQ(diagnostics.Lines(),
              (std::vector<std::string>{"WARNING: Failed to find sub-effect for timed, in " +
                                            Fixture("list-with-broken-member.xml"),
                                        "WARNING: Failed to parse sub-effects for list effect in " +
                                            Fixture("list-with-broken-member.xml"),
                                        "WARNING: Effect parsing aborted"}));
    EXPECT_EQ(manager->GetCellCount(), row);
    EXPECT_EQ(manager->FindTag("broken-list"), -1);
    EXPECT_EQ(manager->FindTag("shared"), earlier);

    // The next load must start at the very row where the failed one began, with no gap. Its
    // emitter cell owns an object, so one left waiting by the failed load could end up in its
    // place.
    std::unique_ptr<CEffectHandle> next = Load("<effect type=\"bullet\"><emitter/></effect>");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->mFirstCell, row);
    EXPECT_EQ(manager->GetCellCount(), row + 2);
}

// A jump stores the row of its target, looked up by tag while it is compiled; -1 means the tag was
// unknown. The stored row is not corrected when the tag appears later, so running such a jump
// gives a warning and records no command.
TEST_F(CEffectCompilerTest, JumpsReachOnlyTagsCompiledBeforeThem)
{
    ConsoleTest::RegisterTestCommands();
    ConsoleTest::Calls().clear();
    RecordedDiagnostics diagnostics;
    std::unique_ptr<CEffectHandle> forward = LoadFile("forward-jump.xml");
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(diagnostics.Take(),
              "WARNING: can't find tag \"later-target\"in " + Fixture("forward-jump.xml") + "\n");
    const int jump = forward->mFirstCell + 2;
    ASSERT_EQ(Cell(jump).payload, etJump);
    EXPECT_EQ(manager->GetTagCell(jump, tagName)->payload, -1);
    manager->ExecuteAtPoint(sf::Vector2f(0.0f, 0.0f), jump, {}, {}, {});
    EXPECT_THAT(diagnostics.Take(), testing::HasSubstr("names no tagged effect"));
    EXPECT_TRUE(ConsoleTest::Calls().empty());

    // The target now exists: a jump compiled after it reaches it.
    std::unique_ptr<CEffectHandle> backward =
        Load("<effect type=\"jump\"><name value=\"later-target\"/></effect>");
    EXPECT_EQ(manager->GetTagCell(backward->mFirstCell, tagName)->payload, manager->FindTag("later-target"));
    backward->ApplyAtPoint(sf::Vector2f(1.0f, 2.0f));
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"1"}));

    // A jump into its own enclosing effect runs in a loop that is stopped.
    std::unique_ptr<CEffectHandle> loop =
        Load("<effect type=\"jump\" tag=\"self\"><name value=\"self\"/></effect>");
    // The tag is already known when the name in the same element is looked up, so the jump's
    // target is its own row. Without a stop for such loops this call would not return.
    loop->ApplyAtPoint(sf::Vector2f(0.0f, 0.0f));
    EXPECT_THAT(diagnostics.Take(), testing::HasSubstr("loop"));
}

// A tag leads to the effect loaded last, even when the two come from different files. The jump is
// compiled after both, so it gets the row of the second.
TEST_F(CEffectCompilerTest, TheLaterOfTwoFilesDefiningATagWins)
{
    Load("<effect type=\"stun\" tag=\"twice\"/>", "first.xml");
    std::unique_ptr<CEffectHandle> second = Load("<effect type=\"annihilate\" tag=\"twice\"/>", "second.xml");
    std::unique_ptr<CEffectHandle> jump =
        Load("<effect type=\"jump\"><name value=\"twice\"/></effect>", "third.xml");
    EXPECT_EQ(manager->GetTagCell(jump->mFirstCell, tagName)->payload, second->mFirstCell);
}

// An emitter's effect is loaded while the outer load is still open, and both add to the same
// table. Counted from the first row: outer bullet 0, its emitter 1, inner bullet 2, its emitter 3,
// damage 4 with its parameters in 5 and 6, seven cells in total.
TEST_F(CEffectCompilerTest, AnEmitterInsideAnEmittersEffectLoadsWithinTheOuterLoad)
{
    const int row = manager->GetCellCount();
    std::unique_ptr<CEffectHandle> outer =
        Load("<effect type=\"bullet\"><emitter><effect type=\"bullet\"><emitter><effect type=\"damage\"/>"
             "</emitter></effect></emitter></effect>");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(manager->GetCellCount(), row + 7);
    const auto& outerEmitter = std::get<std::unique_ptr<CBulletEmitter>>(Cell(row + 1).owned);
    ASSERT_NE(outerEmitter->mEffect, nullptr);
    EXPECT_EQ(outerEmitter->mEffect->mFirstCell, row + 2);
    const auto& innerEmitter = std::get<std::unique_ptr<CBulletEmitter>>(Cell(row + 3).owned);
    ASSERT_NE(innerEmitter->mEffect, nullptr);
    EXPECT_EQ(innerEmitter->mEffect->mFirstCell, row + 4);
    EXPECT_EQ(Cell(row + 4).payload, etDamage);
    EXPECT_EQ(Cell(row + 4).end, row + 6);
}

TEST_F(CEffectCompilerTest, ConsoleTextSerializesBackToItsLines)
{
    // Blank lines at the start and end of the text are dropped, and each line that is left gets
    // two tabs in front of its own. In the first case these and the line's own two make four; say
    // hello has none of its own and gets two.
    struct Case
    {
        const char* what;
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"lines between the tags", "\n\t\tfirst\n\t\tsecond\n\t", "[\n\t\t\t\tfirst\n\t\t\t\tsecond\n\t\t]"},
        {"one line on the tags' line", "say hello", "[\n\t\tsay hello\n\t\t]"},
        {"CRLF lines", "\r\nfirst\r\nsecond\r\n", "[\n\t\tfirst\n\t\tsecond\n\t\t]"},
        {"no text", "", "[\n\t\t]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CEffectHandle> effect =
            Load(std::string("<effect type=\"console\"><text>") + c.text + "</text></effect>");
        std::ostringstream out;
        manager->Serialize(effect->mFirstCell, out, 1);
        EXPECT_EQ(out.str(), c.written);
    }
}

TEST_F(CEffectCompilerTest, CrlfConsoleFilesRunWithoutCarriageReturns)
{
    ConsoleTest::RegisterTestCommands();
    ConsoleTest::Calls().clear();
    std::unique_ptr<CEffectHandle> effect = LoadFile("crlf-console.xml");
    ASSERT_NE(effect, nullptr);
    const auto& lines = std::get<std::vector<std::wstring>>(Cell(effect->mFirstCell + 2).owned);
    for (const std::wstring& line : lines)
        EXPECT_EQ(line.find(L'\r'), std::wstring::npos);
    effect->ApplyAtPoint(sf::Vector2f(0.0f, 0.0f));
    // A carriage return left at the end of the line would stick to the last word, so the call is
    // compared word for word as well as the stored lines.
    ASSERT_EQ(ConsoleTest::Calls().size(), 1u);
    EXPECT_EQ(ConsoleTest::Calls()[0], (std::vector<std::wstring>{L"test-record", L"last"}));
}
