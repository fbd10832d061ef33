/*
 * Holds one ability and its icon, and moves both through the root's payload during a drag. A left
 * press hands them to the payload and leaves the slot empty; the slot that receives the drop takes
 * them out again. What a drop does depends on the drag source: another slot swaps, a button of an
 * ability tree gives its node's ability, and anything else discards the payload.
 */
#include "GUI/CAbilitySlot.h"

#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "GUI/WidgetSprites.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/SAbilityTreeNode.h"
#include "Logic/CPlayerManager.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "resourcemanager/CResourceManager.h"

namespace GUI
{
namespace
{
// The pages of an ability window that Drop searches for the dragged button; a tree on a page not
// listed here cannot be a source.
const char* const kTreePages[] = {"abilities-fire", "abilities-electricity", "abilities-support",
                                  "abilities-special"};
} // namespace

CAbilitySlot::CAbilitySlot(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_ABILITY_SLOT, parent, z)
{
}

CAbilitySlot::~CAbilitySlot() = default;

void CAbilitySlot::Refresh()
{
    // Places and sizes the icon at once, without waiting for the next regular update.
    Update(0.0f);
    mDraggable = mAbility && mImage;
}

void CAbilitySlot::SetAbility(CAbility* ability)
{
    mAbility = ability;
    mImage.reset();
    mDraggable = false;
    if (!ability)
        return;
    mImage.reset(CDrawableManager::GetSingleton()->CreateHudSprite(static_cast<int>(mZ)));
    if (mImage)
    {
        mImage->SetVisible(mVisible);
        mImage->SetImage(System::Resource::CResourceManager::GetSingleton()->GetImage(ability->mIcon));
    }
    mDraggable = mImage != nullptr;
}

bool CAbilitySlot::OnEvent(float /*x*/, float /*y*/, int kind)
{
    CRoot* root = CRoot::GetSingleton();
    if (kind == EVENT_LEFT_PRESSED)
    {
        if (mAbility && mImage)
        {
            root->mPayloadAbility = mAbility;
            root->mPayloadIcon = std::move(mImage);
            // The held icon stays hidden during the drag; Drop shows it again once a slot owns it.
            root->mPayloadIcon->SetVisible(false);
            mAbility = nullptr;
            mDraggable = false;
        }
    }
    else if (kind == EVENT_DROPPED)
    {
        Drop();
    }
    return false;
}

void CAbilitySlot::Drop()
{
    CRoot* root = CRoot::GetSingleton();
    CGUIObject* source = root->GetDragSource();
    if (source && source->mKind == WIDGET_ABILITY_SLOT)
    {
        // Slot A holds X and slot B holds Y: the press on A moved X into the payload, so here Y
        // goes to A and then X to B. Dropped back on its own slot, X simply returns.
        if (source != this)
        {
            CAbilitySlot* other = static_cast<CAbilitySlot*>(source);
            other->mAbility = mAbility;
            other->mImage = std::move(mImage);
            other->Refresh();
        }
        mAbility = root->mPayloadAbility;
        mImage = std::move(root->mPayloadIcon);
        if (mImage)
            mImage->SetVisible(true);
        // Moving the icon emptied its pointer already; the ability has to be cleared by hand.
        root->mPayloadAbility = nullptr;
        Refresh();
        return;
    }
    // The ability is found by searching the trees in the players' windows for the node record
    // whose button is the drag source.
    if (source && source->mKind == WIDGET_BUTTON)
    {
        const size_t players = CPlayerManager::GetSingleton()->GetPlayers().size();
        for (size_t i = 0; i < players; ++i)
        {
            CGUIObject* window = root->FindObject("abilities" + std::to_string(i));
            if (!window)
                continue;
            for (const char* pageName : kTreePages)
            {
                CGUIObject* page = window->FindObject(pageName);
                CGUIObject* found = page ? page->FindObject("abilities") : nullptr;
                if (!found || found->mKind != WIDGET_ABILITY_TREE)
                    continue;
                const auto* tree = static_cast<CAbilityTreeDisplayer*>(found);
                for (const auto& record : tree->GetNodes())
                {
                    if (record->button.Get() != source)
                        continue;
                    mAbility = record->node ? record->node->ability.Get() : nullptr;
                    auto* button = static_cast<CButton*>(source);
                    // A sprite of the slot's own is created from the button's picture, so the tree
                    // node keeps its icon.
                    mImage.reset(CDrawableManager::GetSingleton()->CreateHudSpriteFrom(
                        button->mUpSprite.get(), static_cast<int>(mZ)));
                    Refresh();
                    return;
                }
            }
        }
        // A button that belongs to no tree node leaves the slot as it was.
        return;
    }
    root->mPayloadIcon.reset();
    root->mPayloadAbility = nullptr;
}

void CAbilitySlot::Update(float /*dt*/)
{
    if (!mImage)
        return;
    mImage->SetVisible(mVisible);
    if (!mVisible || !HasImage(mImage.get()))
        return;
    const sf::Vector2u image = mImage->mSprite.getTexture()->getSize();
    // With the origin in the middle of the picture, the position is the slot's centre whatever the
    // picture's size.
    mImage->mSprite.setOrigin(static_cast<float>(image.x) / 2.0f, static_cast<float>(image.y) / 2.0f);
    mImage->mSprite.setPosition(mPos + mSize / 2.0f);
    ResizeSprite(*mImage, mSize.x, mSize.y);
    mImage->SetClipRect(mClipRect.left, mClipRect.top, mClipRect.right, mClipRect.bottom);
}
} // namespace GUI
