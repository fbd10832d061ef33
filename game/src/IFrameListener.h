#ifndef IFRAMELISTENER_H
#define IFRAMELISTENER_H

// Called once per fixed step by CGame. Run states: 0 paused, 1 console open,
// 2 frozen or window unfocused, 3 pause menu shown.
class IFrameListener
{
public:
    virtual ~IFrameListener();
    virtual void FrameStarted(float secondsElapsed) = 0;
    virtual bool RunsInState(int runState) { return false; }
};

#endif
