#ifndef CCUTSCENEACTION_H
#define CCUTSCENEACTION_H

#include <string>

namespace GUI
{
enum CutsceneActionKind
{
    CutsceneImage = 0,
    CutsceneCamera = 1,
    CutsceneSound = 2,
    CutsceneText = 3
};

// One timed step of a cutscene; its kind tells the player what to do with
// it. Times are seconds from the start of the cutscene.
class CCutsceneAction
{
public:
    explicit CCutsceneAction(CutsceneActionKind kind) : mKind(kind) {}
    virtual ~CCutsceneAction() = default;

    CutsceneActionKind mKind;
    float mTime = 0.0f;
    float mDuration = 0.0f;
};

// The full-screen picture becomes the one at the path.
class CCutsceneImage : public CCutsceneAction
{
public:
    CCutsceneImage() : CCutsceneAction(CutsceneImage) {}
    std::string mPath;
};

// The picture's view moves to the position and size (percent) over the
// duration.
class CCutsceneCamera : public CCutsceneAction
{
public:
    CCutsceneCamera() : CCutsceneAction(CutsceneCamera) {}
    float mPositionX = 0.0f;
    float mPositionY = 0.0f;
    float mSize = 0.0f;
};

// The sound at the path plays.
class CCutsceneSound : public CCutsceneAction
{
public:
    CCutsceneSound() : CCutsceneAction(CutsceneSound) {}
    std::string mPath;
};

// A subtitle from its time for its duration.
class CCutsceneText : public CCutsceneAction
{
public:
    CCutsceneText() : CCutsceneAction(CutsceneText) {}
    std::wstring mContent;
};
} // namespace GUI

#endif
