/*
 * Turns an XML configuration into live settings and back: loading passes values on to the window,
 * audio, localisation and input objects, saving rebuilds the whole file from the fields. The
 * language has to be loaded before the controls schemes, because a scheme's bind manager is
 * created and found by its translated name. Each scheme lives twice, as a record in mSchemes,
 * which is what gets saved, and as a CBindManager, which holds the live key bindings. Code that
 * changes one usually has to change the other. The destructor saves too, so values changed through
 * the plain setters reach the file without an explicit Save.
 */
#include "CGameOptions.h"

#include "CGame.h"
#include "CLocalizator.h"
#include "GUI/ControlsFont.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Rendering/CCamera.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/Diagnostics.h"
#include "Utils/FolderWalk.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "Utils/XmlEscape.h"
#include "audio/CAudioManager.h"
#include "input/BindButtonGroup.h"
#include "input/CBindManager.h"
#include "input/CInputHandler.h"
#include "input/InputActions.h"
#include "input/KeyNames.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// The cast menu's circle of buttons, in pixels.
constexpr float kCastMenuRadius = 80.0f;
constexpr float kCastMenuButtonSize = 60.0f;
const std::string kDefaultConfig = "data/config.xml";
const std::string kLocaleFolder = "data/locale/";
const std::string kDefaultAchievements = "data/achievements.xml";
const std::string kQuestFolder = "data/plot/achievements";
const char* const kLoad = "CGameOptions::Load";

using System::Input::CBindManager;

// A file that cannot be read counts as version 0, so it loses to a file with a positive version.
int ReadConfigVersion(const std::string& file)
{
    if (!FileExistsForReading(file))
        return 0;
    XmlDocument doc(file, "root");
    return doc.GetInt("version", nullptr, 0);
}

// A language is a folder directly under the locale folder, never a path.
bool IsPlainFolderName(const std::string& name)
{
    // "." and ".." hold no separator but would still lead to the locale folder itself or its
    // parent, so they are refused by name.
    if (name.empty() || name == "." || name == "..")
        return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // fall below 0x20 and get every non-ASCII folder name refused.
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

// A sequence key has no lock of its own, so that two quick taps are two
// presses. A key it shares with another action keeps the lock that action
// was given (a special attack's); a key of sequence actions alone has none.
float SequenceKeyLock(const CBindManager& binds, const std::string& action, int key)
{
    // SetKeyBinding works this out before it binds the key, so the list shows what the key did
    // until now. If it also carries a non-sequence action, the result is LEAVE_LOCK; if it carries
    // nothing or only sequence actions, it is 0.
    for (const std::string& other : binds.GetActionsOfKey(key))
        if (other != action && !IsSequenceAction(other))
            return CBindManager::LEAVE_LOCK;
    return 0.0f;
}

float ClampVolume(float volume)
{
    // Written as a negated comparison so that NaN, which fails every comparison, ends up as 0 as
    // well. -0.5 gives 0, 1.7 gives 1, and 0.4 is kept.
    if (!(volume >= 0.0f))
        return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

// Writes numbers the way the standard stream does in the classic locale.
class ConfigWriter
{
public:
    // A global locale could otherwise write 0.5 as "0,5" or 1920 as "1.920", which would not read
    // back as the same number.
    ConfigWriter() { mStream.imbue(std::locale::classic()); }
    // Leaves the tag open so that Attr calls can follow; the caller must finish it with Line,
    // using ">" or " />".
    ConfigWriter& Open(const char* indent, const char* element)
    {
        mStream << indent << '<' << element;
        return *this;
    }
    // Only a std::string argument gets here. A string literal would match the template overload
    // better and be written without escaping, which is why ConfigText wraps "config" in a
    // std::string.
    ConfigWriter& Attr(const char* name, const std::string& value)
    {
        mStream << ' ' << name << "=\"" << EscapeXmlAttribute(value) << '"';
        return *this;
    }
    // For numbers, which need no escaping. Floats come out with the stream's default six
    // significant digits, so 0.1f is written as 0.1.
    template <typename T>
    ConfigWriter& Attr(const char* name, T value)
    {
        mStream << ' ' << name << "=\"" << value << '"';
        return *this;
    }
    // Writes the text as it stands, without escaping, since it is used for markup.
    ConfigWriter& Line(const std::string& text)
    {
        mStream << text << '\n';
        return *this;
    }
    std::string Text() const { return mStream.str(); }

private:
    std::ostringstream mStream;
};
} // namespace

// "user" is relative to the working directory and holds until SetUserFolder replaces it. Load and
// Save create the folder again because the path may have changed since.
CGameOptions::CGameOptions() : mUserFolder("user")
{
    Diagnostics::Line("CGameOptions::CGameOptions()");
    // Nothing may assume the user folder exists.
    std::error_code ec;
    fs::create_directories(mUserFolder, ec);
    CInputHandler::GetSingleton();
}

// Save asks CBindManager for the scheme indices, so the bind managers must still be usable when
// this object is destroyed.
CGameOptions::~CGameOptions()
{
    Diagnostics::Line("CGameOptions::~CGameOptions()");
    Save();
}

// With default 8 and user 7 the default file is chosen; with 7 and 7 the user's; with no user file
// (0) and 7 the default. The versions are held in 64 bits so that adding two large ints cannot
// overflow.
std::string CGameOptions::ChooseConfigFile(const std::string& defaultFile, const std::string& userFile)
{
    const int64_t defaultVersion = ReadConfigVersion(defaultFile);
    const int64_t userVersion = ReadConfigVersion(userFile);
    if (defaultVersion + userVersion == 0)
        return std::string();
    return userVersion < defaultVersion ? defaultFile : userFile;
}

// Meant to run once: schemes are appended to mSchemes, so a second call would add them all again.
// When it returns false no setting has been changed, though on a first run the marker file may
// already have been created.
bool CGameOptions::Load()
{
    const std::string userConfig = mUserFolder + "/config.xml";
    // What makes a run the first is the lack of a readable user config, not the marker. This is
    // tested once, up front, and decides further down where the video size comes from.
    const bool firstRun = !FileExistsForReading(userConfig);
    if (firstRun)
    {
        std::error_code ec;
        fs::create_directories(mUserFolder, ec);
        // Opening the stream is enough to create the empty marker. It stays until the player picks
        // a scheme or changes a key, see RemoveFirstGameMarker. Failing to create it only gives a
        // warning.
        std::ofstream marker(mUserFolder + "/first_game", std::ios::out | std::ios::binary | std::ios::trunc);
        if (!marker)
            Diagnostics::Printf("warning: CGameOptions::Load: cannot create %s/first_game\n",
                                mUserFolder.c_str());
    }

    const std::string chosen = ChooseConfigFile(kDefaultConfig, userConfig);
    if (chosen.empty())
    {
        Diagnostics::Line("Cannot open config file");
        return false;
    }
    XmlDocument doc(chosen, "root");

    mLang = doc.GetChildString("locale", "lang");
    // Only a name that is present but unusable is worth a warning; an empty one quietly becomes
    // the default language. The check matters because mLang is appended to the locale folder's
    // path and that tree is then walked.
    if (!mLang.empty() && !IsPlainFolderName(mLang))
        Diagnostics::Printf(
            "warning: CGameOptions::Load: language \"%s\" is not a folder name, using \"%s\"\n",
            mLang.c_str(), DEFAULT_LANGUAGE);
    if (!IsPlainFolderName(mLang))
        mLang = DEFAULT_LANGUAGE;
    LoadLanguage();
    LoadAchievements();

    CInputHandler::GetSingleton();

    // When the default file won, its higher version is taken over here and saved into the user's
    // file, so the next start sees a tie and the user's settings win again.
    mVersion = static_cast<uint32_t>(doc.GetInt("version", nullptr, 0));

    mWidth = static_cast<uint32_t>(doc.GetChildInt("video", "width", 0));
    mHeight = static_cast<uint32_t>(doc.GetChildInt("video", "height", 0));
    mBpp = static_cast<uint32_t>(doc.GetChildInt("video", "bpp", 0));
    // On a first run the configured size and full-screen setting are ignored. AskFullscreen leaves
    // both arguments alone and answers no, so the result is 800 by 600 in a window. The colour
    // depth still comes from the file.
    if (firstRun)
    {
        uint32_t width = 800;
        uint32_t height = 600;
        mFullscreen = AskFullscreen(width, height);
        mWidth = width;
        mHeight = height;
    }
    else
        mFullscreen = doc.GetChildInt("video", "fs", 0) != 0;

    mVsync = doc.GetChildInt("video", "vsync", 0) != 0;
    CGame* game = CGame::GetSingleton();
    // The window may not have been created yet; mVsync keeps the value either way.
    if (game->mWindow)
        game->mWindow->setVerticalSyncEnabled(mVsync);

    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
    mSoundVolume = ClampVolume(doc.GetChildFloat("audio", "sound", 1.0f));
    audio->SetSoundVolume(mSoundVolume);
    mMusicVolume = ClampVolume(doc.GetChildFloat("audio", "music", 1.0f));
    audio->SetMusicVolume(mMusicVolume);
    mStereo = doc.GetChildInt("audio", "stereo", 1) != 0;

    // Comes after LoadLanguage because scheme names such as "$CTRL_SET_USER" are translated while
    // the schemes are built.
    LoadSchemes(doc);
    return true;
}

// Loads the loose files directly under the locale folder first, then the whole tree of the chosen
// language. A later entry replaces an earlier one with the same key, so the language's own text
// wins over the shared text. Subfolders are skipped in the first pass, or the other languages
// would be loaded as well.
void CGameOptions::LoadLanguage()
{
    CLocalizator* localizator = CLocalizator::GetSingleton();
    std::vector<FolderEntry> entries;
    if (ListFolder(kLocaleFolder, entries, kLoad))
        for (const FolderEntry& entry : entries)
            if (entry.name != ".svn" && !entry.folder)
                localizator->LoadLocale(kLocaleFolder + entry.name);
    WalkFolderTree(
        kLocaleFolder + mLang, [localizator](const std::string& file) { localizator->LoadLocale(file); },
        kLoad);
}

void CGameOptions::LoadAchievements()
{
    // The user's copy, unless it cannot be read: a broken copy must not cost
    // the list itself.
    const std::string userAchievements = mUserFolder + "/achievements.xml";
    CAchievementManager* achievements = CAchievementManager::GetSingleton();
    // Load is tried on the user's copy only if it can be read; if either step fails, the default
    // list is loaded instead.
    if (!FileExistsForReading(userAchievements) || !achievements->Load(userAchievements))
        achievements->Load(kDefaultAchievements);
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    WalkFolderTree(
        kQuestFolder, [quests](const std::string& file) { quests->LoadQuest(file); }, kLoad);
}

void CGameOptions::LoadSchemes(const XmlDocument& doc)
{
    CLocalizator* localizator = CLocalizator::GetSingleton();
    for (xml_node* node = doc.GetChild("controlsScheme"); node; node = node->next_sibling("controlsScheme"))
    {
        const std::string menuDesc = doc.GetString("menuDesc", node);
        const std::string desc = doc.GetString("desc", node);
        const std::string name = doc.GetString("name", node);
        const int flags = doc.GetInt("flags", node, 0);
        const int player = doc.GetInt("player", node, 0);
        if (!IsPlayer(player))
        {
            Diagnostics::Printf("warning: CGameOptions::Load: controls scheme %s of player %d ignored\n",
                                name.c_str(), player);
            continue;
        }
        const int scheme = AddControlsScheme(name, player, desc, menuDesc, flags);
        // The translated name in UTF-8 is how a scheme is identified from here on: SetKeyBinding
        // converts it back to find the bind manager.
        const std::string controls = WStringToUtf8(localizator->Translate(name));
        for (xml_node* binding = doc.GetChild("keyBinding", node); binding;
             binding = binding->next_sibling("keyBinding"))
        {
            const int key = doc.GetInt("key", binding, 0);
            // The record keeps the plain key and its overrides, while the bind manager gets the
            // key for this platform. With key 10 and a "windows" override of 20, 20 is bound but
            // 10 and the override are saved. If several overrides name "windows", the last one
            // counts.
            int effectiveKey = key;
            std::vector<KeyOverride> overrides;
            for (xml_node* over = doc.GetChild("override", binding); over;
                 over = over->next_sibling("override"))
            {
                overrides.push_back({doc.GetString("platform", over), doc.GetInt("key", over, 0)});
                if (overrides.back().platform == "windows")
                    effectiveKey = overrides.back().key;
            }
            const std::string action = doc.GetString("name", binding);
            // Both calls are needed: this one fills the record that is saved, the next one the
            // live bind manager. A missing lock is recorded as -1, which AppendSchemeText leaves
            // out of the file again.
            AddKeyBinding(player, action, scheme, key, doc.GetFloat("lock", binding, -1.0f), overrides);
            // With bindOnly set, a key from the configuration's scheme is not taken for a change
            // by the user and the first-run marker stays.
            SetKeyBinding(action, controls, effectiveKey, player, doc.GetFloat("lock", binding, -2.0f), true);
        }
    }

    // Makes sure each player has at least one scheme. The flag keeps the message to one line even
    // when both players lack schemes.
    bool warned = false;
    for (int player = 0; player < PLAYER_COUNT; ++player)
    {
        if (!mSchemes[player].empty())
            continue;
        if (!warned)
            Diagnostics::Line("WARNING: no control schemes found! Please update data/config.xml!");
        warned = true;
        AddControlsScheme("$CTRL_SET_USER", player, "$CTRL_SET_USER_DESC", "$CTRL_SET_USER_MENU_DESC", 0);
        AddControlsScheme("$ERR", player, "$ERR_NO_CTRL_SCHEMES", "$ERR_NO_CTRL_SCHEMES",
                          ControlsScheme::Listed);
    }

    // Selects the scheme by the index that SavedControlsIndex wrote. mControls is not filled in
    // here.
    for (xml_node* node = doc.GetChild("controls"); node; node = node->next_sibling("controls"))
        CBindManager::SetActualBindManager(static_cast<unsigned>(doc.GetInt("controls", node, 0)),
                                           doc.GetInt("player", node, 0));

    // Bindings outside any scheme count as the user's changes: they are recorded, merged into the
    // scheme's record and remove the first-run marker. ConfigText writes no such elements, so
    // after the next save the changed key stands inside its scheme.
    for (xml_node* node = doc.GetChild("keyBinding"); node; node = node->next_sibling("keyBinding"))
        SetKeyBinding(doc.GetString("name", node), doc.GetString("controls", node),
                      doc.GetInt("key", node, 0), doc.GetInt("player", node, 0),
                      doc.GetFloat("lock", node, -2.0f), false);
}

bool CGameOptions::AskFullscreen(uint32_t& width, uint32_t& height)
{
    return false;
}

// Without a window the stored size stays as it is, but the players and the camera are still
// refreshed.
void CGameOptions::UpdateResolution()
{
    CGame* game = CGame::GetSingleton();
    if (game->mWindow)
        SetVideoSize(game->mWindow->getSize().x, game->mWindow->getSize().y);
    CPlayerManager::GetSingleton()->GatherPlayers();
    CCamera* camera = CCamera::GetSingleton();
    camera->EvaluateZoom();
    camera->Update(0.0f);
}

// Returns the scheme's position in the player's record list, which is what AddKeyBinding expects,
// or -1 for an unknown player, which AddKeyBinding ignores. It is not a bind manager index. The
// record keeps the untranslated "$" names, so the saved file does not depend on the language.
int CGameOptions::AddControlsScheme(const std::string& name, int player, const std::string& desc,
                                    const std::string& menuDesc, int flags)
{
    if (!IsPlayer(player))
        return -1;
    const int position = static_cast<int>(mSchemes[player].size());
    mSchemes[player].push_back({player, name, desc, menuDesc, flags, {}});

    CLocalizator* localizator = CLocalizator::GetSingleton();
    // The translated name becomes the bind manager's identity, so the same locale has to be in
    // force when it is looked up later.
    CBindManager* bindManager = CBindManager::CreateBindManager(player, localizator->Translate(name));
    bindManager->SetDescription(localizator->Translate(desc));
    bindManager->SetMenuText(localizator->Translate(menuDesc));
    bindManager->SetMouseLook((flags & ControlsScheme::MouseLook) != 0);
    bindManager->SetListed((flags & ControlsScheme::Listed) != 0);
    bindManager->SetAbsolute((flags & ControlsScheme::AbsoluteMovement) != 0);
    if (flags & ControlsScheme::AbsoluteMovement)
        bindManager->AddActionGroup({"MoveUpAbs", "MoveDownAbs", "MoveLeftAbs", "MoveRightAbs"}, 0.05f);
    if (flags & ControlsScheme::MouseCast)
        BuildCastMenu(bindManager);
    return position;
}

void CGameOptions::BuildCastMenu(System::Input::CBindManager* bindManager)
{
    auto menu = std::make_unique<BindButtonGroup>();
    menu->AddButton({L"Q", L"W", L"E", L"R"}, kCastMenuRadius);
    menu->mAbsSize = sf::Vector2f(kCastMenuButtonSize, kCastMenuButtonSize);
    menu->SetImages("data/GUI/btn-hover.png", "data/GUI/btn-up.png");
    menu->SetTextSize(GUI::kControlsFont, static_cast<float>(GUI::kControlsFontSize));
    menu->UpdateKeys(sf::Color::White);
    // Ownership passes to the bind manager, so the menu is fully set up first and must not be
    // touched afterwards.
    bindManager->SetCastMenu(std::move(menu));
}

// Adds to the scheme's record only; nothing is bound until SetKeyBinding is called. A second call
// for the same action adds a second record. The record's controls name stays empty because the
// scheme holding it already tells where it belongs.
void CGameOptions::AddKeyBinding(int player, const std::string& name, int scheme, int key, float lock,
                                 const std::vector<KeyOverride>& overrides)
{
    if (!IsPlayer(player) || scheme < 0 || static_cast<size_t>(scheme) >= mSchemes[player].size())
        return;
    // Dropped here, a sequence key's lock is not written back either: the
    // next save leaves an earlier build's file without it.
    const float recorded = IsSequenceAction(name) ? KeyBindingRecord().lock : lock;
    mSchemes[player][static_cast<size_t>(scheme)].bindings.push_back({"", name, key, recorded, overrides});
}

// With bindOnly only the live bind manager changes. Without it the user's binding list and the
// scheme's record change too, so the key survives a save. The lock given here reaches only the
// bind manager, and a sequence action ignores it. A key of -1 changes nothing.
void CGameOptions::SetKeyBinding(const std::string& name, const std::string& controls, int key, int player,
                                 float lock, bool bindOnly)
{
    if (key == -1 || !IsPlayer(player))
        return;
    if (!bindOnly)
    {
        // Holds one record for each pair of scheme and action: moving an action to key 20 and then
        // to 30 leaves a single record with 30.
        std::vector<KeyBindingRecord>& user = mUserBindings[player];
        auto record =
            std::find_if(user.begin(), user.end(),
                         [&](const KeyBindingRecord& r) { return r.controls == controls && r.name == name; });
        if (record == user.end())
        {
            user.push_back({});
            // push_back may move the vector's storage, so the iterator from the search is taken
            // anew.
            record = user.end() - 1;
            record->controls = controls;
            record->name = name;
        }
        record->key = key;

        CLocalizator* localizator = CLocalizator::GetSingleton();
        // Searched from the back, so if two schemes share a display name the one added last is
        // changed, and only that one.
        for (auto scheme = mSchemes[player].rbegin(); scheme != mSchemes[player].rend(); ++scheme)
        {
            if (WStringToUtf8(localizator->Translate(scheme->name)) != controls)
                continue;
            auto binding = std::find_if(scheme->bindings.begin(), scheme->bindings.end(),
                                        [&](const KeyBindingRecord& r) { return r.name == name; });
            // The new key keeps the lock the scheme gave the action, if any;
            // no action gets one of its own (a sequence key none at all).
            const float keptLock = binding != scheme->bindings.end() ? binding->lock : -1.0f;
            // The overrides are dropped on purpose: a "windows" override of 20 left in place would
            // beat the newly chosen key at the next Load.
            const KeyBindingRecord changed{controls, name, key, keptLock, {}};
            if (binding != scheme->bindings.end())
                *binding = changed;
            else
                scheme->bindings.push_back(changed);
            break;
        }
        RemoveFirstGameMarker();
    }
    // If no bind manager has this name, the records changed above still stand.
    if (CBindManager* bindManager = CBindManager::FindBindManager(player, StringToWString(controls)))
        bindManager->SetBinding(name, key,
                                IsSequenceAction(name) ? SequenceKeyLock(*bindManager, name, key) : lock);
}

// Switches the live scheme as well as recording the choice, whereas SetControls only records the
// name.
void CGameOptions::SetControlsScheme(int player, const std::string& controls)
{
    if (!IsPlayer(player))
        return;
    mControls[player] = controls;
    CBindManager::SetActualBindManagerByName(StringToWString(controls), player);
    RemoveFirstGameMarker();
}

void CGameOptions::SetControls(int player, const std::string& controls)
{
    if (IsPlayer(player))
        mControls[player] = controls;
}

// Changes the record that will be saved, not the bind manager. The name is compared untranslated,
// and the scheme added last is the one found.
void CGameOptions::SetUserSchemeValue(int player, int flags)
{
    if (!IsPlayer(player))
        return;
    for (auto scheme = mSchemes[player].rbegin(); scheme != mSchemes[player].rend(); ++scheme)
    {
        if (scheme->name == "$CTRL_SET_USER")
        {
            scheme->flags = flags;
            return;
        }
    }
}

void CGameOptions::RemoveFirstGameMarker()
{
    std::error_code ec;
    // Removing a file that is already gone is not an error, so this can be called on every change.
    fs::remove(mUserFolder + "/first_game", ec);
}

std::string CGameOptions::GetKeyName(int key)
{
    // The loop has no other end than the row with code -1, so KEY_NAMES must finish with one. Its
    // name is the answer for keys not in the table.
    for (const KeyName* row = KEY_NAMES;; ++row)
        if (row->code == key || row->code == -1)
            return row->name;
}

std::wstring CGameOptions::ActionNameToLocaleKey(const std::string& action)
{
    return CLocalizator::GetSingleton()->GetText("CTRL_" + StringToUpper(action) + "_DESC");
}

// Changes only the value that is saved; the audio manager is not told.
void CGameOptions::SetSoundVolume(float volume)
{
    mSoundVolume = ClampVolume(volume);
}

void CGameOptions::SetMusicVolume(float volume)
{
    mMusicVolume = ClampVolume(volume);
}

const std::string& CGameOptions::GetControls(int player) const
{
    // Unlike the setters, the getters do not tolerate other players: the number indexes the array
    // directly and there is no neutral value to return by reference.
    HV_ASSERT(IsPlayer(player));
    return mControls[player];
}

const std::vector<ControlsScheme>& CGameOptions::GetSchemes(int player) const
{
    HV_ASSERT(IsPlayer(player));
    return mSchemes[player];
}

const std::vector<KeyBindingRecord>& CGameOptions::GetUserBindings(int player) const
{
    HV_ASSERT(IsPlayer(player));
    return mUserBindings[player];
}

uint32_t CGameOptions::SavedControlsIndex(int player) const
{
    // A chosen scheme that no bind manager carries saves the one in use, so the
    // file always names a scheme that exists.
    int index = CBindManager::IndexOfBindManager(player, mControls[player]);
    if (index < 0)
        index = CBindManager::GetActualBindManagerIndex(player);
    // With no bind manager in use either, 0 is written, since the file holds an unsigned index.
    return index < 0 ? 0u : static_cast<uint32_t>(index);
}

void CGameOptions::AppendSchemeText(std::string& text, const ControlsScheme& scheme) const
{
    ConfigWriter out;
    out.Open("\t", "controlsScheme")
        .Attr("player", scheme.player)
        .Attr("name", scheme.name)
        .Attr("desc", scheme.desc)
        .Attr("menuDesc", scheme.menuDesc)
        .Attr("flags", scheme.flags)
        .Line(">");
    for (const KeyBindingRecord& binding : scheme.bindings)
    {
        out.Open("\t\t", "keyBinding").Attr("name", binding.name).Attr("key", binding.key);
        // -1 is exact in a float, so the comparison is reliable. Leaving the attribute out makes
        // the next Load read -1 again, so an unset lock survives any number of saves.
        if (binding.lock != -1.0f)
            out.Attr("lock", binding.lock);
        if (binding.overrides.empty())
        {
            out.Line(" />");
            continue;
        }
        out.Line(">");
        for (const KeyOverride& over : binding.overrides)
            out.Open("\t\t\t", "override").Attr("platform", over.platform).Attr("key", over.key).Line(" />");
        out.Line("\t\t</keyBinding>");
    }
    out.Line("\t</controlsScheme>");
    text += out.Text();
}

// Builds the whole file in memory. The schemes are appended to a string between two writers,
// because AppendSchemeText works on a string of its own.
std::string CGameOptions::ConfigText() const
{
    ConfigWriter out;
    out.Open("", "root").Attr("type", std::string("config")).Attr("version", mVersion).Line(">");
    out.Line("\t<!-- VideoMode Config -->");
    out.Open("\t", "video")
        .Attr("width", mWidth)
        .Attr("height", mHeight)
        .Attr("fs", mFullscreen ? 1 : 0)
        .Attr("bpp", mBpp)
        .Attr("vsync", mVsync ? 1 : 0)
        .Line(" />");
    out.Open("\t", "audio")
        .Attr("sound", mSoundVolume)
        .Attr("music", mMusicVolume)
        .Attr("stereo", mStereo ? 1 : 0)
        .Line(" />");
    out.Open("\t", "locale").Attr("lang", mLang).Line(" />").Line("");

    std::string text = out.Text();
    for (int player = 0; player < PLAYER_COUNT; ++player)
        for (const ControlsScheme& scheme : mSchemes[player])
            AppendSchemeText(text, scheme);

    ConfigWriter tail;
    for (int player = 0; player < PLAYER_COUNT; ++player)
        tail.Open("\t", "controls")
            .Attr("controls", SavedControlsIndex(player))
            .Attr("player", player)
            .Line(" />");
    tail.Line("</root>");
    return text + tail.Text();
}

bool CGameOptions::Save()
{
    const std::string target = mUserFolder + "/config.xml";
    std::error_code ec;
    fs::create_directories(mUserFolder, ec);
    // The old file stays whole until the new one is completely on disk.
    std::string cause;
    // On failure the settings stay in memory, so Save can be called again.
    if (!AtomicWriteFile(target, ConfigText(), cause))
    {
        Diagnostics::Printf("Error opening %s/config.xml for writing, options not saved!\n",
                            mUserFolder.c_str());
        return false;
    }
    return true;
}
