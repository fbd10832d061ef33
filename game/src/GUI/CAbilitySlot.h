#ifndef CABILITYSLOT_H
#define CABILITYSLOT_H

#include "GUI/CGUIObject.h"
#include "resourcemanager/ResourceRef.h"

#include <memory>

class CAbility;
class CHudSprite;

namespace GUI
{
// One slot of a player's ability bar, always at z 21: empty, or an ability
// with its icon. It is a drag source while it holds both, and a drop target
// for other slots and for the nodes of the ability-tree windows.
class CAbilitySlot : public CGUIObject
{
public:
    CAbilitySlot(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CAbilitySlot() override;

    // A left press picks the ability up into the root's payload; a drop
    // takes the payload (from a slot: swapping with it) or a tree node's
    // ability (from a node's button). Other events are ignored.
    bool OnEvent(float x, float y, int kind) override;
    // The icon follows the slot's visibility and covers its rectangle.
    void Update(float dt) override;

    // The ability (null empties the slot) with a new icon from its picture.
    void SetAbility(CAbility* ability);

    System::Resource::ResourceRef<CAbility> mAbility;
    // The ability's icon; the root copies it when a drag starts here.
    std::unique_ptr<CHudSprite> mImage;

private:
    void Drop();
    // Draggable exactly while the slot holds an ability and its icon.
    void Refresh();
};
} // namespace GUI

#endif
