#ifndef CHUDSPRITE_H
#define CHUDSPRITE_H

#include "Rendering/GLClipping.h"
#include "Rendering/IDrawable.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/Sprite.hpp>

// A screen-space sprite: its coordinates are window pixels of the video mode,
// whatever the camera's zoom and position. Users set image, sub-rectangle,
// position, scale and colour on mSprite; SetImage also holds the image so that
// unloading its name cannot free the texture under the sprite.
class CHudSprite : public IDrawable
{
public:
    void Draw(sf::RenderTarget* target) override;
    bool AddToDigest(CSceneDigest& digest) const override;

    // Shows the whole image (null changes nothing).
    void SetImage(System::Resource::CImage* image);
    System::Resource::CImage* GetImage() const { return mImage.Get(); }
    // Clips the drawing to the rectangle, in video-mode pixels from the top.
    void SetClipRect(float left, float top, float right, float bottom);

    sf::Sprite mSprite;
    bool mClipPlaneEnabled = false;
    bool mScissorEnabled = false;
    // Plane a, b, c, d in screen pixels: what lies where a x + b y + d < 0 is cut.
    double mClipPlane[4] = {0.0, 0.0, 0.0, 0.0};
    ScissorRect mScissorRect;

private:
    System::Resource::ResourceRef<System::Resource::CImage> mImage;
};

#endif
