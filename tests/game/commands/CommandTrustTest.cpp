#include "commands/CommandTrust.h"
#include "commands/MapCommands.h"

#include "Logic/CLogic.h"
#include "Rendering/CCamera.h"
#include "Rendering/animations/CAnimationManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace ConsoleTest;

namespace
{
class CommandTrustTest : public testing::Test
{
protected:
    CommandTrustTest() : mWorkingDir(mFolder.Path()) { StartConsole(); }

    // Whether the line ran: refused lines print the refusal and nothing else.
    bool Runs(const std::wstring& line, ECommandTrust trust)
    {
        const size_t mark = OutputMark();
        CCommands::GetSingleton()->Execute(line, trust);
        const std::vector<std::wstring> out = OutputSince(mark);
        return out.empty() || out[0].rfind(L"error: not allowed here: ", 0) != 0;
    }

    TempFolder mFolder;
    ScopedWorkingDir mWorkingDir;
};
} // namespace

TEST_F(CommandTrustTest, EachLevelRunsItsLines)
{
    // A map of data/maps that is a link out of the tree, and a folder of the
    // working directory that is a link but no data folder.
    namespace fs = std::filesystem;
    TempFolder outside;
    const std::string map = outside.Write("map.xml", "<map/>");
    fs::create_directories("data/maps");
    fs::create_symlink(map, "data/maps/x.xml");
    fs::create_directory_symlink(outside.Path(), "shared");
    struct Case
    {
        const wchar_t* line;
        bool full;
        bool data;
    };
    const Case cases[] = {
        {L"test-record x", true, true},
        {L"echo hello", true, true},
        {L"set-video-mode 1 1 0 32", true, false},
        {L"force-load-all", true, false},
        {L"vfs-clear", true, false},
        {L"vfs-save out.vfs", true, false},
        {L"list-vfs-contents", true, false},
        {L"save-map m.xml", true, false},
        {L"save-empty-map m.xml 2 2", true, false},
        {L"generate-random-map m.xml test 2 2 100", true, false},
        // A screenshot is a new file each time.
        {L"print-screen", true, false},
        {L"print-screen /tmp/shot.png", true, false},
        {L"exec no-such-script ignore_warnings", true, true},
        {L"exec /x", true, false},
        {L"exec ../x", true, false},
        {L"exec sub/x", true, false},
        {L"start-new-game ../x", true, false},
        {L"load-map /etc/passwd", true, false},
        {L"load-map ../../m.xml", true, false},
        {L"load-resource image i file /etc/x.png", true, false},
        {L"load-playlist ../x.xml", true, false},
        {L"play-sound /no/such.wav", true, false},
        {L"play-music ../x.ogg", true, false},
        {L"stop-music ../x.ogg", true, false},
        {L"create-wall /etc/x.xml", true, false},
        // A bare map name is checked as the file of data/maps it opens.
        {L"load-map data/maps/x.xml", true, false},
        {L"load-map x.xml", true, false},
        {L"preload-map x.xml", true, false},
        {L"load-map shared/map.xml", true, false},
        // Reversed time stops the game until the time is set right again.
        {L"time reverse", true, false},
        {L"time slower", true, true},
        {L"time faster", true, true},
        {L"time", true, true},
        // A character whose low byte is "/" or "." is no folder step.
        {L"exec \u012E\u012E\u012Fx ignore_warnings", true, true},
        // The program's own screens are no business of data.
        {L"show-cursor", true, false},
        {L"start-new-game", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Runs(c.line, ECommandTrust::Full), c.full);
        EXPECT_EQ(Runs(c.line, ECommandTrust::Data), c.data);
        // None of them is a line a save or the bestiary file may hold.
        EXPECT_FALSE(Runs(c.line, ECommandTrust::SaveGame));
        EXPECT_FALSE(Runs(c.line, ECommandTrust::Bestiary));
    }
}

// The data level runs the commands listed for it and refuses every other
// one the registry holds, each with the refusal line: a command a table
// gains later is refused until it is listed (here as well).
TEST(DataLevelCommands, EveryCommandNotListedForDataIsRefused)
{
    MapTest::Start();
    // Every table the engine registers, in the order the engine does.
    CLogic::GetSingleton();
    CCamera::GetSingleton();
    CAnimationManager::GetSingleton();
    Execute(L"add-effect-commands");
    const std::set<std::wstring> listed = {
        L"[", L"]", L"delay", L"echo", L"msg", L"exec", L"play-sound", L"play-music", L"stop-music",
        L"load-playlist", L"load-resource", L"add-effect-commands", L"effects-init", L"show-graphical-effect",
        L"add-to-pm", L"toggle-fx", L"load-items", L"clear-items", L"trail-physical", L"trail-stop",
        L"set-camera-position", L"trail-players", L"camera-sway-to", L"spawn-displayable",
        L"set-displayable-image", L"set-displayable-position", L"set-displayable-center",
        L"set-displayable-scale", L"set-displayable-rect", L"set-displayable-animation",
        L"set-displayable-animation-play", L"set-displayable-animation-stop",
        L"set-displayable-animation-loop", L"set-displayable-animation-rewind-to", L"time", L"load-map",
        L"preload-map", L"create-wall", L"spawn-physical", L"spawn-physical-rot", L"destroy-physical",
        L"kill-actor", L"kill-all", L"set-physical-category", L"set-physical-image",
        L"set-physical-animation", L"set-physical-position", L"set-physical-velocity", L"set-ai-scheme",
        L"set-aspect", L"do-default-attack", L"randomize-default-attack", L"add-xp", L"add-skill-points",
        L"force-buy-ability", L"set-ability", L"set-score", L"add-score", L"play-cutscene", L"start-dialog",
        L"define-quest-flag", L"undef-quest-flag", L"add-achievement", L"bestiary-add", L"set-boss",
        L"start-boss-fight",
        // The tests' own stand-in for them.
        L"test-record"};
    CCommands* commands = CCommands::GetSingleton();
    const CCommandTrustPolicy& policy = commands->GetTrustPolicy();
    size_t refused = 0;
    // A copy: nothing runs, but the registry is walked while lines are.
    const std::vector<CommandEntry> registry = commands->GetCommands();
    for (const CommandEntry& entry : registry)
    {
        const std::wstring name = entry.name;
        SCOPED_TRACE(WStringToUtf8(name));
        if (listed.count(name))
        {
            EXPECT_TRUE(policy.Allows(ECommandTrust::Data, {name}, &entry));
            continue;
        }
        // Asked first, so a command listed by mistake is never run here.
        ASSERT_FALSE(policy.Allows(ECommandTrust::Data, {name}, &entry));
        EXPECT_EQ(Execute(name, ECommandTrust::Data),
                  std::vector<std::wstring>{L"error: not allowed here: " + name});
        ++refused;
    }
    // Every table is there: the general one alone refuses more than this.
    EXPECT_GT(refused, 50u);
    for (const std::wstring& name : listed)
    {
        SCOPED_TRACE(WStringToUtf8(name));
        if (name != L"[" && name != L"]")
        {
            EXPECT_NE(commands->FindCommand(name), nullptr);
        }
        EXPECT_TRUE(policy.Allows(ECommandTrust::Data, {name}, commands->FindCommand(name)));
    }
    // The brackets are lines of their own.
    commands->Execute(L"[", ECommandTrust::Data);
    commands->Execute(L"test-record later", ECommandTrust::Data);
    EXPECT_TRUE(commands->IsRecording());
    commands->Execute(L"]", ECommandTrust::Data);
    EXPECT_FALSE(commands->IsRecording());
}

TEST_F(CommandTrustTest, ARefusedLineNamesItsCommandAndTheNextLineRuns)
{
    const size_t mark = OutputMark();
    CCommands::GetSingleton()->ExecuteLines({L"quit", L"test-record after"}, CommandVariables(),
                                            ECommandTrust::Data, L"test");
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"error: not allowed here: quit"});
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"after"});
}

TEST_F(CommandTrustTest, ListedLevelsRunOnlyTheirCommands)
{
    CCommands::GetSingleton()->AllowCommands(ECommandTrust::Bestiary, {L"test-record"});
    EXPECT_TRUE(Runs(L"test-record saved", ECommandTrust::Bestiary));
    EXPECT_FALSE(Runs(L"echo x", ECommandTrust::Bestiary));
    EXPECT_FALSE(Runs(L"test-record saved", ECommandTrust::SaveGame));
    // A save runs what the rows mark, never a list beside them.
    CCommands::GetSingleton()->AllowCommands(ECommandTrust::SaveGame, {L"test-record"});
    EXPECT_FALSE(Runs(L"test-record saved", ECommandTrust::SaveGame));
}

// A saved game runs the commands whose rows say a save restores with them,
// these and no other of any table: each row that gains or loses the mark
// shows here.
TEST(SaveGameLevelCommands, ASaveRunsTheCommandsASaveWritesAndNoOther)
{
    MapTest::Start();
    // Every table the engine registers.
    CLogic::GetSingleton();
    CCamera::GetSingleton();
    CAnimationManager::GetSingleton();
    Execute(L"add-effect-commands");
    const std::set<std::wstring> restoring = {L"new-player",
                                              L"add-skill-points",
                                              L"force-buy-ability",
                                              L"set-active-ability",
                                              L"set-ability",
                                              L"set-slot-ability",
                                              L"add-xp",
                                              L"set-difficulty-factor",
                                              L"set-score",
                                              L"set-arcade-mode",
                                              L"define-quest-flag",
                                              L"set-quest-node",
                                              L"set-quest-counter",
                                              L"add-notepad-page",
                                              L"add-quest-item",
                                              L"spawn-physical-rot",
                                              L"set-lair-state",
                                              L"spawn-lair-monster",
                                              L"set-condition-latch",
                                              L"set-physical-position",
                                              L"set-boss",
                                              L"preload-map"};
    const CCommands* commands = CCommands::GetSingleton();
    const CCommandTrustPolicy& policy = commands->GetTrustPolicy();
    std::set<std::wstring> allowed;
    for (const CommandEntry& entry : commands->GetCommands())
        if (policy.Allows(ECommandTrust::SaveGame, {entry.name}, &entry))
            allowed.insert(entry.name);
    EXPECT_EQ(allowed, restoring);
    for (const wchar_t* bracket : {L"[", L"]"})
        EXPECT_FALSE(policy.Allows(ECommandTrust::SaveGame, {bracket}, nullptr)) << WStringToUtf8(bracket);
}

TEST_F(CommandTrustTest, ABlockKeepsTheLevelOfTheLineThatOpenedIt)
{
    CCommands* commands = CCommands::GetSingleton();
    commands->Execute(L"[", ECommandTrust::Data);
    commands->Execute(L"test-record in-block", ECommandTrust::Full);
    commands->Execute(L"vfs-save out.vfs", ECommandTrust::Full);
    commands->Execute(L"]", ECommandTrust::Full);
    const size_t mark = OutputMark();
    commands->FrameStarted(0.1f);
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"in-block"});
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"error: not allowed here: vfs-save"});
    EXPECT_FALSE(mFolder.Exists("out.vfs"));
}

TEST_F(CommandTrustTest, AScriptRunsAtItsCallersLevel)
{
    WriteFile("data/console/writer.console", "test-record before\nvfs-save out.vfs\ntest-record after\n");
    CCommands::GetSingleton()->Execute(L"exec writer", ECommandTrust::Data);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"before", L"after"}));
    EXPECT_FALSE(mFolder.Exists("out.vfs"));
    // Below full trust a script is only a bare name of data/console.
    WriteFile("writer", "test-record loose\n");
    Calls().clear();
    CCommands::GetSingleton()->Execute(L"exec writer", ECommandTrust::Data);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"before", L"after"}));
}

namespace
{
// Runs a line of the data level, as a command that reads a data file does,
// then a line at the level of its own.
void RunDataThenOwnLine(size_t, const std::vector<std::wstring>&)
{
    CCommands* commands = CCommands::GetSingleton();
    commands->Execute(L"test-record from-data", ECommandTrust::Data);
    commands->Execute(L"test-full own", commands->GetCurrentTrust());
}

const CommandEntry kNestingCommands[] = {
    {L"test-nesting", "$MAN_TEST_NESTING", &RunDataThenOwnLine},
    // Not listed for the data level.
    {L"test-full", "$MAN_TEST_FULL", &RecordCall},
    {nullptr, nullptr, nullptr},
};
} // namespace

// A command runs at the level of its line, and whoever ran it has its own
// level back when it returns: a command at full trust that ran a data
// file's line goes on at full trust, and between lines the level is full.
TEST_F(CommandTrustTest, TheCallersLevelComesBackWhenACommandReturns)
{
    CCommands* commands = CCommands::GetSingleton();
    commands->RegisterCommands(kNestingCommands);
    commands->Execute(L"test-nesting", ECommandTrust::Full);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"from-data", L"own"}));
    EXPECT_EQ(commands->GetCurrentTrust(), ECommandTrust::Full);

    Calls().clear();
    commands->Execute(L"test-record data", ECommandTrust::Data);
    EXPECT_EQ(commands->GetCurrentTrust(), ECommandTrust::Full);
}

// Links are followed as the file system follows them: a path whose text
// stays inside the tree but that leads out of it through a link is refused,
// and one that leads elsewhere inside is not.
TEST_F(CommandTrustTest, PathsThroughLinksOutOfTheTreeAreRefused)
{
    namespace fs = std::filesystem;
    TempFolder outside;
    const std::string secret = outside.Write("secret.console", "test-record outside\n");
    WriteFile("data/maps/inside.xml", "<map/>");
    WriteFile("data/scripts/inside.txt", "test-record inside\n");
    fs::create_directories("data/console");
    fs::create_directory_symlink(outside.Path(), "data/out");
    fs::create_symlink(secret, "data/file.xml");
    fs::create_directory_symlink("maps", "data/alias");
    fs::create_symlink(secret, "data/console/leak.console");
    fs::create_symlink(fs::absolute("data/scripts/inside.txt"), "data/console/inside.console");
    // The editor's folder installed elsewhere through a link, and another
    // folder of the working directory that leads to the same place.
    TempFolder installed;
    installed.Write("maps/there.xml", "<map/>");
    fs::create_directory_symlink(outside.Path(), fs::path(installed.Path()) / "out");
    fs::create_directory_symlink(installed.Path(), "editor");
    fs::create_directory_symlink(installed.Path(), "shared");
    struct Case
    {
        std::string path;
        bool contained;
    };
    const Case cases[] = {
        {"data/out", false},
        {"data/out/secret.console", false},
        {"data/out/none.xml", false},
        {"data/file.xml", false},
        {"data/alias/inside.xml", true},
        {"data/alias", true},
        {"data/maps/inside.xml", true},
        {"data/maps/none.xml", true},
        {"editor/maps/there.xml", true},
        {"editor/out/secret.console", false},
        {"editor/../data/maps/inside.xml", false},
        // Only the folders the program reads its data from.
        {"shared/maps/there.xml", false},
        {"shared", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsContainedPath(c.path), c.contained);
    }

    // What the commands make of it.
    EXPECT_FALSE(Runs(L"load-map data/out/secret.console", ECommandTrust::Data));
    EXPECT_FALSE(Runs(L"play-sound data/file.xml", ECommandTrust::Data));
    EXPECT_EQ(Execute(L"exec leak", ECommandTrust::Data),
              std::vector<std::wstring>{L"error: not allowed here: exec leak"});
    EXPECT_TRUE(RecordedWords().empty());
    // The user's own line follows the link.
    Execute(L"exec leak");
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"outside"});
    // A link to a script inside the tree is a script of the game.
    Calls().clear();
    EXPECT_EQ(Execute(L"exec inside", ECommandTrust::Data), std::vector<std::wstring>{});
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"inside"});
}

TEST(CommandTrustPaths, ContainedPathsAndBareNames)
{
    struct Case
    {
        std::string name;
        bool contained;
        bool bare;
    };
    const Case cases[] = {
        {"x", true, true},
        {"data/maps/x.xml", true, false},
        {"/x", false, false},
        {"../x", false, false},
        {"a/../x", false, false},
        {"a/..", false, false},
        {"c:x", false, false},
        {"..", false, false},
        {"a..b", true, true},
        {"\\\\server\\x", false, false},
        // The file system reads a path up to its first zero byte.
        {std::string("x\0/../../etc", 12), false, false},
        {std::string("x\0", 2), false, false},
        {WStringToUtf8(L"\u012E\u012E\u012Fx"), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name.c_str());
        EXPECT_EQ(IsContainedPath(c.name), c.contained);
        EXPECT_EQ(IsBareName(c.name), c.bare);
    }
}

// Low-byte narrowing made U+012E "." and U+012F "/": the check passed the
// wide name, and the file opened was "../x". The name now opens the file it
// names, at every level.
TEST_F(CommandTrustTest, AWideNameOpensTheFileItNamesAndNoOther)
{
    const std::wstring name = L"\u012E\u012E\u012Fx";
    WriteFile("data/console/" + WStringToUtf8(name) + ".console", "test-record named\n");
    WriteFile("data/x.console", "test-record outside\n");
    for (ECommandTrust trust : {ECommandTrust::Full, ECommandTrust::Data})
    {
        Calls().clear();
        CCommands::GetSingleton()->Execute(L"exec " + name, trust);
        EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"named"});
    }
    EXPECT_EQ(MapPathFromName(L"\u012E\u012E\u012F\u012E\u012E\u012Fetc\u012Fpasswd"),
              "data/maps/" + WStringToUtf8(L"\u012E\u012E\u012F\u012E\u012E\u012Fetc\u012Fpasswd"));
    EXPECT_EQ(MapPathFromName(L"\u012E\u012E/etc/passwd"), WStringToUtf8(L"\u012E\u012E") + "/etc/passwd");
}
