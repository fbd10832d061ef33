/*
 * Shows an image cell or an animation through one sprite, converting tiles to pixels on the way.
 * SetAnimation gets a state from CAnimationManager, and Draw copies that state's current frame to
 * the sprite just before drawing. SetStaticImage and ClearImage drop the state first, or the next
 * Draw would replace their picture. The size in tiles is kept in mSizeX and mSizeY and applied
 * again when the picture changes, since the sprite's origin and scale depend on the rectangle
 * shown.
 */
#include "Rendering/CDisplayable.h"

#include "Rendering/CSceneDigest.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Utils/Diagnostics.h"
#include "Utils/Units.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cstdint>
#include <unordered_set>

using System::Resource::CImage;
using System::Resource::CResourceManager;
using System::Resource::ImageRect;

namespace
{
// Colour components arrive as 0..1; anything outside (or not a number) would
// wrap around as a byte.
sf::Uint8 ToColorByte(float value)
{
    // Written as a negation so that NaN, for which every comparison is false, ends up as 0 too.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    // The fraction is cut off: 0.5 gives 127.5 and is stored as 127.
    return static_cast<sf::Uint8>(value * 255.0f);
}

// The names of the images and animations displayables show, one copy each
// for the whole process; the set's nodes never move, so the pointers stay
// good.
const std::string* SharedName(const std::string& name)
{
    // Inserting a name that is already present returns the existing copy. Names are not taken out
    // again, so the set grows with the number of different names.
    static std::unordered_set<std::string> names;
    return &*names.insert(name).first;
}

const std::string* NoName()
{
    // Kept in a static so that constructing a displayable costs no lookup in the set.
    static const std::string* const none = SharedName(std::string());
    return none;
}

// Widths and heights of rectangles read from data, kept within int range.
int Extent(int32_t from, int32_t to)
{
    // Subtracting in 64 bits cannot overflow: from -2000000000 to 2000000000 is 4000000000, which
    // is clamped to 2147483647. A reversed rectangle keeps its negative extent.
    const int64_t extent = static_cast<int64_t>(to) - from;
    return static_cast<int>(std::clamp<int64_t>(extent, INT32_MIN, INT32_MAX));
}
} // namespace

CDisplayable::CDisplayable() : mAnimationName(NoName()), mStaticImageName(NoName())
{
    // Starts one tile large with the origin in the middle, so the position means the centre.
    mSprite.SetSize(kTileSize, kTileSize);
    mSprite.setOrigin(kTileSize * 0.5f, kTileSize * 0.5f);
}

CDisplayable::~CDisplayable()
{
    DestroyAnimationState();
}

void CDisplayable::DestroyAnimationState()
{
    if (!mAnimationState)
        return;
    // The state is given back to the manager; if that no longer exists, only the pointer is
    // dropped.
    if (CAnimationManager* manager = CAnimationManager::GetSingletonIfExists())
        manager->DestroyAnimationState(mAnimationState);
    mAnimationState = nullptr;
}

// Needs a non-null mAnimationState, which Draw checks before calling.
void CDisplayable::ApplyCurrentFrame()
{
    const AnimationFrame frame = mAnimationState->GetCurrentFrame();
    CImage* image = CResourceManager::GetSingleton()->GetImage(frame.imageName);
    if (!image)
    {
        // The sprite keeps the picture it had, and the warning repeats with each draw that fails.
        Diagnostics::Printf("warning: CDisplayable::Draw: animation: unable to obtain image `%s'\n",
                            frame.imageName.c_str());
        return;
    }
    ImageRect rect{frame.left, frame.top, frame.right, frame.bottom};
    // A frame with an all-zero rectangle means the whole image.
    if (rect == ImageRect{})
        rect = image->GetRect(-1);
    const int width = Extent(rect.left, rect.right);
    const int height = Extent(rect.top, rect.bottom);

    mSprite.SetImage(image);
    mSprite.setTextureRect(sf::IntRect(rect.left, rect.top, width, height));
    if (frame.centerX == 0.0f && frame.centerY == 0.0f)
    {
        // The frame is stretched over the displayable's size.
        mSprite.setOrigin(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
        mSprite.SetSize(mSizeX * kTileSize, mSizeY * kTileSize);
    }
    else
    {
        // The frame keeps its own pixel size, scaled.
        float sx = mSizeX;
        float sy = mSizeY;
        if (frame.scaleWidth != 0 || frame.scaleHeight != 0)
        {
            // The scale is given in pixels per tile: a scaleWidth of 128 makes sx 2 at mSizeX 1,
            // so a frame 32 pixels wide is drawn 64 wide.
            sx = static_cast<float>(frame.scaleWidth) / kTileSize * mSizeX;
            sy = static_cast<float>(frame.scaleHeight) / kTileSize * mSizeY;
        }
        mSprite.setOrigin(frame.centerX, frame.centerY);
        mSprite.SetSize(static_cast<float>(width) * sx, static_cast<float>(height) * sy);
    }
    // Set for every frame, so a mirrored frame does not leave the next one mirrored.
    mSprite.FlipX(frame.flip);
}

void CDisplayable::Draw(sf::RenderTarget* target)
{
    if (!target || !IsInView())
        return;
    if (mAnimationState)
        ApplyCurrentFrame();
    if (mScissorRect)
        EnableScissor(*target, *mScissorRect);
    mSprite.Draw(*target);
    // Done even if this displayable set no clip, so that no clipping carries over to the next
    // drawable.
    DisableClipping(*target);
}

bool CDisplayable::AddToDigest(CSceneDigest& digest) const
{
    // The flag goes in even when false, so leaving the view changes the digest; nothing else about
    // a displayable out of view counts.
    digest.Add(static_cast<int64_t>(IsInView()));
    if (!IsInView())
        return true;
    // The frame an animation shows is put on the sprite as it draws.
    if (mAnimationState)
        digest.Add(static_cast<const void*>(&mAnimationState->GetCurrentFrame()));
    mSprite.AddToDigest(digest);
    if (mScissorRect)
        for (const int32_t value :
             {mScissorRect->x, mScissorRect->y, mScissorRect->width, mScissorRect->height})
            digest.Add(static_cast<int64_t>(value));
    return true;
}

void CDisplayable::SetAnimation(const std::string& name)
{
    if (name == *mAnimationName)
        return;
    mAnimationName = SharedName(name);
    DestroyAnimationState();
    CAnimationManager* manager = CAnimationManager::GetSingleton();
    mAnimationState = manager->NewAnimationState(manager->CreateAnimationState(name));
    if (!mAnimationState)
        Diagnostics::Printf("warning: CDisplayable::SetAnimation: unable to obtain animation `%s'\n",
                            name.c_str());
}

void CDisplayable::SetAnimation(const SAnimation* animation)
{
    // Compares definitions, not names, so two definitions that share a name are told apart. Null
    // leaves the current picture alone.
    if (!animation || (mAnimationState && mAnimationState->animation == animation))
        return;
    mAnimationName = SharedName(animation->name);
    DestroyAnimationState();
    mAnimationState = CAnimationManager::GetSingleton()->NewAnimationState(animation);
    if (!mAnimationState)
        Diagnostics::Printf("warning: CDrawable::SetAnimation: unable to obtain animation '%s'\n",
                            animation->name.c_str());
}

void CDisplayable::SetStaticImage(const std::string& name, int index, float inset)
{
    CImage* image = CResourceManager::GetSingleton()->GetImage(name);
    // The animation ends even if the image cannot be found; the sprite then keeps its last
    // picture, without the mirroring.
    DestroyAnimationState();
    mSprite.FlipX(false);
    if (!image)
    {
        Diagnostics::Printf("warning: CDisplayable::SetStaticImage: unable to obtain image `%s'\n",
                            name.c_str());
        return;
    }
    if (name != *mStaticImageName)
        mStaticImageName = SharedName(name);
    mSprite.SetImage(image);
    const ImageRect cell = image->GetRect(index);
    // The inset is cut to whole pixels: 1.5 counts as 1, and a cell from 0 to 64 becomes 1 to 63.
    // SetSubRect still stretches those 62 pixels over the full size.
    const int i = static_cast<int>(inset);
    SetSubRect(cell.left + i, cell.top + i, cell.right - i, cell.bottom - i);
}

void CDisplayable::ClearImage()
{
    DestroyAnimationState();
    // Forgetting the name lets SetAnimation start the same animation again instead of returning
    // early.
    mAnimationName = NoName();
    mStaticImageName = NoName();
    mSprite.FlipX(false);
    mSprite.ClearImage();
    mSprite.setOrigin(0.5f, 0.5f);
    mSprite.SetSize(mSizeX * kTileSize, mSizeY * kTileSize);
}

void CDisplayable::SetPosition(float x, float y)
{
    mSprite.setPosition(x * kTileSize, y * kTileSize);
}

void CDisplayable::SetSize(float x, float y)
{
    // Remembered because SetSubRect, ClearImage and ApplyCurrentFrame size the sprite from these
    // later.
    mSizeX = x;
    mSizeY = y;
    mSprite.SetSize(x * kTileSize, y * kTileSize);
}

void CDisplayable::SetSubRect(int left, int top, int right, int bottom)
{
    const int width = Extent(left, right);
    const int height = Extent(top, bottom);
    mSprite.setTextureRect(sf::IntRect(left, top, width, height));
    // The origin follows the middle of the new rectangle, so cells of different sizes stay centred
    // on the position.
    mSprite.setOrigin(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    mSprite.SetSize(mSizeX * kTileSize, mSizeY * kTileSize);
}

void CDisplayable::SetColor(float r, float g, float b, float a)
{
    mSprite.setColor(sf::Color(ToColorByte(r), ToColorByte(g), ToColorByte(b), ToColorByte(a)));
}

std::array<float, 4> CDisplayable::GetColor() const
{
    // Read back from bytes, so a component set to 0.5 returns as 127 / 255, about 0.498.
    const sf::Color color = mSprite.getColor();
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

void CDisplayable::SetClipRect(float left, float top, float right, float bottom)
{
    // A further call replaces the rectangle.
    mScissorRect = std::make_unique<ScissorRect>(ClipRectToScissor(left, top, right, bottom));
}

const ScissorRect& CDisplayable::GetScissorRect() const
{
    // Static, so the returned reference stays valid after the call.
    static const ScissorRect kNone;
    return mScissorRect ? *mScissorRect : kNone;
}
