#ifndef CGAMEOPTIONS_H
#define CGAMEOPTIONS_H

#include "ControlsScheme.h"
#include "Utils/CSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

class XmlDocument;

namespace System::Input
{
class CBindManager;
}

// The engine's store of user settings: video mode, audio levels, language, the
// user folder and the two players' controls schemes. Read at start-up from the
// defaults in "data/config.xml" and the user's own "config.xml" (the higher
// version wins, the user's on a tie) and written back to the user's file.
class CGameOptions : public CSingleton<CGameOptions>
{
    friend class CSingleton<CGameOptions>;

public:
    static constexpr int PLAYER_COUNT = 2;

    // Reads the configuration; false when neither file has a version.
    bool Load();
    // Writes the user's "config.xml"; false (with a message) when it could not.
    bool Save();
    // Copies the render window's size into the video size and refreshes the
    // camera's zoom and view for it.
    void UpdateResolution();
    // The first-run question whether to start in full screen; answers no.
    bool AskFullscreen(uint32_t& width, uint32_t& height);

    // The configuration file whose settings count: the default file when its
    // version is higher, else the user's; "" when the versions add up to 0.
    static std::string ChooseConfigFile(const std::string& defaultFile, const std::string& userFile);

    // Controls schemes. Players are 0 and 1; anything else changes nothing.
    int AddControlsScheme(const std::string& name, int player, const std::string& desc,
                          const std::string& menuDesc, int flags);
    // A sequence key (IsSequenceAction) takes no lock in either, whatever
    // the lock given: a lock drops the second of two quick taps, and a
    // sequence such as "aa" needs both. Earlier builds saved lock="0.1" on
    // every sequence key (the shipped defaults had it, and a changed ability
    // key took that lock of its own), and their file, of the defaults'
    // version, wins the tie: read now, it keeps every other setting and
    // loses those locks, also when it is saved again. Another action that
    // shares its key with a sequence key keeps the lock given it.
    void AddKeyBinding(int player, const std::string& name, int scheme, int key, float lock,
                       const std::vector<KeyOverride>& overrides);
    void SetKeyBinding(const std::string& name, const std::string& controls, int key, int player, float lock,
                       bool bindOnly);
    void SetControlsScheme(int player, const std::string& controls);
    void SetUserSchemeValue(int player, int flags);
    // Records the display name of the player's chosen scheme.
    void SetControls(int player, const std::string& controls);

    static std::string GetKeyName(int key);
    // Gives a mouse-cast scheme its on-screen cast menu: the configuration's
    // schemes with that flag, and the key-binding screen's user scheme.
    static void BuildCastMenu(System::Input::CBindManager* bindManager);
    // The localised description of an input action.
    static std::wstring ActionNameToLocaleKey(const std::string& action);

    void SetVideoSize(uint32_t width, uint32_t height)
    {
        mWidth = width;
        mHeight = height;
    }
    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    uint32_t GetBpp() const { return mBpp; }
    void SetBpp(uint32_t bpp) { mBpp = bpp; }
    uint32_t GetVersion() const { return mVersion; }
    bool IsFullscreen() const { return mFullscreen; }
    void SetFullscreen(bool on) { mFullscreen = on; }
    bool IsVsync() const { return mVsync; }
    void SetVsync(bool on) { mVsync = on; }
    bool IsStereo() const { return mStereo; }
    void SetStereo(bool on) { mStereo = on; }
    float GetSoundVolume() const { return mSoundVolume; }
    void SetSoundVolume(float volume);
    float GetMusicVolume() const { return mMusicVolume; }
    void SetMusicVolume(float volume);
    const std::string& GetLang() const { return mLang; }
    const std::string& GetUserFolder() const { return mUserFolder; }
    void SetUserFolder(const std::string& folder) { mUserFolder = folder; }
    const std::string& GetControls(int player) const;
    const std::vector<ControlsScheme>& GetSchemes(int player) const;
    const std::vector<KeyBindingRecord>& GetUserBindings(int player) const;

    static constexpr const char* DEFAULT_LANGUAGE = "en";

private:
    CGameOptions();
    ~CGameOptions() override;

    static bool IsPlayer(int player) { return player >= 0 && player < PLAYER_COUNT; }
    void LoadLanguage();
    void LoadAchievements();
    void LoadSchemes(const XmlDocument& doc);
    std::string ConfigText() const;
    void AppendSchemeText(std::string& text, const ControlsScheme& scheme) const;
    uint32_t SavedControlsIndex(int player) const;
    void RemoveFirstGameMarker();

    uint32_t mVersion = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mBpp = 0;
    bool mFullscreen = false;
    bool mVsync = true;
    bool mStereo = true;
    float mSoundVolume = 1.0f;
    float mMusicVolume = 1.0f;
    std::string mLang;
    std::string mControls[PLAYER_COUNT];
    std::vector<KeyBindingRecord> mUserBindings[PLAYER_COUNT];
    std::string mUserFolder;
    std::vector<ControlsScheme> mSchemes[PLAYER_COUNT];
};

#endif
