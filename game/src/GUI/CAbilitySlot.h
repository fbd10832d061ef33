#ifndef CABILITYSLOT_H
#define CABILITYSLOT_H

#include "GUI/CGUIObject.h"

#include <memory>

class CHudSprite;

namespace GUI
{
// One slot of a player's ability bar, always at z 21. So far it holds its two
// pictures: the background the bar lights up during a drag, and the ability's
// image, which the root copies when a drag starts from the slot. Both are
// absent until set.
class CAbilitySlot : public CGUIObject
{
public:
    CAbilitySlot(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CAbilitySlot() override;

    std::unique_ptr<CHudSprite> mBackground;
    std::unique_ptr<CHudSprite> mImage;
};
} // namespace GUI

#endif
