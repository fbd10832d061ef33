// The shipped data (the repository's data/) as the game reads it. The engine
// starts as the game starts it (its start-up script included); then every
// file under data/ is found on disk and read by the program's own reader for
// its kind, chosen by one table of folders, extensions and root types, so a
// file added later is covered as soon as it lands. A file of a kind the table
// does not know fails, as does any warning or error printed while reading.
// Every console line the data holds must name a registered command that the
// trust level it runs at allows, and every locale key and every file the data
// names must exist.
#include "CGame.h"
#include "CLocalizator.h"
#include "GUI/CCutscenePlayer.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CActorTemplate.h"
#include "Logic/CDialogTree.h"
#include "Logic/CDropManager.h"
#include "Logic/CPlayerTemplate.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Map/CMapManager.h"
#include "Map/CRandomMapGenerator.h"
#include "Rendering/CCamera.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/PostProcessing/PostFXShader.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Utils/Hash.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "audio/CAudioManager.h"
#include "audio/CSoundPlayer.h"
#include "commands/CCommands.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/ProblemLines.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using System::Resource::CResourceManager;

// One kind of data file: the files below `folder` (a path prefix; a whole
// path for a file the game reads by name) with the extension, and for XML
// files with one of the root types ("" for a root without a type), and the
// reader the game reads them with. The first row that fits a file is its.
struct SDataKind
{
    const char* name;
    const char* folder;
    const char* extension;
    std::vector<std::string> rootTypes;
    std::function<bool(const std::string&)> read;
};

const std::vector<SDataKind>& Kinds()
{
    static const std::vector<SDataKind> kinds = {
        {"configuration",
         "data/config.xml",
         ".xml",
         {"config"},
         [](const std::string&) { return CGameOptions::GetSingleton()->Load(); }},
        {"camera",
         "data/camera.xml",
         ".xml",
         {"camera"},
         // Read as the camera is made, at the engine's start.
         [](const std::string&) { return CCamera::GetSingletonIfExists() != nullptr; }},
        {"role-playing rules",
         "data/rpg.xml",
         ".xml",
         {"rpg"},
         [](const std::string& path)
         {
             CRPGCalc::GetSingleton()->Load(path);
             return true;
         }},
        {"achievements",
         "data/achievements.xml",
         ".xml",
         {"achievements"},
         [](const std::string& path) { return CAchievementManager::GetSingleton()->Load(path); }},
        {"map generator",
         "data/generator.xml",
         ".xml",
         {"map-gen"},
         [](const std::string& path) { return CRandomMapGenerator::GetSingleton()->LoadPartSets(path); }},
        {"sound groups",
         "data/sounds/sounds-desc.xml",
         ".xml",
         {""},
         [](const std::string&)
         {
             // A sound player reads the groups as it is made.
             Audio::CSoundPlayer player;
             return !player.GetGroups().empty();
         }},
        {"animations",
         "data/physicals/all.anims",
         ".anims",
         {},
         // Read as the animation manager is made, at the engine's start: a
         // second reading would only find every name taken.
         [](const std::string&) { return CAnimationManager::GetSingleton() != nullptr; }},
        {"maps",
         "data/maps/",
         ".xml",
         {""},
         [](const std::string& path) { return Map::CMapManager::GetSingleton()->LoadMap(path, true, ""); }},
        {"templates",
         "data/",
         ".xml",
         {"enemy", "npc", "lair", "player", "bullet", "door", "hook", "wall", "obstacle", "item", "trap"},
         [](const std::string& path)
         { return CResourceManager::GetSingleton()->GetTemplate(path) != nullptr; }},
        {"drop lists",
         "data/items/",
         ".xml",
         {"droplist"},
         [](const std::string& path)
         {
             // The start-up script has read the drop list already; one list
             // is held at a time, so this reads it on its own.
             CDropManager::GetSingleton()->ClearItems();
             return CDropManager::GetSingleton()->LoadItems(path) != CDropManager::Failed;
         }},
        {"trigger effects",
         "data/player/",
         ".xml",
         {"trigger-effects"},
         [](const std::string& path)
         {
             auto* players = dynamic_cast<CActorTemplate*>(
                 CResourceManager::GetSingleton()->GetTemplate("data/player/player0.xml"));
             CTriggerEffects effects;
             effects.Load(path, players ? players->mDefaultAnimSet : nullptr);
             return true;
         }},
        {"ability trees",
         "data/abilities/trees/",
         ".xml",
         {""},
         [](const std::string& path)
         {
             CAbilityTree tree;
             CAbilityTree::Load(path, &tree);
             return !tree.mNodes.empty();
         }},
        {"abilities",
         "data/abilities/",
         ".xml",
         {"ability"},
         [](const std::string& path)
         { return CResourceManager::GetSingleton()->GetAbility(path) != nullptr; }},
        {"graphical effects",
         "data/effects/",
         ".xml",
         {"effects-system"},
         [](const std::string& path) { return CGraphicalEffects::GetSingleton()->Init(path); }},
        {"post-processing shaders",
         "data/effects/postfx/",
         ".sfx",
         {},
         [](const std::string& path)
         {
             pfx::PostFXShader shader;
             return shader.Load(path, "framebuffer");
         }},
        {"particles",
         "data/particles/",
         ".xml",
         {"particles"},
         [](const std::string& path) { return part::CParticleManager::GetSingleton()->LoadTemplates(path); }},
        {"particle renderer",
         "data/particles/",
         ".xml",
         {"particle-renderer"},
         [](const std::string& path)
         { return part::renderer::CSpriteRenderer::GetSingleton()->LoadConfig(path); }},
        {"locale",
         "data/locale/",
         ".xml",
         {"locale"},
         [](const std::string& path)
         {
             CLocalizator::GetSingleton()->LoadLocale(path);
             return true;
         }},
        {"quests",
         "data/plot/",
         ".xml",
         {"quest"},
         [](const std::string& path)
         {
             Quests::CQuest quest;
             return quest.LoadFromXml(path);
         }},
        {"dialogues",
         "data/dialogs/",
         ".xml",
         {"dialog"},
         [](const std::string& path)
         {
             CDialogTree dialog;
             return dialog.LoadFromXml(path);
         }},
        {"cutscenes",
         "data/cutscene/",
         ".xml",
         {"cutscene"},
         [](const std::string& path)
         {
             GUI::CCutscenePlayer* player = GUI::CCutscenePlayer::GetSingleton();
             const bool loaded = player->Load(path);
             player->Stop();
             return loaded;
         }},
        {"playlists",
         "data/music/",
         ".xml",
         {"playlist"},
         [](const std::string& path)
         {
             Audio::Playlist playlist;
             return Audio::CAudioManager::GetSingleton()->GetMusicPlayer()->LoadPlaylist(
                 playlist, StringToWString(path));
         }},
        {"music",
         "data/music/",
         ".wav",
         {},
         [](const std::string& path) { return CResourceManager::GetSingleton()->GetMusic(path) != nullptr; }},
        {"music",
         "data/music/",
         ".ogg",
         {},
         [](const std::string& path) { return CResourceManager::GetSingleton()->GetMusic(path) != nullptr; }},
        {"sounds",
         "data/",
         ".wav",
         {},
         [](const std::string& path) { return CResourceManager::GetSingleton()->GetSound(path) != nullptr; }},
        {"sounds",
         "data/",
         ".ogg",
         {},
         [](const std::string& path) { return CResourceManager::GetSingleton()->GetSound(path) != nullptr; }},
        {"images",
         "data/",
         ".png",
         {},
         [](const std::string& path) { return CResourceManager::GetSingleton()->GetImage(path) != nullptr; }},
        {"images",
         "data/",
         ".jpg",
         {},
         [](const std::string& path) { return CResourceManager::GetSingleton()->GetImage(path) != nullptr; }},
        {"atlases",
         "data/",
         ".atlas",
         {},
         [](const std::string& path)
         { return CResourceManager::GetSingleton()->GetImageAtlas(path) != nullptr; }},
        {"fonts",
         "data/",
         ".ttf",
         {},
         [](const std::string& path) { return CResourceManager::GetSingleton()->GetFont(path) != nullptr; }},
        {"console scripts",
         "data/console/",
         ".console",
         {},
         // Read line by line by the console test below.
         [](const std::string& path) { return fs::is_regular_file(path); }},
        {"licences", "data/", ".txt", {}, [](const std::string& path) { return fs::is_regular_file(path); }},
    };
    return kinds;
}

// A data file read as XML: its root is "root", or "map" for a map; null for
// any other file.
std::unique_ptr<XmlDocument> OpenXml(const std::string& path)
{
    const std::string text = ConsoleTest::ReadFile(path);
    for (const char* root : {"root", "map"})
    {
        std::unique_ptr<XmlDocument> document = XmlDocument::FromText(text, root, path);
        if (document && document->GetRoot())
            return document;
    }
    return nullptr;
}

// The root's "type", "?" for a file whose root is of no data file.
std::string RootType(const std::string& path)
{
    const std::unique_ptr<XmlDocument> document = OpenXml(path);
    return document ? document->GetString("type") : "?";
}

const SDataKind* KindOf(const std::string& path)
{
    const std::string extension = fs::path(path).extension().string();
    const std::string type = extension == ".xml" ? RootType(path) : std::string();
    for (const SDataKind& kind : Kinds())
    {
        if (!path.starts_with(kind.folder) || extension != kind.extension)
            continue;
        if (extension == ".xml" &&
            std::find(kind.rootTypes.begin(), kind.rootTypes.end(), type) == kind.rootTypes.end())
            continue;
        return &kind;
    }
    return nullptr;
}

// Every file under data/, by its path from the working directory, in a
// fixed order.
std::vector<std::string> DataFiles()
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("data"))
        if (entry.is_regular_file())
            files.push_back(entry.path().generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// A console line of the data, with where it is and the trust it runs at.
struct SConsoleLine
{
    std::string file;
    std::wstring line;
    ECommandTrust trust;
};

void AddLines(const std::string& file, const std::string& text, ECommandTrust trust,
              std::vector<SConsoleLine>& lines)
{
    std::vector<std::string> split;
    SplitByChar(text, '\n', split);
    for (const std::string& raw : split)
    {
        const std::wstring line = TrimWString(StringToWString(raw));
        if (!line.empty() && line[0] != L'#')
            lines.push_back({file, line, trust});
    }
}

// Walks every element below `node`: the console effects and quest actions.
void CollectXmlLines(const XmlDocument& document, xml_node* node, std::vector<SConsoleLine>& lines)
{
    for (xml_node* child = node->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (document.GetString("type", child) == "console")
            AddLines(document.GetFileName(), document.GetChildText("text", child), ECommandTrust::Data,
                     lines);
        if (std::string(child->name()) == "action" && document.GetString("type") == "quest")
            AddLines(document.GetFileName(), document.GetString("", child), ECommandTrust::Data, lines);
        CollectXmlLines(document, child, lines);
    }
}

std::vector<SConsoleLine> ConsoleLines()
{
    std::vector<SConsoleLine> lines;
    for (const std::string& path : DataFiles())
    {
        const std::string extension = fs::path(path).extension().string();
        // Scripts run as the user's own lines: start-up, the script keys, the
        // menus' new games.
        if (extension == ".console")
            AddLines(path, ConsoleTest::ReadFile(path), ECommandTrust::Full, lines);
        else if (extension == ".xml")
        {
            if (const std::unique_ptr<XmlDocument> document = OpenXml(path))
                CollectXmlLines(*document, document->GetRoot(), lines);
        }
    }
    return lines;
}

// Every text the data holds: attribute values, element texts and console
// tokens, with the file it is in.
void CollectTexts(const std::string& file, xml_node* node,
                  std::vector<std::pair<std::string, std::string>>& texts)
{
    for (xml_attribute* attribute = node->first_attribute(); attribute;
         attribute = attribute->next_attribute())
        texts.emplace_back(file, attribute->value());
    for (xml_node* child = node->first_node(); child; child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
            texts.emplace_back(file, child->value());
        else if (child->type() == rapidxml::node_element)
            CollectTexts(file, child, texts);
    }
}

// A key sequence a player can hold: its ability, the tree and node it is
// learnt from, and whether it shares its trigger (only one of those that do
// is active at a time).
struct SHeldSequence
{
    std::string trigger;
    const CAbility* ability;
    std::string where;
    bool shared;
};

// Every pair of sequences of which the first begins the second: typed, the
// first is found before the second can be finished. The same ability in two
// trees, or abilities that share one trigger, never clash.
std::vector<std::string> PrefixClashes(const std::vector<SHeldSequence>& sequences)
{
    std::vector<std::string> clashes;
    for (const SHeldSequence& first : sequences)
        for (const SHeldSequence& second : sequences)
        {
            if (&first == &second || first.ability == second.ability ||
                second.trigger.compare(0, first.trigger.size(), first.trigger) != 0)
                continue;
            if (first.trigger == second.trigger && (first.shared && second.shared))
                continue;
            // An equal pair is reported once.
            if (first.trigger == second.trigger && second.where < first.where)
                continue;
            clashes.push_back("\"" + first.trigger + "\" (" + first.where + ") begins \"" + second.trigger +
                              "\" (" + second.where + ")");
        }
    return clashes;
}

// The key sequences of every ability of the player template's trees.
std::vector<SHeldSequence> HeldSequences(const CPlayerTemplate& player)
{
    std::vector<SHeldSequence> sequences;
    for (size_t t = 0; t < player.mAbilityTrees.size(); ++t)
        for (const SAbilityTreeNode& node : player.mAbilityTrees[t]->mNodes)
            if (node.ability && !node.ability->mTrigger.empty())
                sequences.push_back({node.ability->mTrigger, node.ability.Get(),
                                     player.mAbilityTreeCodes[t] + " " + node.code, node.sharedTrigger});
    return sequences;
}

class ShippedDataTest : public testing::Test
{
protected:
    ShippedDataTest()
    {
        FixtureData::InstallShippedGame();
        ConsoleTest::PrepareOptions(ConsoleTest::UserFolder().string());
        RecordedDiagnostics start;
        // The engine as the game starts it, its start-up script included.
        CGame::Init(nullptr);
        mStartLines = ProblemLines(start.Text());
        // The packed archive is optional (loose files are what ships): its
        // absence is no fault of the data.
        mStartLines.erase(std::remove(mStartLines.begin(), mStartLines.end(),
                                      "WARNING: VFS file data.vfs not found. Continuing happily..."),
                          mStartLines.end());
    }

    std::vector<std::string> mStartLines;
};
} // namespace

TEST_F(ShippedDataTest, EveryFileLoadsCleanThroughTheReaderOfItsKind)
{
    EXPECT_TRUE(mStartLines.empty()) << "the engine's start printed:\n"
                                     << testing::PrintToString(mStartLines);
    std::set<std::string> kindsSeen;
    for (const std::string& path : DataFiles())
    {
        SCOPED_TRACE(path);
        const SDataKind* kind = KindOf(path);
        if (!kind)
        {
            ADD_FAILURE() << path << " is of no kind the game reads";
            continue;
        }
        kindsSeen.insert(kind->name);
        RecordedDiagnostics diagnostics;
        EXPECT_TRUE(kind->read(path)) << "the " << kind->name << " reader failed on " << path;
        const std::vector<std::string> problems = ProblemLines(diagnostics.Text());
        EXPECT_TRUE(problems.empty()) << path << " (" << kind->name << ") printed:\n"
                                      << testing::PrintToString(problems);
    }
    // The table reaches every kind of the shipped game.
    for (const char* kind : {"configuration", "maps", "templates", "abilities", "ability trees",
                             "trigger effects", "graphical effects", "particles", "animations", "locale",
                             "quests", "dialogues", "cutscenes", "playlists", "map generator"})
        EXPECT_TRUE(kindsSeen.count(kind)) << kind;
}

TEST_F(ShippedDataTest, EveryConsoleLineNamesACommandAllowedWhereItRuns)
{
    const CCommands* commands = CCommands::GetSingleton();
    const std::vector<SConsoleLine> lines = ConsoleLines();
    EXPECT_FALSE(lines.empty());
    for (const SConsoleLine& line : lines)
    {
        const std::vector<std::wstring> tokens = CCommands::Tokenize(line.line);
        ASSERT_FALSE(tokens.empty());
        const std::string where = line.file + ": " + WStringToUtf8(line.line);
        if (tokens.size() == 1 && (tokens[0] == L"[" || tokens[0] == L"]"))
            continue;
        EXPECT_NE(commands->FindCommand(tokens[0]), nullptr) << where;
        EXPECT_TRUE(commands->GetTrustPolicy().Allows(line.trust, tokens, commands->FindCommand(tokens[0])))
            << where;
        // The scripts and maps a line names are there.
        if (tokens[0] == L"exec" && tokens.size() > 1)
        {
            EXPECT_TRUE(fs::is_regular_file("data/console/" + WStringToUtf8(tokens[1]) + ".console"))
                << where;
        }
        if ((tokens[0] == L"load-map" || tokens[0] == L"preload-map") && tokens.size() > 1)
        {
            const std::string map = WStringToUtf8(tokens[1]);
            EXPECT_TRUE(fs::is_regular_file(map.find('/') == std::string::npos ? "data/maps/" + map : map))
                << where;
        }
    }
}

TEST_F(ShippedDataTest, EveryLocaleKeyAndFileTheDataNamesExists)
{
    // The game's locale (the configured language's files) is read at start.
    const CLocale* locale = CLocalizator::GetSingleton()->GetLocale();
    ASSERT_NE(locale, nullptr);

    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string& path : DataFiles())
        if (fs::path(path).extension() == ".xml")
        {
            if (const std::unique_ptr<XmlDocument> document = OpenXml(path))
                CollectTexts(path, document->GetRoot(), texts);
        }
    for (const SConsoleLine& line : ConsoleLines())
        for (const std::wstring& token : CCommands::Tokenize(line.line))
            texts.emplace_back(line.file, WStringToUtf8(token));

    // A locale key is "$" and upper case words; "$X", "$Y" and "$THIS" are
    // the variables of console effects.
    const std::regex key("^\\s*\\$([A-Z][A-Z0-9_\\-]*)\\s*$");
    const std::regex file("data/[A-Za-z0-9_./\\-]+\\.[A-Za-z0-9]+");
    const std::set<std::string> variables = {"X", "Y", "THIS"};
    int keys = 0;
    int files = 0;
    for (const auto& [where, text] : texts)
    {
        std::smatch match;
        if (std::regex_match(text, match, key) && !variables.count(match[1].str()))
        {
            ++keys;
            EXPECT_TRUE(locale->mEntries.count(SuperFastHash64(match[1].str())))
                << where << " names the locale key " << match[1].str() << ", which no locale file defines";
        }
        // Locale texts are prose for the player, whose examples name no file.
        if (where.starts_with("data/locale/"))
            continue;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), file); it != std::sregex_iterator();
             ++it)
        {
            ++files;
            EXPECT_TRUE(fs::is_regular_file(it->str()))
                << where << " names " << it->str() << ", which is missing";
        }
    }
    EXPECT_GT(keys, 0);
    EXPECT_GT(files, 0);
}

TEST(ShippedDataSequences, ASequenceThatBeginsAnotherOfThePlayersIsAClash)
{
    CAbility bolt;
    CAbility chain;
    CAbility mend;
    CAbility other;
    const std::vector<SHeldSequence> clashing = {{"ab", &bolt, "fire bolt", false},
                                                 {"abb", &chain, "electricity chain", false},
                                                 {"ba", &mend, "support mend", false},
                                                 {"ba", &other, "special other", false}};
    EXPECT_EQ(PrefixClashes(clashing),
              (std::vector<std::string>{"\"ab\" (fire bolt) begins \"abb\" (electricity chain)",
                                        "\"ba\" (special other) begins \"ba\" (support mend)"}));
    // One ability in two trees, two that share a trigger, and sequences that
    // part before either ends.
    const std::vector<SHeldSequence> apart = {{"aa", &bolt, "electricity slash", false},
                                              {"aa", &bolt, "special slash", false},
                                              {"ba", &mend, "fire one", true},
                                              {"ba", &other, "fire two", true},
                                              {"cab", &chain, "fire homing", false}};
    EXPECT_TRUE(PrefixClashes(apart).empty());
}

TEST_F(ShippedDataTest, NoKeySequenceOfAPlayersTreesBeginsAnotherOfTheSamePlayer)
{
    int players = 0;
    for (const std::string& path : DataFiles())
    {
        if (fs::path(path).extension() != ".xml" || RootType(path) != "player")
            continue;
        SCOPED_TRACE(path);
        const auto* player =
            dynamic_cast<const CPlayerTemplate*>(CResourceManager::GetSingleton()->GetTemplate(path));
        ASSERT_NE(player, nullptr);
        ++players;
        const std::vector<SHeldSequence> sequences = HeldSequences(*player);
        EXPECT_GT(sequences.size(), 1u);
        EXPECT_EQ(PrefixClashes(sequences), std::vector<std::string>());
    }
    EXPECT_GT(players, 0);
}

TEST_F(ShippedDataTest, NoAchievementShowsABareLocaleKey)
{
    const CLocale* locale = CLocalizator::GetSingleton()->GetLocale();
    ASSERT_NE(locale, nullptr);
    // The engine's start read the shipped list: the user has none yet.
    const CAchievementManager* achievements = CAchievementManager::GetSingleton();
    ASSERT_FALSE(achievements->GetAchievements().empty());
    for (const SAchievement& achievement : achievements->GetAchievements())
        for (const std::string& text : {achievement.name, achievement.desc})
        {
            // A key without its "$" is shown as it is written.
            EXPECT_FALSE(locale->mEntries.count(SuperFastHash64(text)))
                << "the achievement text " << text << " is a locale key without its \"$\"";
        }
}
