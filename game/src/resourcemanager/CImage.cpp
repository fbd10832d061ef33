/*
 * Loads a picture into a texture, links it with the atlas beside it and answers which rectangle to
 * draw for an index. Load has to come first, since it sets the whole-image rectangle that GetRect
 * falls back on. Image and atlas point at each other, and the image clears the atlas's pointer
 * when it goes. One flag per image keeps the warnings from repeating at each draw.
 */
#include "resourcemanager/CImage.h"

#include "Utils/Diagnostics.h"
#include "resourcemanager/CResourceManager.h"
#include "resourcemanager/VFSReader.h"

namespace System
{
namespace Resource
{
CImage::~CImage()
{
    // Images such as "a.png" and "a.jpg" share "a.atlas", and the later load takes over its
    // pointer. Only the image it still names may clear it.
    if (mAtlas && mAtlas->mImage == this)
        mAtlas->mImage = nullptr;
}

bool CImage::Load(ParamMap& params)
{
    const auto name = params.find("name");
    if (name == params.end())
        return false;
    const IO::FileData file = IO::VFSReader::GetSingleton()->ReadFile(name->second);
    if (!file)
        return false;
    if (!mTexture.loadFromMemory(file.data.get(), file.length))
        return false;
    const sf::Vector2u size = mTexture.getSize();
    mWholeRect = ImageRect{0, 0, static_cast<int32_t>(size.x), static_cast<int32_t>(size.y)};

    // Only the last extension is replaced: "ui.v2.png" looks for "ui.v2.atlas". Without an atlas
    // the load still succeeds.
    const size_t dot = name->second.rfind('.');
    if (dot != std::string::npos)
    {
        const std::string atlasName = name->second.substr(0, dot) + ".atlas";
        if (CImageAtlas* atlas = CResourceManager::GetSingleton()->GetImageAtlas(atlasName))
        {
            mAtlas.Reset(atlas);
            atlas->mImage = this;
        }
    }
    return true;
}

void CImage::WarnRect(int index, int atlasCount)
{
    if (mAtlas)
        Diagnostics::Printf(
            "CImage::GetRect: WARNING: requested rect %d for image %s, but the atlas contains only %d "
            "rects.\n",
            index, mName.c_str(), atlasCount);
    else
        Diagnostics::Printf(
            "CImage::GetRect: WARNING: requested rect %d for image %s, but no atlas was specified.\n", index,
            mName.c_str());
    CResourceManager* resources = CResourceManager::GetSingletonIfExists();
    if (resources && resources->TakeRectExplanation())
    {
        Diagnostics::Write("The whole image will be displayed instead");
        Diagnostics::Line("(This warning is displayed only once per image file");
    }
    mRectWarned = true;
}

ImageRect CImage::GetRect(int index)
{
    // A negative index is a plain request for the whole image, so it does not warn.
    if (index < 0)
        return mWholeRect;
    if (mAtlas)
    {
        const std::vector<ImageRect>& rects = mAtlas->GetRects();
        // With 3 rectangles the indices 0 to 2 pass and 3 warns.
        if (static_cast<size_t>(index) < rects.size())
        {
            // A line of the atlas that held no rectangle (warned at its load).
            const ImageRect& rect = rects[static_cast<size_t>(index)];
            return rect.IsEmpty() ? mWholeRect : rect;
        }
        if (!mRectWarned)
            WarnRect(index, static_cast<int>(rects.size()));
        return mWholeRect;
    }
    if (mRectWarned)
        return mWholeRect;
    if (index == 0)
    {
        // Index 0 without an atlas is accepted silently, but it uses up the warning: a later index
        // 5 gets the whole image with no message.
        mRectWarned = true;
        return mWholeRect;
    }
    WarnRect(index, 0);
    return mWholeRect;
}
} // namespace Resource
} // namespace System
