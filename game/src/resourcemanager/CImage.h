#ifndef CIMAGE_H
#define CIMAGE_H

#include "resourcemanager/CImageAtlas.h"
#include "resourcemanager/IResource.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/Texture.hpp>

namespace System
{
namespace Resource
{
// A picture read through the data archive, with the atlas of the same name
// (".atlas" in place of the extension) when there is one.
class CImage : public IResource
{
public:
    ~CImage() override;

    const char* GetTypeName() const override { return "sf::Image"; }
    bool Load(ParamMap& params) override;

    // The rectangle to draw for atlas index `index`; the whole image for a
    // negative index or one the atlas does not have (with a warning once).
    ImageRect GetRect(int index);

    const sf::Texture& GetTexture() const { return mTexture; }
    sf::Texture& GetTexture() { return mTexture; }
    CImageAtlas* GetAtlas() const { return mAtlas.Get(); }

private:
    void WarnRect(int index, int atlasCount);

    sf::Texture mTexture;
    ImageRect mWholeRect;
    ResourceRef<CImageAtlas> mAtlas;
    bool mRectWarned = false;
};
} // namespace Resource
} // namespace System

#endif
