#ifndef GUITESTSUPPORT_H
#define GUITESTSUPPORT_H

#include "GUI/CRoot.h"
#include "support/GameWindow.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <string>

// The test font, a copy of the sample data's own under tests/data.
inline const std::string kTestFont = HV_SOURCE_DIR "/tests/data/fonts/DejaVuSans.ttf";

// A widget root over a real render window (under the test display) of the
// given size, the configured video mode 800 x 600 unless said otherwise, in a
// working folder of its own; images are written there on demand.
class GuiTest : public testing::Test
{
protected:
    explicit GuiTest(unsigned width = 800, unsigned height = 600, unsigned videoWidth = 0,
                     unsigned videoHeight = 0)
        : mWorkingDir(mFolder.Path()), mWindow(width, height, videoWidth, videoHeight),
          mRoot(GUI::CRoot::GetSingleton())
    {
        mRoot->SetClock([this] { return mNow; });
    }
    ~GuiTest() override
    {
        if (GUI::CRoot* root = GUI::CRoot::GetSingletonIfExists())
            root->SetClock(nullptr);
    }

    // One frame step of the root: the whole tree laid out and updated.
    void Layout(float dt = 0.025f) { mRoot->FrameStarted(dt); }

    // A plain image in the working folder; its path names it.
    std::string Image(const std::string& name, const sf::Color& color, unsigned width = 16,
                      unsigned height = 16)
    {
        return TestImages::WriteSolid(mFolder, name + ".png", width, height, color);
    }

    // The frame the drawable manager draws now.
    sf::Image Render();

    void Press(float x, float y) { mRoot->DispatchMouseEvent(x, y, GUI::EVENT_LEFT_PRESSED); }
    void Release(float x, float y) { mRoot->DispatchMouseEvent(x, y, GUI::EVENT_LEFT_RELEASED); }
    void Move(float x, float y) { mRoot->DispatchMouseEvent(x, y, GUI::EVENT_MOUSE_MOVED); }
    void Click(float x, float y)
    {
        Press(x, y);
        Release(x, y);
    }

    TempFolder mFolder;
    ScopedWorkingDir mWorkingDir;
    GameWindow mWindow;
    GUI::CRoot* mRoot;
    // The double click's clock, in seconds.
    float mNow = 100.0f;
};

#endif
