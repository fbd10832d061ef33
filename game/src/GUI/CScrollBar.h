#ifndef CSCROLLBAR_H
#define CSCROLLBAR_H

#include "GUI/CGUIObject.h"

#include <cstdint>
#include <memory>

class CHudSprite;

namespace GUI
{
// A handle dragged along a track. The value follows the mouse; readers see it
// snapped to mSteps positions through GetValue, and so does the handle.
class CScrollBar : public CGUIObject
{
public:
    CScrollBar(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CScrollBar() override;

    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    // Creates the handle at z - 1 when absent.
    void SetImage(const std::string& handleImage);
    // The value snapped to the steps; with fewer than two steps the value
    // itself.
    float GetValue() const;
    // Clamped to 0..1 (not a number counts as 0); calls nothing.
    void SetValue(float value);

    std::unique_ptr<CHudSprite> mTrack;
    std::unique_ptr<CHudSprite> mHandle;
    float mValue = 0.0f;
    int32_t mSteps = 100;
    // The handle's length as a fraction of the track.
    float mHandleSize = 0.5f;
    int32_t mVertical = 0;
    bool mDragging = false;
    Callback mOnChange;
    // Called with mStepArg and the index of the step the value snapped to.
    StepCallback mOnStep;
    std::intptr_t mStepArg = 0;

private:
    void Drag(float x, float y);
};
} // namespace GUI

#endif
