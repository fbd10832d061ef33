/*
 * Drives the game options through real files: a typical test writes a configuration and locale
 * texts into a temp folder, calls Load, and compares the getters, the bind managers, the
 * localizator and the printed text with what the files should give. Many then call Save and check
 * the text of user/config.xml. The options, the localizator, the audio manager and the
 * achievements are reached through singletons, and key bindings through static lookups, so input
 * files have to be in place before Load. Smaller tests cover static helpers: the choice between
 * two configuration files, key names and action descriptions.
 */
#include "CGameOptions.h"
#include "Logic/CAchievementManager.h"

#include "CLocalizator.h"
#include "audio/CAudioManager.h"
#include "input/CBindManager.h"
#include "input/InputActions.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "support/TextSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

using System::Input::CBindManager;

namespace
{
// The body goes in unescaped and as it stands, so it must be well-formed XML and bring its own
// line ends. The version matters to every caller that writes two files, since it decides which of
// them Load reads.
std::string Config(int version, const std::string& body)
{
    return "<root type=\"config\" version=\"" + std::to_string(version) + "\">\n" + body + "</root>\n";
}

const char* const kEnglish = "<root type=\"locale\" name=\"English\" code=\"en\">\n"
                             "<entry key=\"CTRL_SET_USER\" value=\"Custom\" />\n"
                             "<entry key=\"CTRL_SCHEME_ARROWS\" value=\"Arrows\" />\n"
                             "<entry key=\"ERR\" value=\"Error\" />\n"
                             "</root>\n";

// Every test runs in a temp folder of its own as the working directory, so the
// options see its "data/" and "user/" and nothing of the repository's.
class CGameOptionsTest : public testing::Test
{
protected:
    // Writes the least that Load looks for besides a configuration: an English locale, the
    // achievements folder and an empty list. No config.xml is written, because which ones exist,
    // and their versions, is what the tests vary.
    void SetUp() override
    {
        dir.Write("data/locale/en/en.xml", kEnglish);
        // The empty file is there for its folder: Load prints a warning for a folder it cannot
        // read, which would mix into the text the tests examine.
        dir.Write("data/plot/achievements/.keep", "");
        dir.Write("data/achievements.xml", "<root type=\"achievements\" />\n");
    }
    // Loads and returns what was printed.
    std::string Load(bool expected = true)
    {
        // Fetched before the recorder starts, so that anything GetSingleton prints stays out of
        // the returned text. Save does the same, and some tests compare that text as a whole.
        CGameOptions* options = Options();
        RecordedDiagnostics diagnostics;
        const bool loaded = options->Load();
        const std::string printed = diagnostics.Text();
        // A non-fatal check, so the text is still returned when the result is not the expected
        // one, and it also appears in the failure message.
        EXPECT_EQ(loaded, expected) << printed;
        return printed;
    }
    // Needs no Load before it: the options can be saved in whatever state they are. Pass false
    // when the file is meant to be impossible to write.
    std::string Save(bool expected = true)
    {
        CGameOptions* options = Options();
        RecordedDiagnostics diagnostics;
        const bool saved = options->Save();
        const std::string printed = diagnostics.Text();
        EXPECT_EQ(saved, expected) << printed;
        return printed;
    }
    CGameOptions* Options() { return CGameOptions::GetSingleton(); }

    // Has to stay above cwd: members are built in order of declaration, and cwd takes its path
    // from this one. They are destroyed in reverse, so cwd ends before the folder does.
    TempFolder dir;
    ScopedWorkingDir cwd{dir.Path()};
};
} // namespace

// Tries the choice of file on its own, with no options object, through pairs of versions for the
// default and the user file.
TEST(CGameOptionsChoiceTest, TheHigherVersionWinsAndTheUserFileATie)
{
    // -1: no such file; -2: a file that is not XML.
    struct Case
    {
        int defaultVersion;
        int userVersion;
        // The file name without ".xml", or empty when neither file can be used.
        const char* chosen;
    };
    // Version 0 never wins: {0, 0} and {-1, 0} choose nothing, while {0, 1} chooses the user file.
    // {3, 3} is the tie, which goes to the user, and {1, -2} shows that an unparsable user file
    // loses even to version 1.
    const Case cases[] = {{2, -1, "default"}, {-1, 3, "user"},   {3, 3, "user"}, {3, 2, "default"},
                          {2, 3, "user"},     {0, 0, ""},        {-1, -1, ""},   {-1, 0, ""},
                          {0, 1, "user"},     {1, -2, "default"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.defaultVersion << " / " << c.userVersion);
        TempFolder dir;
        // A version of -1 matches no branch, so nothing is written and the file stays absent.
        auto write = [&](const std::string& name, int version)
        {
            if (version == -2)
                dir.Write(name, "<root");
            else if (version == 0)
                dir.Write(name, "<root type=\"config\" />\n");
            else if (version > 0)
                dir.Write(name, Config(version, ""));
        };
        write("default.xml", c.defaultVersion);
        write("user.xml", c.userVersion);
        RecordedDiagnostics diagnostics;
        const std::string chosen = CGameOptions::ChooseConfigFile(dir / "default.xml", dir / "user.xml");
        // An empty choice must stay an empty string, not become the path of a file called ".xml".
        const std::string expected =
            std::string(c.chosen).empty() ? "" : dir / (std::string(c.chosen) + ".xml");
        EXPECT_EQ(chosen, expected);
    }
}

// With no user file the size and fullscreen flag of the defaults are overruled: the file asks for
// 1024x768 with fs="1", but the options report 800x600 in a window. The colour depth of 16 is
// still taken from the file.
TEST_F(CGameOptionsTest, FirstRunReadsTheDefaultsInAWindowAndLeavesTheMarker)
{
    dir.Write("data/config.xml", Config(2, "<video width=\"1024\" height=\"768\" fs=\"1\" bpp=\"16\" />\n"));
    Load();
    EXPECT_TRUE(dir.Exists("user/first_game"));
    EXPECT_EQ(Options()->GetVersion(), 2u);
    EXPECT_EQ(Options()->GetWidth(), 800u);
    EXPECT_EQ(Options()->GetHeight(), 600u);
    EXPECT_EQ(Options()->GetBpp(), 16u);
    EXPECT_FALSE(Options()->IsFullscreen());
}

// Both files have version 3, so the user's 640 is read and not the 1024. Its fs="1" is obeyed as
// well and no marker appears, unlike on a first run.
TEST_F(CGameOptionsTest, UserFileWinsATie)
{
    dir.Write("data/config.xml", Config(3, "<video width=\"1024\" height=\"768\" fs=\"0\" />\n"));
    dir.Write("user/config.xml", Config(3, "<video width=\"640\" height=\"480\" fs=\"1\" />\n"));
    Load();
    EXPECT_FALSE(dir.Exists("user/first_game"));
    EXPECT_EQ(Options()->GetWidth(), 640u);
    EXPECT_TRUE(Options()->IsFullscreen());
}

// Version 2 loses to version 3 as a whole file; nothing is merged from it. The defaults' 1024 and
// fullscreen stand here, where on a first run, without a user file, they would be replaced.
TEST_F(CGameOptionsTest, OlderUserFileIsIgnored)
{
    dir.Write("data/config.xml", Config(3, "<video width=\"1024\" height=\"768\" fs=\"1\" />\n"));
    dir.Write("user/config.xml", Config(2, "<video width=\"640\" height=\"480\" fs=\"0\" />\n"));
    Load();
    EXPECT_EQ(Options()->GetVersion(), 3u);
    EXPECT_EQ(Options()->GetWidth(), 1024u);
    EXPECT_TRUE(Options()->IsFullscreen());
}

TEST_F(CGameOptionsTest, WithoutAConfigurationLoadFailsAndKeepsSaneDefaults)
{
    // The only file present has version 0, which counts as having no configuration at all.
    dir.Write("user/config.xml", "<root type=\"config\" version=\"0\" />\n");
    EXPECT_EQ(Load(false), "Cannot open config file\n");
    EXPECT_EQ(Options()->GetSoundVolume(), 1.0f);
    EXPECT_EQ(Options()->GetMusicVolume(), 1.0f);
    EXPECT_EQ(CBindManager::GetBindManagerCount(0), 0u);
    // With no bind managers left, Save must still produce a controls line for a player, and it
    // falls back to scheme index 0.
    CBindManager::ReleaseAllBinds();
    Save();
    EXPECT_NE(dir.Read("user/config.xml").find("\t<controls controls=\"0\" player=\"1\" />\n"),
              std::string::npos);
}

// The audio element is present but has no attributes, so each value must come from its default.
// There is no video element either, which leaves vsync off.
TEST_F(CGameOptionsTest, AudioWithoutValuesPlaysAtFullVolumeWithPositionalSound)
{
    dir.Write("data/config.xml", Config(1, "<audio />\n"));
    Load();
    EXPECT_EQ(Options()->GetSoundVolume(), 1.0f);
    EXPECT_EQ(Options()->GetMusicVolume(), 1.0f);
    EXPECT_TRUE(Options()->IsStereo());
    EXPECT_FALSE(Options()->IsVsync());
}

// 100 comes down to 1 and -0.5 goes up to 0, while stereo="0" is taken as it is.
TEST_F(CGameOptionsTest, VolumesAreClampedToTheirRange)
{
    dir.Write("data/config.xml", Config(1, "<audio sound=\"100\" music=\"-0.5\" stereo=\"0\" />\n"));
    Load();
    EXPECT_EQ(Options()->GetSoundVolume(), 1.0f);
    EXPECT_EQ(Options()->GetMusicVolume(), 0.0f);
    EXPECT_FALSE(Options()->IsStereo());
    // The audio manager has to hold the clamped numbers too, not the raw ones from the file.
    EXPECT_EQ(Audio::CAudioManager::GetSingleton()->GetSoundVolume(), 1.0f);
    EXPECT_EQ(Audio::CAudioManager::GetSingleton()->GetMusicVolume(), 0.0f);
}

// SHARED is defined twice, in the shared file and in the language's own. The expected "english"
// shows that the later file replaces the earlier text, which is why the order of loading matters.
TEST_F(CGameOptionsTest, LocaleWalkSkipsSvnAndLoadsNestedAndSharedFiles)
{
    // Builds a locale file with a single entry, so each key tells which file it was read from.
    auto locale = [](const std::string& key, const std::string& value)
    { return "<root type=\"locale\"><entry key=\"" + key + "\" value=\"" + value + "\" /></root>\n"; };
    dir.Write("data/config.xml", Config(1, "<locale lang=\"en\" />\n"));
    dir.Write("data/locale/shared.xml", locale("SHARED", "shared"));
    dir.Write("data/locale/.svn/x.xml", locale("SVN_TOP", "svn"));
    dir.Write("data/locale/en/b.xml", locale("SHARED", "english"));
    dir.Write("data/locale/en/sub/deeper/c.xml", locale("NESTED", "nested"));
    dir.Write("data/locale/en/.svn/d.xml", locale("SVN", "svn"));
    dir.Write("data/locale/de/e.xml", locale("GERMAN", "deutsch"));
    const std::string printed = Load();

    CLocalizator* localizator = CLocalizator::GetSingleton();
    EXPECT_EQ(localizator->GetText("SHARED"), L"english");
    EXPECT_EQ(localizator->GetText("NESTED"), L"nested");
    EXPECT_EQ(localizator->GetText("CTRL_SET_USER"), L"Custom");
    for (const char* key : {"SVN", "SVN_TOP", "GERMAN"})
        EXPECT_EQ(localizator->GetText(key), L"???") << key;
    // Shared files first, then the language's own, each folder's files before
    // its subfolders.
    const size_t shared = printed.find("in data/locale/shared.xml");
    const size_t own = printed.find("in data/locale/en/b.xml");
    const size_t nested = printed.find("in data/locale/en/sub/deeper/c.xml");
    // Only this position needs a check of its own. A missing text gives npos, the largest value,
    // so the comparisons below fail by themselves if shared or own is missing, but own < npos
    // would pass.
    ASSERT_NE(nested, std::string::npos) << printed;
    EXPECT_LT(shared, own);
    EXPECT_LT(own, nested);
}

// An empty lang attribute is treated as "en", not as a path to the whole locale folder: the German
// file lies there and must stay unread.
TEST_F(CGameOptionsTest, EmptyLanguageUsesTheDefaultLanguage)
{
    dir.Write("data/config.xml", Config(1, "<locale lang=\"\" />\n"));
    dir.Write("data/locale/de/de.xml", "<root type=\"locale\"><entry key=\"GERMAN\" value=\"x\" /></root>\n");
    Load();
    EXPECT_EQ(Options()->GetLang(), "en");
    EXPECT_EQ(CLocalizator::GetSingleton()->GetText("CTRL_SET_USER"), L"Custom");
    EXPECT_EQ(CLocalizator::GetSingleton()->GetText("GERMAN"), L"???");
}

TEST_F(CGameOptionsTest, LanguageIsAcceptedOnlyAsAFolderName)
{
    // Version 5 beats the defaults' 1, so it is this language value that Load has to deal with.
    dir.Write("user/config.xml", Config(5, "<locale lang=\"../outside\" />\n"));
    dir.Write("data/config.xml", Config(1, ""));
    dir.Write("data/outside/evil.xml", "<root type=\"locale\"><entry key=\"EVIL\" value=\"x\" /></root>\n");
    const std::string printed = Load();
    EXPECT_NE(printed.find(
                  "warning: CGameOptions::Load: language \"../outside\" is not a folder name, using \"en\""),
              std::string::npos)
        << printed;
    EXPECT_EQ(Options()->GetLang(), "en");
    EXPECT_EQ(CLocalizator::GetSingleton()->GetText("EVIL"), L"???");
    EXPECT_EQ(CLocalizator::GetSingleton()->GetText("CTRL_SET_USER"), L"Custom");
}

TEST_F(CGameOptionsTest, MissingFoldersAreReportedAndLoadingGoesOn)
{
    // Takes away what SetUp wrote. The next line brings back data/ with just the configuration in
    // it, so Load finds its settings but none of the three folders.
    std::filesystem::remove_all(dir.Path() / "data");
    dir.Write("data/config.xml", Config(1, "<audio sound=\"0.5\" />\n"));
    const std::string printed = Load();
    for (const char* folder : {"data/locale/", "data/locale/en", "data/plot/achievements"})
        EXPECT_NE(
            printed.find(std::string("warning: CGameOptions::Load: cannot read folder ") + folder + ":"),
            std::string::npos)
            << folder << "\n"
            << printed;
    // The folders cost only their own contents: the volume is still read, and player 1 still gets
    // the two fallback schemes.
    EXPECT_EQ(Options()->GetSoundVolume(), 0.5f);
    EXPECT_EQ(CBindManager::GetBindManagerCount(1), 2u);
}

TEST_F(CGameOptionsTest, AchievementsComeFromTheUsersFileWhenThereIsOne)
{
    dir.Write("data/config.xml", Config(1, ""));
    // Well-formed XML with the wrong root type, so it is the type check that refuses it; the next
    // test has a file that does not even parse.
    dir.Write("user/achievements.xml", "<root type=\"quests\" />\n");
    const std::string printed = Load();
    EXPECT_NE(
        printed.find("ERROR loading achievements: invalid XML type: quests (\"achievements\" expected)"),
        std::string::npos)
        << printed;
    // A user copy that cannot be used does not cost the list: the shipped one
    // is read instead.
    EXPECT_EQ(CAchievementManager::GetSingleton()->GetFile(), "data/achievements.xml");
}

// A user copy cut short by a crash used to cost every achievement: the
// shipped list is read instead, and the broken copy is left for the next
// completion to replace.
TEST_F(CGameOptionsTest, ABrokenUserCopyOfTheAchievementsFallsBackToTheShippedList)
{
    dir.Write("data/config.xml", Config(1, ""));
    dir.Write("data/achievements.xml",
              "<root type=\"achievements\"><achievement><name value=\"ACH_SHIPPED\" />"
              "<completed value=\"0\" /></achievement></root>");
    // The text stops inside an attribute value, with the quote and the elements still open.
    dir.Write("user/achievements.xml",
              "<root type=\"achievements\">\n\t<achievement>\n\t\t<name value=\"ACH_");
    Load();
    CAchievementManager* achievements = CAchievementManager::GetSingleton();
    EXPECT_EQ(achievements->GetFile(), "data/achievements.xml");
    // Fatal on failure, because the next line reads element 0.
    ASSERT_EQ(achievements->GetAchievements().size(), 1u);
    EXPECT_EQ(achievements->GetAchievements()[0].name, "ACH_SHIPPED");
    EXPECT_TRUE(dir.Exists("user/achievements.xml"));
}

namespace
{
// What Save writes for the configuration of SaveWritesTheExactText: names and
// descriptions escaped, overrides and locks kept, a valid scheme index.
const char* const kSavedText =
    "<root type=\"config\" version=\"3\">\n"
    "\t<!-- VideoMode Config -->\n"
    "\t<video width=\"1024\" height=\"768\" fs=\"1\" bpp=\"32\" vsync=\"0\" />\n"
    "\t<audio sound=\"0.5\" music=\"0.25\" stereo=\"1\" />\n"
    "\t<locale lang=\"en\" />\n"
    "\n"
    "\t<controlsScheme player=\"0\" name=\"Keys &amp; Pads &lt;1&gt;\" desc=\"Say &quot;hi&quot;\" "
    "menuDesc=\"\" "
    "flags=\"5\">\n"
    "\t\t<keyBinding name=\"MoveUp\" key=\"97\">\n"
    "\t\t\t<override platform=\"windows\" key=\"65\" />\n"
    "\t\t\t<override platform=\"mac\" key=\"66\" />\n"
    "\t\t</keyBinding>\n"
    "\t\t<keyBinding name=\"SpecialAttack\" key=\"321\" lock=\"0.5\" />\n"
    "\t\t<keyBinding name=\"Help\" key=\"305\" />\n"
    "\t</controlsScheme>\n"
    "\t<controlsScheme player=\"0\" name=\"Second\" desc=\"\" menuDesc=\"\" flags=\"16\">\n"
    "\t</controlsScheme>\n"
    "\t<controlsScheme player=\"1\" name=\"$CTRL_SCHEME_ARROWS\" desc=\"\" menuDesc=\"m\" flags=\"4\">\n"
    "\t\t<keyBinding name=\"MoveUp\" key=\"293\" />\n"
    "\t</controlsScheme>\n"
    "\t<controls controls=\"1\" player=\"0\" />\n"
    "\t<controls controls=\"0\" player=\"1\" />\n"
    "</root>\n";
} // namespace

// The input differs from kSavedText on purpose. It has an XML declaration, a single-quoted desc,
// no stereo, missing desc and menuDesc attributes, a self-closing scheme and no controls lines.
// Save must write its one fixed form, with the defaults filled in: stereo="1" and empty
// descriptions.
TEST_F(CGameOptionsTest, SaveWritesTheExactText)
{
    dir.Write("data/config.xml", Config(1, ""));
    dir.Write(
        "user/config.xml",
        "<?xml version=\"1.0\"?>\n"
        "<root type=\"config\" version=\"3\">\n"
        "  <video width=\"1024\" height=\"768\" fs=\"1\" bpp=\"32\" vsync=\"0\" />\n"
        "  <audio sound=\"0.5\" music=\"0.25\" />\n"
        "  <locale lang=\"en\" />\n"
        "  <controlsScheme player=\"0\" name=\"Keys &amp; Pads &lt;1&gt;\" desc='Say \"hi\"' flags=\"5\">\n"
        "    <keyBinding name=\"MoveUp\" key=\"97\">\n"
        "      <override platform=\"windows\" key=\"65\" />\n"
        "      <override platform=\"mac\" key=\"66\" />\n"
        "    </keyBinding>\n"
        "    <keyBinding name=\"SpecialAttack\" key=\"321\" lock=\"0.5\" />\n"
        "    <keyBinding name=\"Help\" key=\"305\" />\n"
        "  </controlsScheme>\n"
        "  <controlsScheme player=\"0\" name=\"Second\" flags=\"16\" />\n"
        "  <controlsScheme player=\"1\" name=\"$CTRL_SCHEME_ARROWS\" menuDesc=\"m\" flags=\"4\">\n"
        "    <keyBinding name=\"MoveUp\" key=\"293\" />\n"
        "  </controlsScheme>\n"
        "</root>\n");
    Load();

    // The windows override is the key bound; a binding without lock leaves
    // the key's lock alone.
    CBindManager* pads = CBindManager::FindBindManager(0, L"Keys & Pads <1>");
    ASSERT_NE(pads, nullptr);
    // The record has key 97 and an override of 65 for windows. The manager binds 65, while the
    // record keeps 97 and both overrides, so that Save can write them all back.
    EXPECT_EQ(pads->GetActionKey("MoveUp"), 65);
    // Slots are looked up by key code, not by action: 321 is SpecialAttack's key with lock 0.5,
    // and 305 is Help's, given without a lock.
    EXPECT_EQ(pads->GetSlot(321)->lock, 0.5f);
    EXPECT_EQ(pads->GetSlot(305)->lock, 0.0f);
    // The scheme's flags="5" is made of the bits 1 and 4, which give mouse look and listing.
    // Second has only 16, which makes it absolute.
    EXPECT_TRUE(pads->IsMouseLook());
    EXPECT_TRUE(pads->IsListed());
    EXPECT_FALSE(pads->IsAbsolute());
    EXPECT_EQ(pads->GetDescription(), L"Say \"hi\"");
    EXPECT_TRUE(CBindManager::FindBindManager(0, L"Second")->IsAbsolute());
    // Lookup goes by the translated name. The record keeps $CTRL_SCHEME_ARROWS, and that is what
    // Save writes, so the saved file does not depend on the language.
    EXPECT_NE(CBindManager::FindBindManager(1, L"Arrows"), nullptr);
    const std::vector<KeyBindingRecord>& bindings = Options()->GetSchemes(0)[0].bindings;
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[1].lock, 0.5f);
    // In a record -1 means that no lock was given, and Save then leaves the attribute out. The
    // slot of the same key shows 0 instead.
    EXPECT_EQ(bindings[2].lock, -1.0f);

    Save();
    EXPECT_EQ(dir.Read("user/config.xml"), kSavedText);
    // Save goes through this temporary file, and none may be left behind after a success.
    EXPECT_FALSE(dir.Exists("user/config.xml.tmp"));
}

// Save's own output must load and come out the same, so that repeated saving never drifts.
TEST_F(CGameOptionsTest, SavedTextLoadsAndSavesUnchanged)
{
    dir.Write("data/config.xml", Config(1, ""));
    dir.Write("user/config.xml", kSavedText);
    Load();
    // The text has controls="1" for player 0. The index counts from 0, so this is the second
    // scheme.
    EXPECT_EQ(CBindManager::GetActualBindManager(0), CBindManager::FindBindManager(0, L"Second"));
    Save();
    EXPECT_EQ(dir.Read("user/config.xml"), kSavedText);
}

TEST_F(CGameOptionsTest, TheGamesConfigurationIsCompleteAndRoundTrips)
{
    // The whole game: loading also starts the audio manager, which reads the
    // sound description.
    FixtureData::InstallGame(dir.Path());
    const std::string printed = Load();
    // The search is case-sensitive: it catches messages with an upper-case WARNING, such as the
    // one about absent control schemes, but not those that begin with "warning:".
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;

    for (int player = 0; player < 2; ++player)
    {
        ASSERT_GE(CBindManager::GetBindManagerCount(player), 2u);
        for (size_t i = 0; i < CBindManager::GetBindManagerCount(player); ++i)
        {
            const std::wstring name = CBindManager::GetBindManagerName(player, static_cast<int>(i));
            EXPECT_EQ(name.find(L"???"), std::wstring::npos) << player << " " << i;
        }
        EXPECT_FALSE(Options()->GetControls(player).empty());
        // -1 stands for an action without a key.
        EXPECT_NE(CBindManager::GetActualBindManager(player)->GetActionKey("MoveUp"), -1);
    }
    for (const InputAction& action : INPUT_ACTIONS)
        EXPECT_NE(CGameOptions::ActionNameToLocaleKey(action.name), L"???") << action.name;

    Save();
    // This ties data/config.xml to the exact layout Save writes. A hand edit there that changes
    // only spacing or attribute order makes this fail.
    EXPECT_EQ(dir.Read("user/config.xml"), dir.Read("data/config.xml"));
}

TEST_F(CGameOptionsTest, FailedSaveReportsAndKeepsTheOldFile)
{
    dir.Write("user/config.xml", "old settings");
    // A folder in the place of the temporary file cannot be opened for writing, and the folder
    // inside keeps it from being empty and easily removed. Save has to give up before it touches
    // the old settings.
    std::filesystem::create_directories(dir.Path() / "user/config.xml.tmp/busy");
    EXPECT_EQ(Save(false), "Error opening user/config.xml for writing, options not saved!\n");
    EXPECT_EQ(dir.Read("user/config.xml"), "old settings");

    // A target that cannot be replaced.
    std::filesystem::remove_all(dir.Path() / "user");
    // Now the temporary file can be written, but its target is a folder with something in it, so
    // the failure comes at the replacement. The message is the same, and the temporary file must
    // be cleaned up.
    std::filesystem::create_directories(dir.Path() / "user/config.xml/busy");
    EXPECT_EQ(Save(false), "Error opening user/config.xml for writing, options not saved!\n");
    EXPECT_FALSE(dir.Exists("user/config.xml.tmp"));
}

TEST_F(CGameOptionsTest, SaveCreatesAMissingUserFolder)
{
    // Gets the singleton before the folder is removed, so that only Save can be what brings the
    // folder back.
    Options();
    std::filesystem::remove_all(dir.Path() / "user");
    Save();
    // Searching backwards from position 0 tests for a prefix. The version is 0 because no
    // configuration was loaded.
    EXPECT_EQ(dir.Read("user/config.xml").rfind("<root type=\"config\" version=\"0\">\n", 0), 0u);
}

// Fallbacks are given per player: player 0 has a scheme and keeps just that one, while player 1
// has none and gets two.
TEST_F(CGameOptionsTest, PlayerWithoutSchemesGetsTheFallbacksAndOneWarning)
{
    dir.Write("data/config.xml",
              Config(1,
                     "<controlsScheme player=\"0\" name=\"Only\"><keyBinding name=\"MoveUp\" key=\"119\" />"
                     "</controlsScheme>\n"));
    const std::string printed = Load();
    EXPECT_EQ(CountOf(printed, "WARNING: no control schemes found! Please update data/config.xml!\n"), 1u);
    EXPECT_EQ(CBindManager::GetBindManagerCount(0), 1u);
    const std::vector<ControlsScheme>& schemes = Options()->GetSchemes(1);
    ASSERT_EQ(schemes.size(), 2u);
    EXPECT_EQ(schemes[0].name, "$CTRL_SET_USER");
    EXPECT_EQ(schemes[0].flags, 0);
    EXPECT_EQ(schemes[1].name, "$ERR");
    EXPECT_EQ(schemes[1].desc, "$ERR_NO_CTRL_SCHEMES");
    // The active scheme is the second fallback, not the first. It is found as "Error" because $ERR
    // is translated through the English text.
    EXPECT_EQ(CBindManager::GetActualBindManager(1), CBindManager::FindBindManager(1, L"Error"));
    EXPECT_TRUE(CBindManager::GetActualBindManager(1)->IsListed());
}

// Both players lack schemes and each gets the two fallbacks, but the warning is about the file and
// must not be repeated for each player.
TEST_F(CGameOptionsTest, NoSchemesAtAllWarnOnceForBothPlayers)
{
    dir.Write("data/config.xml", Config(1, ""));
    const std::string printed = Load();
    EXPECT_EQ(CountOf(printed, "WARNING: no control schemes found!"), 1u);
    EXPECT_EQ(CBindManager::GetBindManagerCount(0), 2u);
    EXPECT_EQ(CBindManager::GetBindManagerCount(1), 2u);
}

TEST_F(CGameOptionsTest, BadPlayersAndSchemeNumbersAreIgnored)
{
    // Each valid player has one scheme, so 0 is the only valid index. The binding names the
    // existing scheme "A" but player -4, and must not end up with player 0.
    dir.Write("data/config.xml",
              Config(1, "<controlsScheme player=\"3\" name=\"Nobody\" />\n"
                        "<controlsScheme player=\"0\" name=\"A\" />\n"
                        "<controlsScheme player=\"1\" name=\"B\" />\n"
                        "<controls player=\"0\" controls=\"7\" />\n"
                        "<controls player=\"0\" controls=\"-1\" />\n"
                        "<controls player=\"9\" controls=\"0\" />\n"
                        "<keyBinding name=\"MoveUp\" controls=\"A\" key=\"1\" player=\"-4\" />\n"));
    const std::string printed = Load();
    EXPECT_NE(printed.find("warning: CGameOptions::Load: controls scheme Nobody of player 3 ignored\n"),
              std::string::npos)
        << printed;
    // One message for index 7 and one for -1, which is reported in the same words. The line for
    // player 9 must not add a third.
    EXPECT_EQ(CountOf(printed,
                      "warning: CBindManager::SetActualBindManager: nr >= mBindManager.size(), returning\n"),
              2u);
    EXPECT_EQ(CBindManager::GetBindManagerCount(0), 1u);
    EXPECT_EQ(CBindManager::GetBindManagerCount(1), 1u);
    EXPECT_TRUE(Options()->GetUserBindings(0).empty());
}

// A sequence key takes no lock, whichever way a file gives it one: in a
// scheme (then the record has none either, and none is saved) or as a key
// change of the user's; any other key keeps its lock, also one it shares
// with a sequence key (a special attack's on the mouse button that casts),
// and a key another action left has none once a sequence key takes it.
TEST_F(CGameOptionsTest, ASequenceKeyTakesNoLockFromAnyFile)
{
    // The bindings inside the scheme come first, and the ones after it are the user's key changes,
    // applied on top. Notepad moves from 110 to 111, which frees 110 for AbiX-2.
    dir.Write("data/config.xml",
              Config(1, "<controlsScheme player=\"0\" name=\"Keys\">\n"
                        "<keyBinding name=\"AbiX-0\" key=\"106\" lock=\"0.1\" />\n"
                        "<keyBinding name=\"Abi-2\" key=\"108\" lock=\"0.5\" />\n"
                        "<keyBinding name=\"MoveUp\" key=\"119\" lock=\"0.5\" />\n"
                        "<keyBinding name=\"Slot-0\" key=\"49\" lock=\"0.2\" />\n"
                        "<keyBinding name=\"SpecialAttack\" key=\"322\" lock=\"0.5\" />\n"
                        "<keyBinding name=\"Abi-0\" key=\"322\" lock=\"0.1\" />\n"
                        "<keyBinding name=\"Notepad\" key=\"110\" lock=\"0.4\" />\n"
                        "</controlsScheme>\n"
                        "<keyBinding name=\"Notepad\" controls=\"Keys\" key=\"111\" />\n"
                        "<keyBinding name=\"AbiX-2\" controls=\"Keys\" key=\"110\" />\n"
                        "<keyBinding name=\"AbiX-1\" controls=\"Keys\" key=\"107\" lock=\"0.3\" />\n"
                        "<keyBinding name=\"Help\" controls=\"Keys\" key=\"305\" lock=\"0.3\" />\n"
                        "<keyBinding name=\"Abi-3\" controls=\"Keys\" key=\"322\" />\n"));
    Load();
    const CBindManager* keys = CBindManager::FindBindManager(0, L"Keys");
    ASSERT_NE(keys, nullptr);
    struct Case
    {
        const char* action;
        // The lock in the scheme's record, which is what Save writes; -1 means none.
        float recorded;
        // The lock on the key itself in the bind manager, which all actions on that key share.
        float slot;
    };
    // Abi-0 and Abi-3 have no lock of their own, but their key 322 shows SpecialAttack's 0.5.
    // AbiX-2 sits on 110, where Notepad's 0.4 must be gone. Help's 0.3 comes from a key change, so
    // it reaches the slot but not the record.
    const Case cases[] = {{"AbiX-0", -1.0f, 0.0f}, {"Abi-2", -1.0f, 0.0f},        {"MoveUp", 0.5f, 0.5f},
                          {"Slot-0", 0.2f, 0.2f},  {"SpecialAttack", 0.5f, 0.5f}, {"Abi-0", -1.0f, 0.5f},
                          {"AbiX-1", -1.0f, 0.0f}, {"Help", -1.0f, 0.3f},         {"Abi-3", -1.0f, 0.5f},
                          {"AbiX-2", -1.0f, 0.0f}};
    const std::vector<KeyBindingRecord>& bindings = Options()->GetSchemes(0)[0].bindings;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        const auto record = std::find_if(bindings.begin(), bindings.end(),
                                         [&](const KeyBindingRecord& r) { return r.name == c.action; });
        ASSERT_NE(record, bindings.end());
        EXPECT_EQ(record->lock, c.recorded);
        ASSERT_NE(keys->GetSlot(record->key), nullptr);
        EXPECT_EQ(keys->GetSlot(record->key)->lock, c.slot);
    }
    Save();
    const std::string saved = dir.Read("user/config.xml");
    // Three of the four are looked for below. The fourth is left to Notepad, the only other action
    // given a lock whose record is not checked above to be -1.
    EXPECT_EQ(CountOf(saved, "lock="), 4u) << saved;
    EXPECT_NE(saved.find("<keyBinding name=\"MoveUp\" key=\"119\" lock=\"0.5\" />"), std::string::npos);
    EXPECT_NE(saved.find("<keyBinding name=\"Slot-0\" key=\"49\" lock=\"0.2\" />"), std::string::npos);
    EXPECT_NE(saved.find("<keyBinding name=\"SpecialAttack\" key=\"322\" lock=\"0.5\" />"),
              std::string::npos);
}

// A user's file saved by an earlier build, of the defaults' version, has
// lock="0.1" on every sequence key. It still wins the tie and every setting
// in it counts (volumes, the chosen scheme, a key of the user's own); only
// those locks go, and saved again it is the same file without them.
TEST_F(CGameOptionsTest, AnEarlierBuildsUserFileKeepsItsSettingsButNotItsSequenceLocks)
{
    dir.Write("data/config.xml", Config(1, ""));
    // Read in binary so that line ends stay as they are, since the whole text is compared again
    // after saving.
    std::ifstream earlier(FixtureData::Path("config/earlier-build-user.xml"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(earlier)), std::istreambuf_iterator<char>());
    // Guards the fixture: without locks in it, the checks below would pass and prove nothing.
    ASSERT_EQ(CountOf(text, "lock=\"0.1\""), 25u);
    dir.Write("user/config.xml", text);
    Load();

    EXPECT_EQ(Options()->GetSoundVolume(), 0.5f);
    EXPECT_EQ(Options()->GetMusicVolume(), 0.25f);
    const CBindManager* own = CBindManager::GetActualBindManager(0);
    ASSERT_EQ(own, CBindManager::FindBindManager(0, L"Custom"));
    EXPECT_EQ(own->GetActionKey("AbiX-0"), 'u');
    for (int player = 0; player < 2; ++player)
        for (const ControlsScheme& scheme : Options()->GetSchemes(player))
        {
            // Records hold names such as $CTRL_SET_USER, while bind managers are found by the
            // translated text.
            const CBindManager* binds =
                CBindManager::FindBindManager(player, CLocalizator::GetSingleton()->Translate(scheme.name));
            ASSERT_NE(binds, nullptr) << scheme.name;
            for (const KeyBindingRecord& binding : scheme.bindings)
            {
                SCOPED_TRACE(scheme.name + " " + binding.name);
                EXPECT_EQ(binding.lock, -1.0f);
                // A recorded key need not have a slot, and one without is skipped.
                if (const System::Input::BindSlot* slot = binds->GetSlot(binding.key))
                {
                    EXPECT_EQ(slot->lock, 0.0f);
                }
            }
        }

    Save();
    std::string unlocked = text;
    // Builds the expected file by cutting each lock along with the space before it. The search
    // goes on from the same position, since the rest of the text has moved up to it.
    for (size_t at = unlocked.find(" lock=\"0.1\""); at != std::string::npos;
         at = unlocked.find(" lock=\"0.1\"", at))
        unlocked.erase(at, std::string(" lock=\"0.1\"").size());
    EXPECT_EQ(dir.Read("user/config.xml"), unlocked);
}

// Follows the three places a key change has to reach together: the scheme's record, the live bind
// manager and the list of the user's own bindings. It also checks that a real change removes the
// first-run marker.
TEST_F(CGameOptionsTest, KeyChangesUpdateRecordsBindingsAndTheMarker)
{
    dir.Write("data/config.xml",
              Config(1, "<controlsScheme player=\"0\" name=\"$CTRL_SET_USER\" flags=\"4\">\n"
                        "<keyBinding name=\"MoveUp\" key=\"119\" lock=\"0.5\">"
                        "<override platform=\"windows\" key=\"1\" /></keyBinding>\n"
                        "</controlsScheme>\n"
                        "<controlsScheme player=\"0\" name=\"Other\" />\n"
                        "<keyBinding name=\"Help\" controls=\"Custom\" key=\"306\" player=\"0\" />\n"));
    Load();
    // A key change in the file counts as the user's own: the first-run marker goes.
    EXPECT_FALSE(dir.Exists("user/first_game"));
    // Put back by hand, so that the next removal can be seen; the same is done again before the
    // scheme is changed.
    dir.Write("user/first_game", "");
    CBindManager* custom = CBindManager::FindBindManager(0, L"Custom");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetActionKey("Help"), 306);

    // Unbound: nothing changes.
    Options()->SetKeyBinding("MoveUp", "Custom", -1, 0, CBindManager::LEAVE_LOCK, false);
    EXPECT_TRUE(dir.Exists("user/first_game"));
    // The 1 comes from the windows override, which takes the place of the record's 119.
    EXPECT_EQ(custom->GetActionKey("MoveUp"), 1);

    Options()->SetKeyBinding("MoveUp", "Custom", 'i', 0, CBindManager::LEAVE_LOCK, false);
    Options()->SetKeyBinding("AbiX-3", "Custom", 'k', 0, CBindManager::LEAVE_LOCK, false);
    EXPECT_FALSE(dir.Exists("user/first_game"));
    EXPECT_EQ(custom->GetActionKey("MoveUp"), 'i');
    EXPECT_EQ(custom->GetActionKey("AbiX-3"), 'k');

    const std::vector<KeyBindingRecord>& bindings = Options()->GetSchemes(0)[0].bindings;
    // MoveUp was changed in place. Help and AbiX-3 were not in the scheme, so each was added at
    // the end, in the order the changes came.
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[0].name, "MoveUp");
    EXPECT_EQ(bindings[0].key, 'i');
    // A changed key keeps the action's lock; a sequence key gets none of its
    // own, so that its quick taps each count.
    EXPECT_EQ(bindings[0].lock, 0.5f);
    // The override has to go with the old key: if it stayed, its key 1 would be bound instead of
    // 'i' after the next load.
    EXPECT_TRUE(bindings[0].overrides.empty());
    EXPECT_EQ(bindings[0].controls, "Custom");
    EXPECT_EQ(bindings[1].name, "Help");
    EXPECT_EQ(bindings[2].name, "AbiX-3");
    EXPECT_EQ(bindings[2].lock, -1.0f);
    const std::vector<KeyBindingRecord>& user = Options()->GetUserBindings(0);
    // Help from the file, then MoveUp and AbiX-3. The call with key -1 has left no entry.
    ASSERT_EQ(user.size(), 3u);
    EXPECT_EQ(user[1].name, "MoveUp");
    EXPECT_EQ(user[1].key, 'i');

    dir.Write("user/first_game", "");
    Options()->SetControlsScheme(0, "Custom");
    EXPECT_EQ(CBindManager::GetActualBindManager(0), custom);
    EXPECT_EQ(Options()->GetControls(0), "Custom");
    EXPECT_FALSE(dir.Exists("user/first_game"));

    // The value replaces the flags of the user's own scheme, 4 before, and must leave the scheme
    // "Other" at 0.
    Options()->SetUserSchemeValue(0, 9);
    EXPECT_EQ(Options()->GetSchemes(0)[0].flags, 9);
    EXPECT_EQ(Options()->GetSchemes(0)[1].flags, 0);
}

// Letters come back in upper case, 97 as "A". Codes in the table's gaps, such as 256 and 317, and
// codes outside it, -1 and 600, must all give an empty name, so callers can pass any number.
TEST(CGameOptionsKeyNamesTest, NamesFromTheKeyNameTable)
{
    const std::pair<int, const char*> cases[] = {
        {97, "A"},    {122, "Z"},   {48, "0"},     {57, "9"},     {257, "LCtrl"}, {263, "RAlt"},
        {266, "["},   {273, "\\"},  {274, "~"},    {275, "="},    {276, "_"},     {277, "Space"},
        {280, "Tab"}, {286, "Del"}, {287, "Num+"}, {294, "Down"}, {295, "Num0"},  {304, "Num9"},
        {305, "F1"},  {316, "F12"}, {321, "LMB"},  {325, "XMB2"}, {256, ""},      {260, ""},
        {264, ""},    {317, ""},    {320, ""},     {326, ""},     {-1, ""},       {600, ""}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(CGameOptions::GetKeyName(code), name) << code;
}

TEST(CGameOptionsActionTextTest, ActionDescriptionsComeFromTheLocale)
{
    TempFolder dir;
    dir.Write("en.xml", "<root type=\"locale\">\n"
                        "<entry key=\"CTRL_MOVEUP_DESC\" value=\"Forward\" />\n"
                        "<entry key=\"CTRL_ABI-0_DESC\" value=\"Ability 1\" />\n"
                        "</root>\n");
    CLocalizator::GetSingleton()->LoadLocale(dir / "en.xml");
    EXPECT_EQ(CGameOptions::ActionNameToLocaleKey("MoveUp"), L"Forward");
    EXPECT_EQ(CGameOptions::ActionNameToLocaleKey("Abi-0"), L"Ability 1");
    EXPECT_EQ(CGameOptions::ActionNameToLocaleKey("Help"), L"???");
}
