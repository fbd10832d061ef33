#ifndef CCUTSCENEPLAYER_H
#define CCUTSCENEPLAYER_H

#include "GUI/WidgetRef.h"
#include "IFrameListener.h"
#include "IKeyListener.h"
#include "Utils/CSingleton.h"

#include <memory>
#include <string>
#include <vector>

namespace GUI
{
class CCutsceneAction;
class CImageBox;
class CTextArea;

// Plays a cutscene file over the game: a timed list of actions that show and
// pan a full-screen picture, play sounds and show subtitles. It runs in every
// run state, so a cutscene keeps playing while the world is frozen; Escape
// ends it.
class CCutscenePlayer : public CSingleton<CCutscenePlayer>, public IFrameListener, public IKeyListener
{
    friend class CSingleton<CCutscenePlayer>;

public:
    // The picture covers the whole game, the HUDs too, but lies behind the
    // panels a player opens over it (CRoot::kCoverZ); the subtitle lies in
    // front of the picture.
    static constexpr uint32_t kImageZ = 20;
    static constexpr uint32_t kTextZ = 18;
    static constexpr unsigned kTextSize = 14;
    static constexpr const char* kTextBackground = "data/cutscene/bg.png";

    // Reads the cutscene file and starts it (a running one stops first);
    // false, with nothing started, for a file that is no cutscene.
    bool Load(const std::string& file);
    // Ends the running cutscene, if any.
    void Stop();
    bool IsPlaying() const { return mLoaded; }
    // True once after an Escape stopped a cutscene, until the next frame
    // step: the game logic's own key handler then leaves that key alone
    // (it may run before or after this player's).
    bool TookEscape();

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }
    void KeyPressed(const System::Event::KeyEvent& key) override;

    float GetElapsed() const { return mElapsed; }
    const std::vector<std::unique_ptr<CCutsceneAction>>& GetPending() const { return mPending; }
    const std::vector<std::unique_ptr<CCutsceneAction>>& GetRunning() const { return mRunning; }
    CImageBox* GetImageBox() const;
    CTextArea* GetTextArea() const;

private:
    CCutscenePlayer();
    ~CCutscenePlayer() override;

    void Start(CCutsceneAction& action);
    // True when the action has ended and may go.
    bool Run(CCutsceneAction& action, float dt);

    // Sorted by start time, latest first: the next one to start is last.
    std::vector<std::unique_ptr<CCutsceneAction>> mPending;
    std::vector<std::unique_ptr<CCutsceneAction>> mRunning;
    float mElapsed = 0.0f;
    bool mLoaded = false;
    bool mTookEscape = false;
    // The subtitle the text area shows now, so an ending one does not erase
    // a later one.
    const CCutsceneAction* mShownText = nullptr;
    WidgetRef<CImageBox> mImage;
    WidgetRef<CTextArea> mText;
};
} // namespace GUI

#endif
