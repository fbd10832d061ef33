#ifndef CANIMATEDIMAGE_H
#define CANIMATEDIMAGE_H

#include "GUI/CGUIObject.h"

#include <memory>

class CDisplayable;

namespace GUI
{
// A frame animation shown at the widget's centre in screen space: a world
// sprite kept in place under the camera whatever its zoom. Builders give
// mDisplayable its animation.
class CAnimatedImage : public CGUIObject
{
public:
    CAnimatedImage(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CAnimatedImage() override;

    void SetVisible(bool visible, bool recursive) override;
    void Update(float dt) override;

    std::unique_ptr<CDisplayable> mDisplayable;
};
} // namespace GUI

#endif
