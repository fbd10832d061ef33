/*
 * Draws a position in a list of pictures with two sprites: the picture at that position, and the
 * next one laid over it with an alpha that grows as the position moves on. The setters store the
 * position and raise a flag, so nothing changes on screen until Update runs. Update assigns the
 * pictures, decides visibility, sets the colours, then cuts, places and turns both sprites.
 */
#include "GUI/CImageBox.h"

#include "GUI/WidgetSprites.h"
#include "Rendering/CHudSprite.h"

#include <algorithm>
#include <cmath>

namespace GUI
{
CImageBox::CImageBox(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_IMAGE_BOX, parent, z)
{
    // The widget takes two depths, z and z - 1; z is unsigned, so it must be at least 1 or the
    // second would wrap.
    mZLayers = 2;
    mFrontSprite = NewSprite(z);
    mBlendSprite = NewSprite(z - 1);
}

// Defined here because the header only declares CHudSprite, and the unique_ptr members need the
// full type to delete it.
CImageBox::~CImageBox() = default;

bool CImageBox::OnEvent(float x, float y, int kind)
{
    CGUIObject::OnEvent(x, y, kind);
    if (kind == EVENT_LEFT_PRESSED)
        ReleaseCapture();
    return false;
}

void CImageBox::SetFraction(float value)
{
    // Not a number is no position in the list.
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, kMaxFraction);
    // Setting the same value again, even every frame, does not cause the images to be assigned
    // again.
    if (clamped != mFraction)
    {
        mFraction = clamped;
        mChanged = true;
    }
}

// With three images, n = 1 gives 0.5, which is image 1 unblended; n = 2 gives 1, clamped just
// below, so image 2 covers image 1 almost fully.
void CImageBox::SetImageIndex(int n)
{
    // One image would make the divisor 0.
    if (mImages.size() < 2)
        SetFraction(0.0f);
    else
        SetFraction(static_cast<float>(n) / static_cast<float>(mImages.size() - 1));
}

// Needs a non-empty list, since count - 1 would wrap. With three images and fraction 0.75 the
// position is 1.5: image 1 goes below, image 2 above, and mBlend is 0.5.
void CImageBox::AssignImages()
{
    const size_t count = mImages.size();
    const float last = static_cast<float>(count - 1);
    // Builders may also write the fraction directly.
    const float fraction = std::isnan(mFraction) ? 0.0f : std::clamp(mFraction, 0.0f, kMaxFraction);
    const size_t i = std::min(static_cast<size_t>(fraction * last), count - 1);
    const size_t j = i + 1 < count ? i + 1 : count - 1;
    mBlend = fraction * last - static_cast<float>(i);
    SetSpriteImage(mFrontSprite, mZ, mImages[i]);
    SetSpriteImage(mBlendSprite, mZ - 1, mImages[j]);
    mChanged = false;
}

// The lower picture keeps the full opacity during a fade, so the background does not show through
// halfway. Opacity 0.5 with mBlend 0.5 gives alphas 127 and 63.
void CImageBox::ApplyOpacity()
{
    const float opacity = std::isnan(mOpacity) ? 1.0f : std::clamp(mOpacity, 0.0f, 1.0f);
    const auto alpha = [](float share) { return static_cast<sf::Uint8>(share * 255.0f); };
    if (mFrontSprite)
        mFrontSprite->mSprite.setColor(sf::Color(255, 255, 255, alpha(opacity)));
    if (mBlendSprite)
        mBlendSprite->mSprite.setColor(sf::Color(255, 255, 255, alpha(mBlend * opacity)));
}

// An 80 by 80 part at (10, 10) of a 100 by 100 picture, for shape 2, widens to 100, is cut to a
// height of 50 and ends at (0, 25).
sf::FloatRect CImageBox::ShapedPart(const sf::FloatRect& part, const sf::Vector2f& picture, float shape)
{
    // Written as negations so that NaN is also returned untouched instead of reaching the
    // divisions.
    if (!(part.width > 0.0f) || !(part.height > 0.0f) || !(shape > 0.0f))
        return part;
    const sf::Vector2f middle(part.left + part.width / 2.0f, part.top + part.height / 2.0f);
    sf::Vector2f size(part.width, part.height);
    // Grown across or down to the shape as far as the picture reaches, then
    // cut to it.
    if (size.x / size.y > shape)
        size.y = std::min(size.x / shape, picture.y);
    else
        size.x = std::min(size.y * shape, picture.x);
    if (size.x / size.y > shape)
        size.x = size.y * shape;
    else
        size.y = size.x / shape;
    const float left = std::clamp(middle.x - size.x / 2.0f, 0.0f, std::max(0.0f, picture.x - size.x));
    const float top = std::clamp(middle.y - size.y / 2.0f, 0.0f, std::max(0.0f, picture.y - size.y));
    return sf::FloatRect(left, top, size.x, size.y);
}

void CImageBox::Arrange(CHudSprite& sprite) const
{
    const sf::Vector2u image = sprite.mSprite.getTexture()->getSize();
    const float width = static_cast<float>(image.x);
    const float height = static_cast<float>(image.y);
    sf::FloatRect shown((width - width * mCropSize) * mCropAnchor.x,
                        (height - height * mCropSize) * mCropAnchor.y, width * mCropSize, height * mCropSize);
    if (mKeepAspect && mSize.x > 0.0f && mSize.y > 0.0f)
        shown = ShapedPart(shown, sf::Vector2f(width, height), mSize.x / mSize.y);
    sprite.mSprite.setTextureRect(sf::IntRect(static_cast<int>(shown.left), static_cast<int>(shown.top),
                                              static_cast<int>(shown.width), static_cast<int>(shown.height)));
    // The origin is the middle of the shown part and the position the middle of the box, so the
    // picture turns about its centre.
    sprite.mSprite.setOrigin(shown.width / 2.0f, shown.height / 2.0f);
    sprite.mSprite.setPosition(mPos + mSize / 2.0f);
    ResizeSprite(sprite, mSize.x, mSize.y);
    sprite.SetClipRect(mClipRect.left, mClipRect.top, mClipRect.right, mClipRect.bottom);
}

bool CImageBox::WholeInClip() const
{
    if (!InClippingParent())
        return true;
    // Rounding of the layout's pixels is no cut.
    constexpr float kTolerance = 0.5f;
    return mPos.x >= std::floor(mClipRect.left) - kTolerance &&
           mPos.y >= std::floor(mClipRect.top) - kTolerance &&
           mPos.x + mSize.x <= mClipRect.right + kTolerance &&
           mPos.y + mSize.y <= mClipRect.bottom + kTolerance;
}

void CImageBox::Update(float dt)
{
    // With an empty list the flag stays raised and the sprites keep what they had.
    if (mChanged && !mImages.empty())
        AssignImages();
    const bool shown = mVisible && WholeInClip();
    for (CHudSprite* sprite : {mFrontSprite.get(), mBlendSprite.get()})
        if (sprite)
            sprite->SetVisible(shown);
    // A box that is not shown also stops turning, and goes on from the same angle later.
    if (!shown)
        return;
    ApplyOpacity();
    if (HasImage(mFrontSprite.get()))
    {
        Arrange(*mFrontSprite);
        mFrontSprite->mSprite.rotate(mRotationSpeed * dt);
    }
    if (HasImage(mBlendSprite.get()))
    {
        Arrange(*mBlendSprite);
        // Copied after the front sprite has turned, so the two pictures stay aligned through a
        // fade.
        if (mFrontSprite)
            mBlendSprite->mSprite.setRotation(mFrontSprite->mSprite.getRotation());
    }
}
} // namespace GUI
