#ifndef CDISPLAYABLE_H
#define CDISPLAYABLE_H

#include "Rendering/CHVSprite.h"
#include "Rendering/GLClipping.h"
#include "Rendering/IDrawable.h"
#include "Utils/Memory/CSafePtrable.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <memory>
#include <string>

struct AnimationState;
struct SAnimation;

// A sprite in the world, positioned and sized in tiles (64 pixels each). It
// shows either one cell of an image or an animation, whose current frame it
// applies to its sprite every time it is drawn. Held through safe pointers
// by those that do not own it.
class CDisplayable : public IDrawable, public Memory::CSafePtrable<CDisplayable>
{
public:
    CDisplayable();
    ~CDisplayable() override;

    void Draw(sf::RenderTarget* target) override;
    bool AddToDigest(CSceneDigest& digest) const override;

    // Plays the named animation; the same name again keeps the running state.
    void SetAnimation(const std::string& name);
    // Plays that definition; the one already playing keeps its state.
    void SetAnimation(const SAnimation* animation);
    // Shows cell `index` of the image (-1: the whole image), shrunk by `inset`
    // pixels on every side.
    void SetStaticImage(const std::string& name, int index = -1, float inset = 0.0f);
    // Shows no image: a plain rectangle of the displayable's size and colour.
    void ClearImage();

    void SetPosition(float x, float y);
    void SetPosition(const sf::Vector2f& tiles) { SetPosition(tiles.x, tiles.y); }
    void SetSize(float x, float y);
    void SetUniformSize(float size) { SetSize(size, size); }
    // Shows that rectangle (left, top, right, bottom) of the current image.
    void SetSubRect(int left, int top, int right, int bottom);
    // Each component from 0 to 1; values outside are clamped.
    void SetColor(float r, float g, float b, float a);
    std::array<float, 4> GetColor() const;
    // Clips the drawing to the rectangle, in video-mode pixels from the top.
    void SetClipRect(float left, float top, float right, float bottom);

    AnimationState* GetAnimationState() const { return mAnimationState; }
    const std::string& GetAnimationName() const { return *mAnimationName; }
    const std::string& GetStaticImageName() const { return *mStaticImageName; }
    float GetSizeX() const { return mSizeX; }
    float GetSizeY() const { return mSizeY; }
    bool IsScissorEnabled() const { return mScissorRect != nullptr; }
    // The clip rectangle; an empty one while the drawing is not clipped.
    const ScissorRect& GetScissorRect() const;

    CHVSprite mSprite;

private:
    void DestroyAnimationState();
    void ApplyCurrentFrame();

    AnimationState* mAnimationState = nullptr;
    // Shared by every displayable showing that animation or image (a large
    // map's tiles show a handful of images): never a string of their own.
    const std::string* mAnimationName;
    const std::string* mStaticImageName;
    float mSizeX = 1.0f;
    float mSizeY = 1.0f;
    // Most displayables never clip (a large map's tiles): only those that do
    // keep a rectangle.
    std::unique_ptr<ScissorRect> mScissorRect;
};

#endif
