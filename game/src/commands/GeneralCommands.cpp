/*
 * Carries out the console's general commands: scripts, screenshots, resources, music and sound,
 * post-processing, the video mode, the flow of the game and the menus. A handler gets the line as
 * tokens with the command's own name in argv[0], so argc is one more than the number of arguments.
 * It checks them, prints a usage line when they do not fit, and passes the work to the singletons
 * that own the state. "exec" and "start-new-game" also hand on the trust level of the line being
 * run, so that what they start can be held to the same limits.
 */
#include "commands/GeneralCommands.h"

#include "CClock.h"
#include "CGame.h"
#include "CGameOptions.h"
#include "CLocalizator.h"
#include "CTimeManipulator.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "GUI/LoadingScreen.h"
#include "Logic/CLogic.h"
#include "Rendering/CFrameCapture.h"
#include "Rendering/Particles/CParticlePool.h"
#include "Rendering/PostProcessing/CFader.h"
#include "Rendering/PostProcessing/CHole.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Rendering/PostProcessing/StandardEffects.h"
#include "Utils/AtomicSaveImage.h"
#include "Utils/Random.h"
#include "Utils/StringUtils.h"
#include "audio/CAudioManager.h"
#include "commands/ArchiveCommands.h"
#include "commands/CCommands.h"
#include "commands/EffectCommands.h"
#include "commands/ScriptFile.h"
#include "console/CConsole.h"
#include "resourcemanager/CMusic.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <filesystem>
#include <map>

const CommandEntry gGeneralCommands[] = {
    {L"exec", "$MAN_EXEC", &CmdExec},
    {L"print-screen", "$MAN_PRINT_SCREEN", &CmdPrintScreen},
    {L"capture-screen", "$MAN_CAPTURE_SCREEN", &CmdCaptureScreen},
    {L"clean", "$MAN_CLEAN", &CmdClean},
    {L"quit", "$MAN_QUIT", &CmdQuit},
    {L"clock-info", "$MAN_CLOCK_INFO", &CmdClockInfo},
    {L"echo", "$MAN_ECHO", &CmdEcho},
    {L"add-effect-commands", "$MAN_ADD_EFFECT_COMMANDS", &CmdAddEffectCommands},
    {L"load-resource", "$MAN_LOAD_RESOURCE", &CmdLoadResource},
    {L"play-music", "$MAN_PLAY_MUSIC", &CmdPlayMusic},
    {L"stop-music", "$MAN_STOP_MUSIC", &CmdStopMusic},
    {L"pause", "$MAN_PAUSE", &CmdPause},
    {L"unpause", "$MAN_UNPAUSE", &CmdUnpause},
    {L"freeze", "$MAN_FREEZE", &CmdFreeze},
    {L"unfreeze", "$MAN_UNFREEZE", &CmdUnfreeze},
    {L"toggle-fx", "$MAN_TOGGLE_FX", &CmdToggleFx},
    {L"set-video-mode", "$MAN_SET_VIDEO_MODE", &CmdSetVideoMode},
    {L"particles-info", "$MAN_PARTICLES_INFO", &CmdParticlesInfo},
    {L"play-sound", "$MAN_PLAY_SOUND", &CmdPlaySound},
    {L"show-gui", "$MAN_SHOW_GUI", &CmdShowGui},
    {L"set-logic-state", "$MAN_SET_LOGIC_STATE", &CmdSetLogicState},
    {L"clear-logic", "$MAN_CLEAR_LOGIC", &CmdClearLogic},
    {L"load-playlist", "$MAN_LOAD_PLAYLIST", &CmdLoadPlaylist},
    {L"time", "$MAN_TIME", &CmdTime},
    {L"start-new-game", "$MAN_START_NEW_GAME", &CmdStartNewGame},
    {L"exit-to-main-menu", "$MAN_EXIT_TO_MAIN_MENU", &CmdExitToMainMenu},
    {L"show-cursor", "$MAN_SHOW_CURSOR", &CmdShowCursor},
    {L"show-loadingscreen", "$MAN_SHOW_LOADINGSCREEN", &CmdShowLoadingScreen},
    {L"list-vfs-contents", "$MAN_LIST_VFS_CONTENTS", &CmdListVfsContents},
    {L"force-load-all", "$MAN_FORCE_LOAD_ALL", &CmdForceLoadAll},
    {L"vfs-extract", "$MAN_VFS_EXTRACT", &CmdVfsExtract},
    {L"vfs-add", "$MAN_VFS_ADD", &CmdVfsAdd},
    {L"vfs-remove", "$MAN_VFS_REMOVE", &CmdVfsRemove},
    {L"vfs-save", "$MAN_VFS_SAVE", &CmdVfsSave},
    {L"vfs-load", "$MAN_VFS_LOAD", &CmdVfsLoad},
    {L"vfs-contains", "$MAN_VFS_CONTAINS", &CmdVfsContains},
    {L"vfs-clear", "$MAN_VFS_CLEAR", &CmdVfsClear},
    {L"gui-show-menu", "$MAN_GUI_SHOW_MENU", &CmdGuiShowMenu},
    {nullptr, nullptr, nullptr},
};

// Token numbers match argv. "load-resource" is checked from token 2 on, which takes in the
// resource's name and every key as well as the values; only the type in token 1 is left out. In
// "load-resource image hero path ../a.png" it is token 4 that fails, for its ".." step. "exec"
// takes a bare name below full trust, so the folder_name/file_name form of its usage line is for
// Full callers.
const CommandTrustRule gGeneralTrustRules[] = {
    {L"exec", CommandTrustRule::BareName, 1},
    // Resource parameters, playlists, music and sounds name files.
    {L"load-resource", CommandTrustRule::Paths, 2},
    {L"load-playlist", CommandTrustRule::Path, 1},
    {L"play-music", CommandTrustRule::Path, 1},
    {L"stop-music", CommandTrustRule::Path, 1},
    {L"play-sound", CommandTrustRule::Path, 1},
    // Reversed time stops every frame listener until someone sets the time
    // back at the console; slower and faster keep the game running.
    {.name = L"time", .kind = CommandTrustRule::NotWord, .token = 1, .word = L"reverse"},
    {nullptr, CommandTrustRule::None, 0},
};

namespace
{
CConsole* GeneralConsole()
{
    return CConsole::GetSingleton();
}

// "true"/"1" is 1, "false"/"0" is 0, anything else -1.
int ReadSwitch(const std::wstring& word)
{
    // The match is exact: "True" or "yes" gives -1, which callers answer with their usage line.
    if (word == L"true" || word == L"1")
        return 1;
    if (word == L"false" || word == L"0")
        return 0;
    return -1;
}

// The words "on" and "off"; -1 for anything else.
int ReadOnOff(const std::wstring& word)
{
    if (word == L"on")
        return 1;
    if (word == L"off")
        return 0;
    return -1;
}
} // namespace

void CmdExec(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        GeneralConsole()->Printf(L"usage: %ls folder_name/file_name", argv[0].c_str());
        return;
    }
    // The words must stand as one token right after the script's name; any other third token is
    // ignored and warnings stay on.
    const bool ignoreWarnings = argc >= 3 && argv[2] == L"ignore_warnings";
    // The script gets the level of the line that called it. Passing Full here would let a line
    // from a data file gain trust by way of a script.
    RunScriptFile(argv[1], ignoreWarnings, CCommands::GetSingleton()->GetCurrentTrust());
}

// Gives the first name not yet taken. If "screenshot" plus the timestamp and ".jpg" exists, the
// same name with "-1" is tried, then "-2", and so on, so two shots with the same timestamp do not
// share a file.
std::string FreeScreenshotPath(const std::string& userFolder, const std::string& timestamp)
{
    const std::string stem = userFolder + "/screenshot" + timestamp;
    std::string path = stem + ".jpg";
    std::error_code ec;
    // When the check itself fails, exists returns false with ec set. The loop then ends and the
    // current name is returned, rather than the search running on or throwing.
    for (unsigned n = 1; std::filesystem::exists(path, ec); ++n)
        path = stem + "-" + std::to_string(n) + ".jpg";
    return path;
}

void CmdPrintScreen(size_t argc, const std::vector<std::wstring>& argv)
{
    // A path given on the line is used as it stands, with no search for a free name.
    const std::string path =
        argc >= 2 ? WStringToUtf8(argv[1])
                  : FreeScreenshotPath(CGameOptions::GetSingleton()->GetUserFolder(), GetTimestamp());
    sf::Image image;
    std::string cause;
    // The save runs only after a successful capture, so an empty image is never written. One
    // message covers both failures.
    if (!CFrameCapture::GetSingleton()->Capture(image) || !AtomicSaveImage(image, path, cause))
        GeneralConsole()->Printf(L"Unable to save screenshot: %S", path.c_str());
}

void CmdCaptureScreen(size_t argc, const std::vector<std::wstring>& argv)
{
    sf::Image image;
    // The capture goes into a local image first, so a failed one leaves the earlier thumbnail in
    // place.
    if (CFrameCapture::GetSingleton()->Capture(image))
        CLogic::GetSingleton()->mThumbnail = image;
}

void CmdClean(size_t argc, const std::vector<std::wstring>& argv)
{
    GeneralConsole()->ClearOutput();
}

void CmdQuit(size_t argc, const std::vector<std::wstring>& argv)
{
    CGame::GetSingleton()->Quit();
}

void CmdClockInfo(size_t argc, const std::vector<std::wstring>& argv)
{
    const CClock* clock = CClock::GetSingleton();
    const float elapsed = clock->GetTotalTime();
    // Guards the division before any time has passed. Otherwise it is frames over seconds: 600
    // frames in 10 seconds give 60.
    const float average = elapsed > 0.0f ? static_cast<float>(clock->GetFrameCount()) / elapsed : 0.0f;
    // The draws are taken one after another into variables. Written as arguments of one Printf
    // call, their order would be left to the compiler.
    const int r1 = EngineRand();
    const int r2 = EngineRand();
    const int r3 = EngineRand();
    const int r4 = EngineRand();
    GeneralConsole()->Printf(L"Current FPS=%f Average FPS=%f", clock->GetCurrentFPS(), average);
    GeneralConsole()->Printf(L"Frames count: %u Time: %f", clock->GetFrameCount(), elapsed);
    // r2 of 0 gives -1 and 16383 gives 0; r1 of 32767 gives 1.
    GeneralConsole()->Printf(L"Float Random num(-1..1): %f num(0..1): %f", r2 / 16383.0f - 1.0f,
                             r1 / 32767.0f);
    // The remainder runs from 0 to 9, hence the 1 added: 37 gives 8.
    GeneralConsole()->Printf(L"Random num(0..RAND_MAX): %d num(1..10): %d", r4, r3 % 10 + 1);
}

void CmdEcho(size_t argc, const std::vector<std::wstring>& argv)
{
    const CLocalizator* localizator = CLocalizator::GetSingleton();
    std::wstring text;
    // Every token is translated by itself and followed by a blank, the last one too.
    for (size_t i = 1; i < argc; ++i)
        text += localizator->TranslateW(argv[i]) + L" ";
    // The text is not passed as a Printf format, where a "%" typed by the user would be read as a
    // conversion.
    GeneralConsole()->Print(text);
}

void CmdAddEffectCommands(size_t argc, const std::vector<std::wstring>& argv)
{
    // Scripts run this before each use: the table joins the registry once.
    CCommands* commands = CCommands::GetSingleton();
    if (!commands->IsRegistered(gEffectCommands))
        commands->RegisterCommands(gEffectCommands);
}

// Collects the key and value tokens into a map and calls the loader for the type. An unknown type
// is found only after the map is built, but before anything is loaded. The loader's result is
// dropped, so this command itself prints nothing when a load fails.
void CmdLoadResource(size_t argc, const std::vector<std::wstring>& argv)
{
    // Command, type and name make 3 tokens and each pair adds 2, so a whole line has an odd count.
    // An even count means a key without its value.
    if (argc < 3 || argc % 2 == 0)
    {
        GeneralConsole()->Printf(L"usage: load-resource <type> <name> <key1> <value1> <key2> <value2> ...");
        return;
    }
    System::Resource::ParamMap params;
    // Stored before the pairs are read, so a later pair with the key "name" replaces it. Of any
    // key given twice the last value stands.
    params["name"] = WStringToUtf8(argv[2]);
    // With 5 tokens the loop runs once, for argv[3] and argv[4].
    for (size_t i = 3; i + 1 < argc; i += 2)
        params[WStringToUtf8(argv[i])] = WStringToUtf8(argv[i + 1]);

    // All the loaders share this signature, which is what lets one table hold them. A new type
    // needs a member of this form and a row below.
    typedef uint64_t (System::Resource::CResourceManager::*Loader)(System::Resource::ParamMap&);
    static const std::map<std::wstring, Loader> loaders = {
        {L"image", &System::Resource::CResourceManager::LoadImageFromParams},
        {L"map", &System::Resource::CResourceManager::LoadMapFromParams},
        {L"font", &System::Resource::CResourceManager::LoadFontFromParams},
        {L"sound", &System::Resource::CResourceManager::LoadSoundFromParams},
        {L"music", &System::Resource::CResourceManager::LoadMusicFromParams},
        {L"atlas", &System::Resource::CResourceManager::LoadAtlasFromParams},
    };
    // Uses find because the table is const, and because indexing a map with an unknown type would
    // add a null loader and call it.
    const auto found = loaders.find(argv[1]);
    if (found == loaders.end())
    {
        GeneralConsole()->Printf(L"Unknown resource type: %ls", argv[1].c_str());
        return;
    }
    (System::Resource::CResourceManager::GetSingleton()->*found->second)(params);
}

void CmdPlayMusic(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        GeneralConsole()->Printf(L"usage: play-music <name>");
        return;
    }
    // The token is looked up as a resource name. Play gets a pointer that has been checked, as a
    // missing piece returns below.
    System::Resource::CMusic* music =
        System::Resource::CResourceManager::GetSingleton()->GetMusic(WStringToUtf8(argv[1]));
    if (!music)
    {
        GeneralConsole()->Printf(L"failed to play music - %ls not found (is this resource loaded?)",
                                 argv[1].c_str());
        return;
    }
    Audio::CAudioManager::GetSingleton()->GetMusicPlayer()->Play(music);
}

// Stops the named piece's own stream and does not go through the music player that "play-music"
// uses. An sf::Music that is stopped also returns to its beginning, so it does not resume from
// where it was.
void CmdStopMusic(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        GeneralConsole()->Printf(L"usage: stop-music <name>");
        return;
    }
    System::Resource::CMusic* music =
        System::Resource::CResourceManager::GetSingleton()->GetMusic(WStringToUtf8(argv[1]));
    if (!music)
    {
        GeneralConsole()->Printf(L"failed to stop music - %ls not found", argv[1].c_str());
        return;
    }
    // Without an audio device nothing plays.
    if (sf::Music* stream = music->GetMusic())
        stream->stop();
}

// Pausing and freezing are two separate flags: "unpause" does not lift a freeze, and "unfreeze"
// does not lift a pause.
void CmdPause(size_t argc, const std::vector<std::wstring>& argv)
{
    CGame::GetSingleton()->mPaused = true;
}

void CmdUnpause(size_t argc, const std::vector<std::wstring>& argv)
{
    CGame::GetSingleton()->mPaused = false;
}

void CmdFreeze(size_t argc, const std::vector<std::wstring>& argv)
{
    CGame::GetSingleton()->mFrozen = true;
}

void CmdUnfreeze(size_t argc, const std::vector<std::wstring>& argv)
{
    // The editor shows a frozen world for good: letting it run would move
    // the monsters away from where the map puts them.
    if (CLogic::GetSingleton()->GetState() == L"editor")
    {
        // The flag is set and not merely left alone, so the world is frozen after this line even
        // if something had cleared it before.
        CGame::GetSingleton()->mFrozen = true;
        GeneralConsole()->Printf(L"unfreeze: the editor keeps the world frozen");
        return;
    }
    CGame::GetSingleton()->mFrozen = false;
}

// Switches one post-processing effect, the mode of them all, or a fade. The topic in argv[1]
// decides how the option in argv[2] is read: on or off for an effect, rtt, shd or non for the
// mode, in or out for the fade. Both tokens are required, and an option that does not fit changes
// no effect and no mode.
void CmdToggleFx(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* usage = L"usage: toggle-fx <mode, fade, light, hole, colorize> [options]";
    pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingleton();
    // Must come before the GetEffect calls below, which look the standard effects up by name. It
    // runs even when the line turns out to be too short.
    pfx::AddStandardEffects(*post);
    if (argc < 3)
    {
        GeneralConsole()->Printf(L"%ls", usage);
        return;
    }
    const std::wstring& topic = argv[1];
    const std::wstring& option = argv[2];
    // "experiment" is accepted here though the usage line does not list it.
    if (topic == L"experiment" || topic == L"light" || topic == L"hole" || topic == L"colorize")
    {
        const int on = ReadOnOff(option);
        if (on < 0)
        {
            GeneralConsole()->Printf(L"usage: toggle-fx %ls <on, off>", topic.c_str());
            return;
        }
        // "experiment" is the one topic whose effect goes by another name; the other three are
        // looked up under the topic itself.
        pfx::CPostFX* effect = post->GetEffect(topic == L"experiment" ? "nm" : WStringToUtf8(topic));
        // Null for every effect that is not a CHole, so the image check below does not touch light
        // or colorize.
        auto* hole = dynamic_cast<pfx::effect::CHole*>(effect);
        // The image is taken before the effect is enabled. If that fails the line returns and the
        // effect keeps the state it had. Turning the hole off needs no image and skips this.
        if (hole && on == 1 && !hole->TakeStandardImage())
        {
            GeneralConsole()->Printf(L"toggle-fx hole: no image %ls",
                                     StringToWString(pfx::effect::CHole::kImageFile).c_str());
            return;
        }
        // An effect that was not found is passed over without a message.
        if (effect)
            effect->mEnabled = on == 1;
    }
    else if (topic == L"mode")
    {
        if (option == L"rtt")
        {
            post->SetMode(pfx::CPostProcessing::ModeSoftware);
            GeneralConsole()->Printf(L"Uruchamiam Software Effects!");
        }
        else if (option == L"shd")
        {
            // The return value says whether the shaders could be used and only picks the message.
            if (post->SetMode(pfx::CPostProcessing::ModeShaders))
                GeneralConsole()->Printf(L"Shadery dostepne, uruchamiam!");
            else
                GeneralConsole()->Printf(L"Shadery nie dostepne, uruchamiam Software Effects!");
        }
        else if (option == L"non")
        {
            post->SetMode(pfx::CPostProcessing::ModeOff);
            GeneralConsole()->Printf(L"Wylaczone wszystkie efekty.");
        }
        else
            GeneralConsole()->Printf(L"usage: toggle-fx mode <type: rtt, shd or non>");
    }
    else if (topic == L"fade")
    {
        // Null if there is no effect of that name or it is not a CFader; the line then ends with
        // the usage text, as for a wrong option.
        pfx::effect::CFader* fader = dynamic_cast<pfx::effect::CFader*>(post->GetEffect("fade"));
        if ((option != L"in" && option != L"out") || !fader)
        {
            GeneralConsole()->Printf(L"usage: toggle-fx fade <in, out>");
            return;
        }
        // With the effects off a fade would draw nothing, and turning them on
        // later starts every effect afresh: it would be lost either way.
        if (post->GetMode() == pfx::CPostProcessing::ModeOff)
        {
            GeneralConsole()->Printf(L"toggle-fx fade: effects are off (toggle-fx mode rtt or shd)");
            return;
        }
        // Enabled whichever way the fade goes, a fade out included.
        fader->mEnabled = true;
        if (option == L"in")
            fader->StartFadeIn();
        else
            fader->StartFadeOut();
    }
    else
        GeneralConsole()->Printf(L"%ls", usage);
}

// Changes the video mode in two stages: every token is read and the mode checked first, and only
// then are the options changed, saved and applied. A refused line therefore leaves both the
// options and their file as they were.
void CmdSetVideoMode(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* usage = L"usage: set-video-mode <width> <height> <fullscreen> <bpp>";
    // In the order of the usage line: "1920 1080 1 32" gives width, height, fullscreen and bits
    // per pixel.
    uint32_t values[4] = {};
    if (argc < 5)
    {
        GeneralConsole()->Printf(L"%ls", usage);
        return;
    }
    // Reads values[i] from argv[i + 1], as argv[0] is the command. One token that is no unsigned
    // number refuses the whole line.
    for (size_t i = 0; i < 4; ++i)
        if (!TryStringToUInt(WStringToUtf8(argv[i + 1]), values[i]))
        {
            GeneralConsole()->Printf(L"%ls", usage);
            return;
        }
    const uint32_t width = values[0];
    const uint32_t height = values[1];
    const bool fullscreen = values[2] != 0;
    const uint32_t bpp = values[3];
    // SFML's isValid compares with the display's fullscreen modes, and the test is made whatever
    // the fullscreen value is. A window of some odd size such as 1001 by 701 is thus refused too.
    if (width == 0 || height == 0 || bpp == 0 || !sf::VideoMode(width, height, bpp).isValid())
    {
        GeneralConsole()->Printf(L"set-video-mode: %ux%u %u bpp is not a video mode of this display", width,
                                 height, bpp);
        return;
    }
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetVideoSize(width, height);
    options->SetFullscreen(fullscreen);
    options->SetBpp(bpp);
    options->Save();
    // Comes last, when size, fullscreen and bit depth all hold their new values; applied earlier,
    // it could meet a mix of the old mode and the new.
    options->UpdateResolution();
}

void CmdParticlesInfo(size_t argc, const std::vector<std::wstring>& argv)
{
    const part::CParticlePool* pool = part::CParticlePool::GetSingleton();
    GeneralConsole()->Printf(
        L"Ilość cząsteczek: obecnie - %u, maksymalnie - %u\nilosc wywolan create - %u, ilosc "
        L"wywołan release- %u",
        pool->GetInUse(), pool->GetLargestInUse(), pool->GetAllocations(), pool->GetReleases());
}

void CmdPlaySound(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        GeneralConsole()->Printf(L"usage: play-sound <filename>");
        return;
    }
    // The usage line says filename, but the token is looked up as the name of a sound resource.
    System::Resource::CSound* sound =
        System::Resource::CResourceManager::GetSingleton()->GetSound(WStringToUtf8(argv[1]));
    if (!sound)
    {
        GeneralConsole()->Printf(L"failed to play sound - %ls not found", argv[1].c_str());
        return;
    }
    Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->PlaySound(sound);
}

void CmdShowGui(size_t argc, const std::vector<std::wstring>& argv)
{
    // The result is dropped: the call itself is all this command does, and no window is shown or
    // hidden here.
    GUI::CRoot::GetInstance();
}

void CmdSetLogicState(size_t argc, const std::vector<std::wstring>& argv)
{
    // Printed before the tokens are checked, so it appears on every use, even a wrong one.
    GeneralConsole()->Printf(L"deprecated, prosze nie uzywac");
    if (argc < 2)
    {
        GeneralConsole()->Printf(L"usage: %ls <statename>", argv[0].c_str());
        return;
    }
    // The command's own name goes along as the second argument. The state's name is passed on as
    // typed, with no check here.
    CLogic::GetSingleton()->SetState(argv[1], argv[0]);
}

void CmdClearLogic(size_t argc, const std::vector<std::wstring>& argv)
{
    CLogic::GetSingleton()->ClearWorld(argv[0]);
}

void CmdLoadPlaylist(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        GeneralConsole()->Printf(L"usage: <filename>");
        return;
    }
    Audio::CMusicPlayer* music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    // Filled as a local first: if loading fails, UsePlaylist is not called and the player is left
    // with the playlist it had.
    Audio::Playlist playlist;
    if (music->LoadPlaylist(playlist, argv[1]))
        music->UsePlaylist(playlist);
}

void CmdTime(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* usage =
        L"usage: time [<slower, faster, reverse (do NOT use reverse - it's just for fun ;p)>] - "
        L"no args returns time to normal";
    CTimeManipulator* time = CTimeManipulator::GetSingleton();
    // Exactly one argument picks a mode, and an unknown word leaves the mode as it is. Any other
    // count falls through to normal time, so "time" does, and so does "time slower now" with its 3
    // tokens.
    if (argc == 2)
    {
        if (argv[1] == L"slower")
        {
            time->SetMode(CTimeManipulator::Slower);
            GeneralConsole()->Printf(L"Bullet time ON!");
        }
        else if (argv[1] == L"faster")
        {
            time->SetMode(CTimeManipulator::Faster);
            GeneralConsole()->Printf(L"Shift time ON!");
        }
        else if (argv[1] == L"reverse")
        {
            time->SetMode(CTimeManipulator::Reverse);
            GeneralConsole()->Printf(L"Reverse time ON! What have you done, you fool!");
        }
        else
            GeneralConsole()->Printf(L"%ls", usage);
        return;
    }
    time->SetMode(CTimeManipulator::Normal);
    GeneralConsole()->Printf(L"Time is back to normal");
    // Normal time is also what a line with too many tokens gets, so the usage is shown along with
    // it.
    GeneralConsole()->Printf(L"%ls", usage);
}

void CmdStartNewGame(size_t argc, const std::vector<std::wstring>& argv)
{
    // Without a name the game starts from "new-game". The trust level of the calling line goes
    // with it, as in CmdExec.
    CLogic::GetSingleton()->StartNewGame(argc >= 2 ? argv[1] : L"new-game",
                                         CCommands::GetSingleton()->GetCurrentTrust());
}

void CmdExitToMainMenu(size_t argc, const std::vector<std::wstring>& argv)
{
    CLogic::GetSingleton()->ExitToMainMenu();
}

void CmdShowCursor(size_t argc, const std::vector<std::wstring>& argv)
{
    // A missing token and an unknown word both become -1, so one test below answers both with the
    // usage line.
    const int show = argc >= 2 ? ReadSwitch(argv[1]) : -1;
    if (show < 0)
    {
        GeneralConsole()->Printf(L"usage: show-cursor true(1)/false(0)");
        return;
    }
    // There may be no cursor image; the command then does nothing.
    if (GUI::CImageBox* cursor = GUI::CRoot::GetSingleton()->mCursor.Get())
        cursor->SetVisible(show == 1, true);
}

void CmdShowLoadingScreen(size_t argc, const std::vector<std::wstring>& argv)
{
    const int show = argc >= 2 ? ReadSwitch(argv[1]) : -1;
    if (show < 0)
    {
        GeneralConsole()->Printf(L"usage: show-loadingscreen true(1)/false(0)");
        return;
    }
    // Comes before GetLoadingScreen is asked, so a window that this call sets up is found below.
    // Hiding skips it: with no loading screen there is nothing to hide, and none is made just for
    // that.
    if (show == 1)
        GUI::ShowLoadingScreen();
    if (GUI::CWindow* screen = GUI::GetLoadingScreen())
        screen->SetVisible(show == 1, true);
}

void CmdGuiShowMenu(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        GeneralConsole()->Printf(L"usage: %ls menu-name", argv[0].c_str());
        return;
    }
    // Checked before anything changes, so a mistyped name neither hides the HUD nor reaches Show.
    if (!GUI::CMenuScreens::IsScreenName(argv[1]))
    {
        std::wstring names;
        // The separator is left out while the list is empty, so the names "a" and "b" give "a, b"
        // with no comma in front.
        for (const wchar_t* name : GUI::CMenuScreens::kScreenNames)
            names += (names.empty() ? L"" : L", ") + std::wstring(name);
        GeneralConsole()->Printf(L"usage: %ls menu-name; no menu is named %ls (the menus: %ls)",
                                 argv[0].c_str(), argv[1].c_str(), names.c_str());
        return;
    }
    CLogic* logic = CLogic::GetSingleton();
    // A menu opened over a game covers it as the pause menu does: the HUDs
    // make way, and come back when the menus are left.
    if (logic->GetState() == L"playing")
        logic->mGameScreens.Hide(L"hud");
    // Reached only with a name that IsScreenName accepted. In any state but "playing" the HUD
    // screens are left as they are.
    logic->mMenuScreens.Show(argv[1]);
}
