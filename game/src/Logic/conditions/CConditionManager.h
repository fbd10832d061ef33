#ifndef CCONDITIONMANAGER_H
#define CCONDITIONMANAGER_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

#include <vector>

class CCondition;

// Keeps the conditions whose answer must be remembered across frames and
// re-evaluates them every step of normal play. It does not own them.
class CConditionManager : public CSingleton<CConditionManager>, public IFrameListener
{
    friend class CSingleton<CConditionManager>;

public:
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return false; }

    void Register(CCondition* condition);
    void Unregister(int index);
    void ResetAll();

    const std::vector<CCondition*>& GetConditions() const { return mConditions; }

private:
    CConditionManager();
    ~CConditionManager() override;

    std::vector<CCondition*> mConditions;
};

#endif
