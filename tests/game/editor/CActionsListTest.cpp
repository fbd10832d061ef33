#include "editor/CActionsList.h"

#include "editor/EditorActionBuilders.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Failures name the record's fields.
static void PrintTo(const EditorAction& action, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(action.kind) << ", " << action.x << ", " << action.y << ", a "
         << action.a << ", b " << action.b << ", n " << action.n << ", \"" << action.s1 << "\", \""
         << action.s2 << "\", serial " << action.serial << ", \"" << action.xml << "\"}";
}

namespace
{
using Kind = EditorActionKind;

EditorAction Action(Kind kind, float x, float y, float a, float b, int n, const std::string& s1,
                    const std::string& s2)
{
    EditorAction action;
    action.kind = kind;
    action.x = x;
    action.y = y;
    action.a = a;
    action.b = b;
    action.n = n;
    action.s1 = s1;
    action.s2 = s2;
    return action;
}

// One record of every kind, as the editor makes them.
const EditorAction kTile = MakeSetTileAction(3.5f, 7.25f, "t1", "t4");
const EditorAction kAddDoodah = Action(Kind::AddDoodah, 1.5f, 2.5f, 45.0f, 0.8f, 35, "bush.png", "");
const EditorAction kRemoveDoodah = Action(Kind::RemoveDoodah, 4.0f, 1.0f, 10.0f, 1.1f, 52, "rock.png", "");
const EditorAction kAddPhysical = Action(Kind::AddPhysical, 9.0f, 9.5f, 270.0f, 1.0f, 0, "o2", "guard");
const EditorAction kRemovePhysical = Action(Kind::RemovePhysical, 2.0f, 3.0f, 90.0f, 1.0f, 0, "o1", "");
const EditorAction kAddRegion =
    Action(Kind::AddRegion, 6.0f, 6.0f, 0.0f, 2.0f, 0, "region12", "<region name=\"region12\"/>");
const EditorAction kRemoveRegion = Action(Kind::RemoveRegion, 8.0f, 4.0f, 0.0f, 1.5f, 0, "region13", "");

EditorAction WithKind(EditorAction action, Kind kind)
{
    action.kind = kind;
    return action;
}

// A numbered action, to tell a long history's entries apart.
EditorAction Numbered(int i)
{
    return Action(Kind::AddPhysical, static_cast<float>(i), 0.0f, 0.0f, 1.0f, 0, "o1", std::to_string(i));
}
} // namespace

TEST(EditorAction, InvertingSwapsAddingAndRemovingAndTheTileCodes)
{
    struct Case
    {
        const char* name;
        EditorAction action;
        EditorAction inverse;
    };
    const Case cases[] = {
        {"None", MakeEmptyAction(), MakeEmptyAction()},
        {"SetTile", kTile, MakeSetTileAction(3.5f, 7.25f, "t4", "t1")},
        {"AddDoodah", kAddDoodah, WithKind(kAddDoodah, Kind::RemoveDoodah)},
        {"RemoveDoodah", kRemoveDoodah, WithKind(kRemoveDoodah, Kind::AddDoodah)},
        {"AddPhysical", kAddPhysical, WithKind(kAddPhysical, Kind::RemovePhysical)},
        {"RemovePhysical", kRemovePhysical, WithKind(kRemovePhysical, Kind::AddPhysical)},
        {"AddRegion", kAddRegion, WithKind(kAddRegion, Kind::RemoveRegion)},
        {"RemoveRegion", kRemoveRegion, WithKind(kRemoveRegion, Kind::AddRegion)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InvertAction(c.action), c.inverse);
        EXPECT_EQ(InvertAction(InvertAction(c.action)), c.action);
    }

    const EditorAction empty = MakeEmptyAction();
    EXPECT_EQ(empty.kind, Kind::None);
    EXPECT_EQ(empty.x + empty.y + empty.a + empty.b, 0.0f);
    EXPECT_EQ(empty.n, 0);
    EXPECT_TRUE(empty.s1.empty() && empty.s2.empty());
    EXPECT_EQ(kTile, Action(Kind::SetTile, 3.5f, 7.25f, 0.0f, 0.0f, 0, "t1", "t4"));
}

// What the executor carried out and what it reported back, for one history
// step.
class RecordingExecutor
{
public:
    // The inverse it reports: the plain inverse unless told otherwise.
    std::optional<EditorAction> result;
    std::vector<EditorAction> carriedOut;

    CActionsList::Executor Get()
    {
        return [this](const EditorAction& action)
        {
            carriedOut.push_back(action);
            return result ? *result : InvertAction(action);
        };
    }
};

// Each case runs its steps on a fresh history: a push records the action; an
// undo or redo must hand the expected action to the executor (None: nothing
// to hand, the executor is not called), which reports the step's result (the
// plain inverse when the step names none). Then both lists are compared.
TEST(CActionsList, UndoAndRedoWalkTheHistoryThroughTheExecutor)
{
    struct Step
    {
        enum Op
        {
            Push,
            Undo,
            Redo
        } op;
        EditorAction action; // pushed, or expected to be carried out
        std::optional<EditorAction> result = std::nullopt;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<EditorAction> undo;
        std::vector<EditorAction> redo;
    };
    const EditorAction none = MakeEmptyAction();
    EditorAction removedWithItsElement = kAddDoodah;
    removedWithItsElement.serial = 7;
    removedWithItsElement.xml = "<sprite file=\"bush.png\"/>";
    const std::vector<Case> cases = {
        {"undo of an empty history", {{Step::Undo, none}}, {}, {}},
        {"redo of an empty history", {{Step::Redo, none}}, {}, {}},
        {"redo with nothing undone", {{Step::Push, kTile}, {Step::Redo, none}}, {kTile}, {}},
        {"a placed physical walks back and forth",
         {{Step::Push, kRemovePhysical},
          {Step::Undo, kRemovePhysical},
          {Step::Redo, WithKind(kRemovePhysical, Kind::AddPhysical)}},
         {kRemovePhysical},
         {}},
        {"a painted tile gets the old code, then the new one",
         {{Step::Push, kTile}, {Step::Undo, kTile}, {Step::Redo, MakeSetTileAction(3.5f, 7.25f, "t4", "t1")}},
         {kTile},
         {}},
        {"undo, redo, undo of an erased doodah",
         {{Step::Push, kAddDoodah},
          {Step::Undo, kAddDoodah},
          {Step::Redo, WithKind(kAddDoodah, Kind::RemoveDoodah)},
          {Step::Undo, kAddDoodah}},
         {},
         {WithKind(kAddDoodah, Kind::RemoveDoodah)}},
        {"regions keep their name and XML through undo",
         {{Step::Push, kAddRegion},
          {Step::Push, kRemoveRegion},
          {Step::Undo, kRemoveRegion},
          {Step::Undo, kAddRegion},
          {Step::Undo, none}},
         {},
         {WithKind(kRemoveRegion, Kind::AddRegion), WithKind(kAddRegion, Kind::RemoveRegion)}},
        {"redo goes newest undone first",
         {{Step::Push, kRemoveDoodah},
          {Step::Push, kAddPhysical},
          {Step::Undo, kAddPhysical},
          {Step::Undo, kRemoveDoodah},
          {Step::Redo, WithKind(kRemoveDoodah, Kind::AddDoodah)},
          {Step::Redo, WithKind(kAddPhysical, Kind::RemovePhysical)},
          {Step::Redo, none}},
         {kRemoveDoodah, kAddPhysical},
         {}},
        {"a push after an undo ends the redo chain",
         {{Step::Push, kAddDoodah}, {Step::Undo, kAddDoodah}, {Step::Push, kTile}, {Step::Redo, none}},
         {kTile},
         {}},
        {"what is kept is the inverse as carried out",
         {{Step::Push, kRemoveDoodah},
          {Step::Undo, kRemoveDoodah, removedWithItsElement},
          {Step::Redo, removedWithItsElement}},
         {InvertAction(removedWithItsElement)},
         {}},
        {"an action that changed nothing leaves nothing to redo",
         {{Step::Push, kTile},
          {Step::Push, kRemovePhysical},
          {Step::Undo, kRemovePhysical, none},
          {Step::Redo, none}},
         {kTile},
         {}},
    };

    CActionsList* history = CActionsList::GetSingleton();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        history->Clear();
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const Step& step = c.steps[i];
            if (step.op == Step::Push)
            {
                history->Push(step.action);
                continue;
            }
            RecordingExecutor executor;
            executor.result = step.result;
            const bool stepped =
                step.op == Step::Undo ? history->Undo(executor.Get()) : history->Redo(executor.Get());
            const bool expected = step.action.kind != Kind::None;
            EXPECT_EQ(stepped, expected) << "step " << i;
            EXPECT_EQ(executor.carriedOut,
                      expected ? std::vector<EditorAction>{step.action} : std::vector<EditorAction>{})
                << "step " << i;
        }
        EXPECT_EQ(std::vector<EditorAction>(history->GetUndoList().begin(), history->GetUndoList().end()),
                  c.undo);
        EXPECT_EQ(std::vector<EditorAction>(history->GetRedoList().begin(), history->GetRedoList().end()),
                  c.redo);
        EXPECT_EQ(history->CanUndo(), !c.undo.empty());
        EXPECT_EQ(history->CanRedo(), !c.redo.empty());
    }
}

TEST(CActionsList, KeepsTheNewestHundredActions)
{
    CActionsList* history = CActionsList::GetSingleton();
    for (int i = 1; i <= 101; ++i)
        history->Push(Numbered(i));
    ASSERT_EQ(history->GetUndoList().size(), 100u);
    EXPECT_EQ(history->GetUndoList().front(), Numbered(2));
    EXPECT_EQ(history->GetUndoList().back(), Numbered(101));

    RecordingExecutor executor;
    for (int i = 101; i >= 2; --i)
        EXPECT_TRUE(history->Undo(executor.Get()));
    EXPECT_TRUE(history->GetUndoList().empty());
    EXPECT_FALSE(history->Undo(executor.Get()));
    EXPECT_EQ(history->GetRedoList().size(), 100u);

    // Everything undone can be redone; the history is whole again.
    for (int i = 2; i <= 101; ++i)
        EXPECT_TRUE(history->Redo(executor.Get()));
    EXPECT_EQ(history->GetUndoList().size(), 100u);
    EXPECT_TRUE(history->GetRedoList().empty());
    std::vector<EditorAction> expected;
    for (int i = 101; i >= 2; --i)
        expected.push_back(Numbered(i));
    for (int i = 2; i <= 101; ++i)
        expected.push_back(InvertAction(Numbered(i)));
    EXPECT_EQ(executor.carriedOut, expected);

    history->Clear();
    EXPECT_TRUE(history->GetUndoList().empty());
    EXPECT_FALSE(history->Undo(executor.Get()));
}

// A joined action is one step with the one before it: undone newest first,
// its inverses redone in the opposite order, joined again in the other list;
// an inverse that changed nothing leaves the other one alone. The oldest
// step goes whole when the list is full.
TEST(CActionsList, AJoinedActionIsOneStepWithTheOneBeforeIt)
{
    CActionsList* history = CActionsList::GetSingleton();
    history->Clear();
    EditorAction lift = kAddPhysical;
    EditorAction putDown = WithKind(kAddPhysical, Kind::RemovePhysical);
    putDown.x = 1.0f;
    putDown.joined = true;
    history->Push(kTile);
    history->Push(lift);
    history->Push(putDown);

    RecordingExecutor executor;
    ASSERT_TRUE(history->Undo(executor.Get()));
    EXPECT_EQ(executor.carriedOut, (std::vector<EditorAction>{putDown, lift}));
    ASSERT_EQ(history->GetRedoList().size(), 2u);
    EXPECT_FALSE(history->GetRedoList().front().joined);
    EXPECT_TRUE(history->GetRedoList().back().joined);
    EXPECT_EQ(history->GetUndoList().size(), 1u) << "the tile stays";

    executor.carriedOut.clear();
    ASSERT_TRUE(history->Redo(executor.Get()));
    EXPECT_EQ(executor.carriedOut.size(), 2u);
    EXPECT_EQ(executor.carriedOut[0].kind, Kind::RemovePhysical) << "the lift first";
    EXPECT_EQ(executor.carriedOut[1].kind, Kind::AddPhysical);
    EXPECT_TRUE(history->GetRedoList().empty());
    ASSERT_EQ(history->GetUndoList().size(), 3u);
    EXPECT_TRUE(history->GetUndoList().back().joined);

    // Half of the step changing nothing: the other half stands alone.
    executor.result = MakeEmptyAction();
    ASSERT_TRUE(history->Undo(executor.Get()));
    EXPECT_TRUE(history->GetRedoList().empty());
    EXPECT_EQ(history->GetUndoList().size(), 1u);

    // A full list drops its oldest step whole.
    history->Clear();
    history->Push(lift);
    history->Push(putDown);
    for (int i = 1; i <= 99; ++i)
        history->Push(Numbered(i));
    ASSERT_EQ(history->GetUndoList().size(), 99u);
    EXPECT_EQ(history->GetUndoList().front(), Numbered(1));

    // A joined first action stands alone.
    history->Clear();
    history->Push(putDown);
    EXPECT_FALSE(history->GetUndoList().back().joined);
    history->Clear();
}

// The clean mark is the place where the map was saved or opened: undone and
// redone back there, and only there, the history says so. An edit made after
// undoing past the mark, an edit the history does not hold, and the oldest
// edits dropped from a full list put it out of reach.
TEST(CActionsList, TheCleanMarkIsReachedByUndoAndRedoAlone)
{
    CActionsList* history = CActionsList::GetSingleton();
    RecordingExecutor executor;
    history->Clear();
    history->MarkClean();
    EXPECT_TRUE(history->IsAtCleanMark());
    history->Push(Numbered(1));
    EXPECT_FALSE(history->IsAtCleanMark());
    ASSERT_TRUE(history->Undo(executor.Get()));
    EXPECT_TRUE(history->IsAtCleanMark()) << "back where it was opened";
    ASSERT_TRUE(history->Redo(executor.Get()));
    EXPECT_FALSE(history->IsAtCleanMark());

    // Saved after two edits: the mark is between them and the later ones.
    history->Push(Numbered(2));
    history->MarkClean();
    history->Push(Numbered(3));
    ASSERT_TRUE(history->Undo(executor.Get()));
    EXPECT_TRUE(history->IsAtCleanMark());
    ASSERT_TRUE(history->Undo(executor.Get()));
    EXPECT_FALSE(history->IsAtCleanMark());
    ASSERT_TRUE(history->Redo(executor.Get()));
    EXPECT_TRUE(history->IsAtCleanMark()) << "redone back to the save";

    // A move is one step, its two actions one place.
    EditorAction lift = kAddPhysical;
    EditorAction putDown = WithKind(kAddPhysical, Kind::RemovePhysical);
    putDown.joined = true;
    history->Push(lift);
    history->Push(putDown);
    EXPECT_FALSE(history->IsAtCleanMark());
    ASSERT_TRUE(history->Undo(executor.Get()));
    EXPECT_TRUE(history->IsAtCleanMark());
    ASSERT_TRUE(history->Redo(executor.Get()));
    ASSERT_TRUE(history->Undo(executor.Get()));
    EXPECT_TRUE(history->IsAtCleanMark());

    // Undone past the mark, then a new edit: the saved state is gone.
    ASSERT_TRUE(history->Undo(executor.Get()));
    history->Push(Numbered(4));
    ASSERT_TRUE(history->Undo(executor.Get()));
    EXPECT_FALSE(history->IsAtCleanMark());

    // An edit outside the history.
    history->Clear();
    history->MarkClean();
    history->Push(Numbered(5));
    history->ForgetCleanMark();
    ASSERT_TRUE(history->Undo(executor.Get()));
    EXPECT_FALSE(history->IsAtCleanMark());

    // Opened, then more edits than the list keeps: undoing all it keeps is
    // not the map as opened.
    history->Clear();
    history->MarkClean();
    for (int i = 1; i <= static_cast<int>(CActionsList::kMaxUndo) + 1; ++i)
        history->Push(Numbered(i));
    while (history->Undo(executor.Get()))
    {
    }
    EXPECT_FALSE(history->IsAtCleanMark());
    history->Clear();
}
