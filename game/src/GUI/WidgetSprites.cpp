#include "GUI/WidgetSprites.h"

#include "GUI/CGUIObject.h"
#include "GUI/CRoot.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "audio/CAudioManager.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>

namespace GUI
{
namespace
{
const char* const kClickSound = "data/sounds/GUI_klik.ogg";
} // namespace

// A widget shows and places its drawables in its update. One made after that
// update in a step (a tooltip built while the tree updates) would otherwise
// be drawn once at the screen's corner at its picture's size.
std::unique_ptr<CHudSprite> NewSprite(uint32_t z)
{
    std::unique_ptr<CHudSprite> sprite(
        CDrawableManager::GetSingleton()->CreateHudSprite(static_cast<int>(z)));
    if (sprite)
        sprite->SetVisible(false);
    return sprite;
}

std::unique_ptr<CHudStaticText> NewText(uint32_t z)
{
    std::unique_ptr<CHudStaticText> text(
        CDrawableManager::GetSingleton()->CreateHudStaticText(static_cast<int>(z)));
    if (text)
        text->SetVisible(false);
    return text;
}

void SetSpriteImage(std::unique_ptr<CHudSprite>& sprite, uint32_t z, const std::string& imageName)
{
    System::Resource::CImage* image =
        imageName.empty() ? nullptr : System::Resource::CResourceManager::GetSingleton()->GetImage(imageName);
    // A sprite cannot let go of its picture: a fresh one stands in for it.
    if (!sprite || (!image && sprite->GetImage()))
        sprite = NewSprite(z);
    if (sprite && image)
        sprite->SetImage(image);
}

bool HasImage(const CHudSprite* sprite)
{
    return sprite && sprite->GetImage();
}

void ResizeSprite(CHudSprite& sprite, float width, float height)
{
    const sf::IntRect rect = sprite.mSprite.getTextureRect();
    if (rect.width == 0 || rect.height == 0)
        return;
    sprite.mSprite.setScale(width / static_cast<float>(rect.width), height / static_cast<float>(rect.height));
}

void PlaceSprite(CHudSprite& sprite, const CGUIObject& widget)
{
    sprite.mSprite.setPosition(widget.mPos);
    ResizeSprite(sprite, widget.mSize.x, widget.mSize.y);
    sprite.SetClipRect(widget.mClipRect.left, widget.mClipRect.top, widget.mClipRect.right,
                       widget.mClipRect.bottom);
}

void ClipToWidget(CHudStaticText& text, const CGUIObject& widget)
{
    text.SetClipRect(widget.mClipRect.left, widget.mClipRect.top, widget.mClipRect.right,
                     widget.mClipRect.bottom);
}

void PlaceText(CHudStaticText& text, const Box& box, bool centreX, bool centreY)
{
    const sf::FloatRect bounds = text.GetLocalBounds();
    // A glyph that reaches left of its origin ("J") is kept inside the box.
    const float x = centreX ? (box.left + box.right - bounds.width) / 2.0f - bounds.left
                            : box.left - std::min(0.0f, bounds.left);
    float y = box.top;
    if (centreY)
    {
        const auto [capitals, baseline] = text.GetCapitalsAndBaseline();
        y = (box.top + box.bottom - capitals - baseline) / 2.0f;
    }
    text.SetPosition(x, y);
}

void ReleaseCapture()
{
    if (CRoot* root = CRoot::GetSingletonIfExists())
        root->ReleaseCapture();
}

void TakeCapture(CGUIObject* widget)
{
    CRoot::GetSingleton()->SetCaptured(widget);
}

void PlayClickSound()
{
    System::Resource::CSound* sound =
        System::Resource::CResourceManager::GetSingleton()->GetSound(kClickSound);
    Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->PlaySound(sound, 0.0f, 0.0f);
}
} // namespace GUI
