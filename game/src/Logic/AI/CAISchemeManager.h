#ifndef CAISCHEMEMANAGER_H
#define CAISCHEMEMANAGER_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

#include <map>
#include <memory>
#include <string>

class CAIScheme;
class CBoidChaserScheme;

// The ten named AI schemes monsters act by, created once, linked to their
// parts by name, and given their frame hook every frame, also while the
// world is frozen.
class CAISchemeManager : public CSingleton<CAISchemeManager>, public IFrameListener
{
    friend class CSingleton<CAISchemeManager>;

public:
    // The scheme registered under the name, or null.
    CAIScheme* GetScheme(const std::wstring& name) const;
    // Shows or hides the boid chaser's lines from each member to its goal.
    void SetBoidDebugLines(bool show);

    // Every scheme's frame hook, in the order of their names.
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }

    const std::map<std::wstring, std::unique_ptr<CAIScheme>>& GetSchemes() const { return mSchemes; }

private:
    CAISchemeManager();
    ~CAISchemeManager() override;

    void Register(const std::wstring& name, std::unique_ptr<CAIScheme> scheme);

    std::map<std::wstring, std::unique_ptr<CAIScheme>> mSchemes;
    CBoidChaserScheme* mBoidChaser = nullptr;
};

#endif
