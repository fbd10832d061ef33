#ifndef CANIMATIONMANAGER_H
#define CANIMATIONMANAGER_H

#include "IFrameListener.h"
#include "Rendering/animations/AnimationState.h"
#include "Rendering/animations/SAnimation.h"
#include "Utils/CSingleton.h"

#include <map>
#include <memory>
#include <set>
#include <string>

// Owner of every animation definition, read once from
// "data/physicals/all.anims", and of every playing state, each advanced once
// per frame step. Registers the console's displayable commands.
class CAnimationManager : public CSingleton<CAnimationManager>, public IFrameListener
{
    friend class CSingleton<CAnimationManager>;

public:
    static constexpr const char* kAnimationsFile = "data/physicals/all.anims";

    // Looks the animation up (in spite of the name, nothing is created); null
    // with a warning for an unknown non-empty name.
    SAnimation* CreateAnimationState(const std::string& name);
    // A new live state (time 0, speed 1, looping, running); null for null.
    AnimationState* NewAnimationState(const SAnimation* animation);
    void DestroyAnimationState(AnimationState* state);

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }

    // Adds the animations of a file to the definitions; a name already
    // defined keeps its first definition. False when the file cannot be read.
    bool ReadFromFile(const std::string& path);

    // One frame line: duration, the image name in double quotes, then
    // optionally left, top, right, bottom, centre x and y, flip, scale width
    // and height (missing ones count as 0). False, with the reason in
    // `problem`, when the line has no readable duration or no quoted name.
    static bool ParseFrameLine(const std::string& line, float& duration, AnimationFrame& frame,
                               std::string& problem);

    const std::map<std::string, std::unique_ptr<SAnimation>>& GetAnimations() const { return mAnimations; }
    size_t GetLiveStateCount() const { return mStates.size(); }
    bool IsLive(const AnimationState* state) const;
    // Whether a step would move any animation on.
    bool HasRunningStates() const;

private:
    CAnimationManager();
    ~CAnimationManager() override;

    std::map<std::string, std::unique_ptr<SAnimation>> mAnimations;
    std::set<AnimationState*> mStates;
};

#endif
