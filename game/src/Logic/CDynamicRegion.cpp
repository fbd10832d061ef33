/*
 * Keeps the trigger state of a map region. A player contact that passes the condition starts a
 * short timer, then schedules a map switch or, when there is no next map, runs the entry effect.
 * Update counts the timer down, and IsEnabled answers from timer and condition together.
 */
#include "Logic/CDynamicRegion.h"

#include "Logic/PhysicalCategory.h"
#include "Logic/conditions/CCondition.h"
#include "Logic/conditions/CConditionManager.h"
#include "Map/CMapManager.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "editor/CEditor.h"

CDynamicRegion::CDynamicRegion(const std::wstring& name) : CPhysical(name)
{
    mCategory = PHYSICAL_REGION;
}

CDynamicRegion::~CDynamicRegion()
{
    DropCondition();
}

void CDynamicRegion::DropCondition()
{
    CCondition* condition = mCondition.Get();
    if (!condition)
        return;
    // The destructor comes through here too, so the manager is used only if it still exists.
    if (CConditionManager* manager = CConditionManager::GetSingletonIfExists())
        manager->Unregister(condition->mIndex);
    condition->Reset();
    mCondition = nullptr;
}

void CDynamicRegion::SetCondition(CCondition* condition)
{
    DropCondition();
    if (!condition)
        return;
    mCondition = condition;
    // A negative index marks a condition that is not registered; one that has an index keeps it.
    if (condition->mIndex < 0)
        CConditionManager::GetSingleton()->Register(condition);
    condition->Reset();
}

bool CDynamicRegion::IsOutlineShown() const
{
    if (mOutline != EOutline::WhileEditing)
        return mOutline == EOutline::Shown;
    const CEditor* editor = CEditor::GetSingletonIfExists();
    return editor && editor->IsEditing();
}

void CDynamicRegion::Update(float secondsElapsed)
{
    if (IsOutlineShown())
    {
        CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
        const sf::Vector2f reach(mRadius, mRadius);
        // The radius is half the side: centre (10, 10) and radius 2 give a square from (8, 8) to
        // (12, 12).
        drawer->AddRectangle(mPosition - reach, mPosition + reach,
                             drawer->GetPrimitiveKind(mHighlighted ? "region-hl" : "region"),
                             kOutlineLifetime);
    }
    if (mTriggerTimer > 0.0f)
    {
        mTriggerTimer -= secondsElapsed;
        if (mTriggerTimer < 0.0f)
            mTriggerTimer = 0.0f;
    }
}

bool CDynamicRegion::OnPlayerContact()
{
    if (CCondition* condition = mCondition.Get(); condition && !condition->Check())
        return false;
    // Each accepted contact sets the timer back to its full length instead of adding to it.
    mTriggerTimer = kTriggerTime;
    if (!mNextMap.empty())
    {
        Diagnostics::Printf("scheduled set map for %s from region %s\n", mNextMap.c_str(),
                            WStringToUtf8(mName).c_str());
        // The sweep that reported the contact still walks the quadtree that
        // the switch clears, and this region with it: the map manager runs
        // the switch once the sweep is over.
        Map::CMapManager::GetSingleton()->ScheduleMapSwitch(mNextMap, mNextMapRegion);
        return true;
    }
    if (mEffectOnEnter)
        mEffectOnEnter->ApplyAtPoint(mPosition);
    return true;
}

bool CDynamicRegion::IsEnabled() const
{
    if (mTriggerTimer <= 0.0f)
        return false;
    // The condition is checked again here, so a region can stop being enabled before its timer has
    // run out.
    CCondition* condition = mCondition.Get();
    return !condition || condition->Check();
}
