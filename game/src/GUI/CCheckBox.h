#ifndef CCHECKBOX_H
#define CCHECKBOX_H

#include "GUI/CGUIObject.h"

#include <memory>

class CHudSprite;

namespace GUI
{
// A box toggled by a left press, showing one of two images. Builders watch
// the change through the base callbacks of the left release.
class CCheckBox : public CGUIObject
{
public:
    CCheckBox(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CCheckBox() override;

    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    void SetImages(const std::string& checked, const std::string& unchecked);

    std::unique_ptr<CHudSprite> mCheckedSprite;
    std::unique_ptr<CHudSprite> mUncheckedSprite;
    int32_t mChecked = 0;
};
} // namespace GUI

#endif
