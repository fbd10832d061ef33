/*
 * Checks the reading of animation files and the playback states the manager hands out. Single
 * frame lines go through the static parser, driven by a table; whole files go through the manager,
 * whose warnings are recorded and compared with what ended up in its map. States are created from
 * a loaded animation, advanced together by the frame step and destroyed through the manager. The
 * last test makes the manager in an empty folder, where there is no animations file to open.
 */
#include "Rendering/animations/CAnimationManager.h"
#include "commands/CCommands.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace
{
// Relative to the working directory. The manager's warnings repeat the path as given, so the texts
// expected below contain it too.
const char* const kFixture = "tests/data/anims/structure.anims";

// One frame line and what the parser should make of it. For a refused line, duration and frame are
// placeholders that the test does not compare.
struct LineCase
{
    const char* line;
    bool accepted;
    float duration;
    AnimationFrame frame;
};

// The text and the struct differ in order: a line gives the flip before the scale, while
// AnimationFrame holds the scale first. So "0 48 32" at the end of a line is no flip and a scale
// of 48 by 32. For the rectangle 32 64 96 128 and the centre 40 70, the stored centre is 40 - 32 =
// 8 and 70 - 64 = 6; mirrored, x becomes 96 - 40 = 56.
const LineCase kLines[] = {
    // Only duration, image and rectangle: no centre, flip or scale.
    {"0.1 \"a.png\" 1 2 3 4", true, 0.1f, {"a.png", 1, 2, 3, 4}},
    {"0.5 \"a.png\"", true, 0.5f, {"a.png"}},
    // A centre in image pixels is kept relative to the rectangle, from its
    // right edge when mirrored; one coordinate 0 keeps both as given.
    {"0.2 \"s.png\" 32 64 96 128 40 70", true, 0.2f, {"s.png", 32, 64, 96, 128, 8, 6}},
    {"0.2 \"s.png\" 32 64 96 128 40 70 1", true, 0.2f, {"s.png", 32, 64, 96, 128, 56, 6, 0, 0, true}},
    {"0.2 \"s.png\" 32 64 96 128 0 70", true, 0.2f, {"s.png", 32, 64, 96, 128, 0, 70}},
    {"0.2 \"s.png\" 0 0 64 64 32 40 0 48 32", true, 0.2f, {"s.png", 0, 0, 64, 64, 32, 40, 48, 32}},
    // Tabs separate like blanks; a field that does not read ends the fields.
    {"1\t\"t.png\"\t0\t0\t8\t8", true, 1.0f, {"t.png", 0, 0, 8, 8}},
    {"0.1 \"a.png\" 1 2 x 4 5 6", true, 0.1f, {"a.png", 1, 2}},
    {"0.1 \"a.png\" 1 2 99999999999 4", true, 0.1f, {"a.png", 1, 2}},
    {"0.1 \"\" 0 0 8 8", true, 0.1f, {"", 0, 0, 8, 8}},
    // No image name in double quotes, or no duration: the line is refused.
    {"0.1 a.png 0 0 32 32", false, 0.0f, {}},
    {"0.1 \"a.png 0 0 32 32", false, 0.0f, {}},
    {"fast \"a.png\" 0 0 32 32", false, 0.0f, {}},
    {"\"a.png\" 0 0 32 32", false, 0.0f, {}},
};

class CAnimationManagerTest : public FixtureGameTest
{
protected:
    void SetUp() override
    {
        FixtureData::Install("anims/structure.anims");
        manager = CAnimationManager::GetSingleton();
    }
    // Searches the manager's map directly, since CreateAnimationState would print a warning for an
    // unknown name and disturb the recorded diagnostics. The animation still belongs to the
    // manager.
    const SAnimation* Find(const std::string& name) const
    {
        const auto found = manager->GetAnimations().find(name);
        return found == manager->GetAnimations().end() ? nullptr : found->second.get();
    }
    CAnimationManager* manager = nullptr;
};
} // namespace

TEST(CAnimationManagerParse, FrameLines)
{
    for (const LineCase& c : kLines)
    {
        SCOPED_TRACE(c.line);
        // The table has no negative duration, so a parser that accepts a line without setting the
        // duration is noticed.
        float duration = -1.0f;
        AnimationFrame frame;
        std::string problem;
        ASSERT_EQ(CAnimationManager::ParseFrameLine(c.line, duration, frame, problem), c.accepted);
        // A refused line has to explain itself; the caller gets the reason in the problem text,
        // and the remaining outputs are not looked at.
        if (!c.accepted)
        {
            EXPECT_FALSE(problem.empty());
            continue;
        }
        EXPECT_FLOAT_EQ(duration, c.duration);
        EXPECT_EQ(frame.imageName, c.frame.imageName);
        EXPECT_EQ(frame.left, c.frame.left);
        EXPECT_EQ(frame.top, c.frame.top);
        EXPECT_EQ(frame.right, c.frame.right);
        EXPECT_EQ(frame.bottom, c.frame.bottom);
        EXPECT_FLOAT_EQ(frame.centerX, c.frame.centerX);
        EXPECT_FLOAT_EQ(frame.centerY, c.frame.centerY);
        EXPECT_EQ(frame.scaleWidth, c.frame.scaleWidth);
        EXPECT_EQ(frame.scaleHeight, c.frame.scaleHeight);
        EXPECT_EQ(frame.flip, c.frame.flip);
    }
}

TEST_F(CAnimationManagerTest, TheGamesAnimationsLoadAndTheDisplayableCommandsAreRegistered)
{
    const SAnimation* walk = Find("walker-walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->frames.size(), 4u);
    // The length is the end time of the last frame, so the four durations add up to 0.6.
    EXPECT_FLOAT_EQ(walk->GetLength(), 0.6f);
    const SAnimation* mirrored = Find("walker-walk-mirrored");
    ASSERT_NE(mirrored, nullptr);
    EXPECT_TRUE(mirrored->frames[1].frame.flip);
    EXPECT_FLOAT_EQ(mirrored->frames[1].frame.centerX, 32.0f);
    EXPECT_EQ(mirrored->frames[1].frame.scaleWidth, 48);
    EXPECT_NE(CCommands::GetSingleton()->FindCommand(L"spawn-displayable"), nullptr);
    EXPECT_NE(CCommands::GetSingleton()->FindCommand(L"set-displayable-animation-rewind-to"), nullptr);
}

TEST_F(CAnimationManagerTest, StructureErrorsAreReportedWithTheirLinesAndSkipped)
{
    RecordedDiagnostics diagnostics;
    // Structure errors do not make the reading fail: it still returns true, and only the
    // diagnostics tell of them.
    ASSERT_TRUE(manager->ReadFromFile(kFixture));
    const std::string err = diagnostics.Take();

    // Comments and blank lines change nothing.
    const SAnimation* plain = Find("plain");
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->frames.size(), 2u);
    EXPECT_FLOAT_EQ(plain->frames[1].endTime, 0.2f);
    EXPECT_EQ(plain->name, "plain");

    EXPECT_THAT(err, HasSubstr("warning: CAnimationManager::ReadFromFile found double { at line 14\n"));
    ASSERT_NE(Find("doubled"), nullptr);
    // The second brace neither closes nor restarts the block, so its frame is kept.
    EXPECT_EQ(Find("doubled")->frames.size(), 1u);
    EXPECT_THAT(
        err,
        HasSubstr("warning: CAnimationManager::ReadFromFile found closing } outside block at line 17\n"));

    // The last name line counts; a second block under it is a duplicate.
    EXPECT_EQ(Find("first-name"), nullptr);
    ASSERT_NE(Find("second-name"), nullptr);
    // The block stored first wins, so its picture is still there after the duplicate was
    // discarded.
    EXPECT_EQ(Find("second-name")->frames[0].frame.imageName, "c.png");
    EXPECT_THAT(err, HasSubstr("tried to assign existing SAnimation of name second-name, discarding\n"));

    // Lines without a quoted image name or a duration are refused, naming file
    // and line; the good line after them is kept.
    const SAnimation* broken = Find("broken-lines");
    ASSERT_NE(broken, nullptr);
    ASSERT_EQ(broken->frames.size(), 1u);
    // The end time is the good line's own duration: refused lines add no time to the animation.
    EXPECT_FLOAT_EQ(broken->frames[0].endTime, 0.25f);
    EXPECT_THAT(err,
                HasSubstr("frame line 30 of tests/data/anims/structure.anims has no image name in double "
                          "quotes, skipped\n"));
    EXPECT_THAT(
        err,
        HasSubstr("frame line 31 of tests/data/anims/structure.anims has no readable duration, skipped\n"));
    EXPECT_THAT(err, HasSubstr("frame line 32 of tests/data/anims/structure.anims has no image name"));

    // An animation is stored when its block closes, so one cut off by the end of the file never
    // gets into the map.
    EXPECT_EQ(Find("never-closed"), nullptr);

    // Read again, every name is already taken: nothing changes.
    diagnostics.Take();
    manager->ReadFromFile(kFixture);
    // Comparing the pointers, not just the names, shows the object was not replaced, so pointers
    // handed out before a second reading still hold.
    EXPECT_EQ(Find("plain"), plain);
    EXPECT_FALSE(manager->ReadFromFile("tests/data/anims/missing.anims"));
}

TEST_F(CAnimationManagerTest, LookupsAndLiveStates)
{
    RecordedDiagnostics diagnostics;
    // An empty name means no animation and passes silently, while an unknown name also gives null
    // but warns.
    EXPECT_EQ(manager->CreateAnimationState(""), nullptr);
    EXPECT_EQ(diagnostics.Take(), "");
    EXPECT_EQ(manager->CreateAnimationState("run"), nullptr);
    EXPECT_EQ(diagnostics.Take(), "warning: CAnimationManager::CreateAnimationState - unable to find `run' "
                                  "animation in mAnimations map\n");
    EXPECT_EQ(manager->NewAnimationState(nullptr), nullptr);

    const SAnimation* walk = manager->CreateAnimationState("walker-walk");
    ASSERT_NE(walk, nullptr);
    // Both states play the same shared animation, yet each has its own time, speed and stopped
    // flag.
    AnimationState* running = manager->NewAnimationState(walk);
    AnimationState* stopped = manager->NewAnimationState(walk);
    stopped->stopped = true;
    running->speed = 2.0f;
    manager->FrameStarted(0.1f);
    // Speed scales the step: 0.1 s at speed 2 moves the time by 0.2, while the stopped state stays
    // at 0.
    EXPECT_FLOAT_EQ(running->time, 0.2f);
    EXPECT_FLOAT_EQ(stopped->time, 0.0f);
    // Clearing the flag continues from where it stood.
    stopped->stopped = false;
    manager->FrameStarted(0.1f);
    EXPECT_FLOAT_EQ(stopped->time, 0.1f);

    manager->DestroyAnimationState(running);
    EXPECT_FALSE(manager->IsLive(running));
    diagnostics.Take();
    // The state is gone already, so the manager must recognise the pointer as no longer in its set
    // and report it instead of destroying it twice.
    manager->DestroyAnimationState(running);
    manager->DestroyAnimationState(nullptr);
    EXPECT_EQ(diagnostics.Text(),
              "error: CAnimationManager::DestroyAnimationState - animationState was not found in set\n"
              "warning: CAnimationManager::DestroyAnimationState - animationState was NULL\n");
    // Only the state called stopped is left; the failed calls above must not change the count.
    EXPECT_EQ(manager->GetLiveStateCount(), 1u);
}

TEST(CAnimationManagerFile, AMissingAnimationsFileLeavesTheManagerEmpty)
{
    TempFolder folder;
    CAnimationManager* manager = nullptr;
    // Declared outside the block because the recorder and the changed working directory both end
    // with it, while the checks come after.
    std::string err;
    {
        ScopedWorkingDir inFolder(folder.Path());
        RecordedDiagnostics diagnostics;
        // The manager opens its file as it is made, so this call has to come while the empty
        // folder is the working directory.
        manager = CAnimationManager::GetSingleton();
        err = diagnostics.Text();
    }
    EXPECT_THAT(
        err, HasSubstr("error: CAnimationManager::CAnimationManager() - unable to open animations file\n"));
    EXPECT_TRUE(manager->GetAnimations().empty());
    // The commands do not depend on the file: they are registered even when it could not be
    // opened.
    EXPECT_NE(CCommands::GetSingleton()->FindCommand(L"spawn-displayable"), nullptr);
}
