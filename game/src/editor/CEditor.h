#ifndef CEDITOR_H
#define CEDITOR_H

#include "IFrameListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "Utils/CSingleton.h"

// The in-world editor: places, erases and modifies map content on the canvas.
class CEditor : public CSingleton<CEditor>, public IFrameListener, public IKeyListener, public IMouseListener
{
    friend class CSingleton<CEditor>;

public:
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }

    // Switches the editor on and freezes the world.
    void Activate();
    bool IsActive() const { return mActive; }

private:
    CEditor();
    ~CEditor() override;

    bool mActive = false;
};

#endif
