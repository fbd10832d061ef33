/*
 * Runs the console's print-screen, capture-screen and set-video-mode commands as whole lines and
 * checks what each leaves behind: image files, the thumbnail held by CLogic, or the saved config.
 * The fixture hands one coloured 64 by 48 frame to the capture before each test, so the tests draw
 * nothing themselves. Relative paths in the commands land in a temporary working folder.
 */
#include "CGameOptions.h"
#include "Logic/CLogic.h"
#include "Rendering/CFrameCapture.h"
#include "support/ConsoleTestSupport.h"
#include "support/GameWindow.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <gtest/gtest.h>

#include <filesystem>

using namespace ConsoleTest;
namespace fs = std::filesystem;

namespace
{
// A real game window under the test display, a frame drawn in a known colour
// and handed to the capture as the host does after drawing.
class ScreenCommandsTest : public testing::Test
{
protected:
    const sf::Color kColour{40, 160, 90};

    ScreenCommandsTest() : mWorkingDir(mFolder.Path())
    {
        StartConsole();
        mWindow = std::make_unique<GameWindow>(64, 48);
        mWindow->Clear(kColour);
        CFrameCapture::GetSingleton()->FrameDrawn(mWindow->Window());
        // The next frame step starts over: what was drawn is what counts.
        mWindow->Clear(sf::Color::Black);
    }

    std::vector<std::wstring> Run(const std::wstring& line)
    {
        // The mark is taken before the command runs, so the result holds only what this line
        // printed; an empty result means it ran silently.
        const size_t mark = OutputMark();
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
        return OutputSince(mark);
    }

    static bool Near(const sf::Color& a, const sf::Color& b)
    {
        // The shots may be JPEG, which loses a little colour, so each channel may differ by up to
        // 11: a red of 51 still matches 40, 52 does not. The channels widen to int before the
        // subtraction, so a negative difference does not wrap.
        return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
    }

    // The order of these members matters: the constructor passes this folder's path to
    // mWorkingDir, and destruction in reverse order leaves the folder before it goes.
    TempFolder mFolder;
    ScopedWorkingDir mWorkingDir;
    std::unique_ptr<GameWindow> mWindow;
};
} // namespace

TEST_F(ScreenCommandsTest, PrintScreenWritesTheDrawnFrame)
{
    EXPECT_TRUE(Run(L"print-screen shot.png").empty());
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile("shot.png"));
    EXPECT_EQ(image.getSize(), sf::Vector2u(64, 48));
    // A shot of the window's present content would be black here, 160 away in green, and fail.
    EXPECT_TRUE(Near(image.getPixel(10, 10), kColour));

    // Without a path: a JPEG in the user folder, a second one beside it.
    EXPECT_TRUE(Run(L"print-screen").empty());
    EXPECT_TRUE(Run(L"print-screen").empty());
    std::vector<fs::path> shots;
    for (const fs::directory_entry& entry : fs::directory_iterator(UserFolder()))
        if (entry.path().filename().string().rfind("screenshot", 0) == 0)
            shots.push_back(entry.path());
    // Two files prove that the second shot did not overwrite the first.
    ASSERT_EQ(shots.size(), 2u);
    ASSERT_TRUE(image.loadFromFile(shots[0].string()));
    EXPECT_TRUE(Near(image.getPixel(30, 20), kColour));
    for (const fs::path& shot : shots)
        fs::remove(shot);

    // The folders in the path are not created; the command reports the path as it was typed.
    EXPECT_EQ(Run(L"print-screen no/such/folder/x.png"),
              std::vector<std::wstring>{L"Unable to save screenshot: no/such/folder/x.png"});
}

TEST_F(ScreenCommandsTest, CaptureScreenFillsTheThumbnail)
{
    EXPECT_TRUE(Run(L"capture-screen").empty());
    const sf::Image& thumbnail = CLogic::GetSingleton()->mThumbnail;
    ASSERT_EQ(thumbnail.getSize(), sf::Vector2u(64, 48));
    EXPECT_TRUE(Near(thumbnail.getPixel(5, 40), kColour));
}

TEST_F(ScreenCommandsTest, SetVideoModeStoresAModeOfTheDisplay)
{
    const std::vector<sf::VideoMode>& modes = sf::VideoMode::getFullscreenModes();
    if (modes.empty())
        GTEST_SKIP() << "the display lists no full-screen modes";
    const sf::VideoMode mode = modes.front();
    const std::wstring line = L"set-video-mode " + std::to_wstring(mode.width) + L" " +
                              std::to_wstring(mode.height) + L" 1 " + std::to_wstring(mode.bitsPerPixel);
    EXPECT_TRUE(Run(line).empty());
    const std::string config = ReadFile(UserFolder() / "config.xml");
    // This finds the digits anywhere in the file; the whole config is printed on failure.
    EXPECT_NE(config.find(std::to_string(mode.width)), std::string::npos) << config;
    EXPECT_NE(config.find(std::to_string(mode.height)), std::string::npos) << config;
    // The window keeps its own size for the view.
    EXPECT_EQ(CGameOptions::GetSingleton()->GetWidth(), 64u);
}
