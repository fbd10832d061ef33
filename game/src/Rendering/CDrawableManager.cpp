/*
 * Keeps drawables in layers and draws them from Z_MAX down to 0, so layer 0 ends up on top. Each
 * layer is a pair of parallel vectors, the pointers and a one-byte draw flag for each, and a
 * drawable remembers its layer and index, so removal and flag updates need no search. Adding,
 * removing and flag updates must keep all three in step. DrawAll and AddToDigest walk the flags
 * and touch only drawables that are to be shown.
 */
#include "Rendering/CDrawableManager.h"

#include "CGame.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Rendering/CSceneDigest.h"
#include "Rendering/IDrawable.h"
#include "Utils/Diagnostics.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstring>

IDrawable::~IDrawable()
{
    // An index of 0 or more means the drawable is still in a layer, where its pointer would
    // dangle. Drawables may outlive the manager, so its absence is allowed for.
    if (mLayerIndex >= 0)
        if (CDrawableManager* manager = CDrawableManager::GetSingletonIfExists())
            manager->RemoveDrawable(this);
}

void IDrawable::SetVisible(bool visible)
{
    if (mVisible == visible)
        return;
    // Changed before the manager is told, since UpdateDrawFlag works the flag out from the
    // drawable's own state.
    mVisible = visible;
    if (mLayerIndex >= 0)
        if (CDrawableManager* manager = CDrawableManager::GetSingletonIfExists())
            manager->UpdateDrawFlag(*this);
}

void IDrawable::SetInView(bool inView)
{
    if (mInView == inView)
        return;
    // Shares one flag with SetVisible: a drawable that comes into view stays undrawn while it is
    // invisible.
    mInView = inView;
    if (mLayerIndex >= 0)
        if (CDrawableManager* manager = CDrawableManager::GetSingletonIfExists())
            manager->UpdateDrawFlag(*this);
}

CDrawableManager::CDrawableManager()
{
    Diagnostics::Line("CDrawableManager::CDrawableManager()");
    CGame::GetSingleton()->AddFrameListener(this);
}

CDrawableManager::~CDrawableManager()
{
    Diagnostics::Line("CDrawableManager::~CDrawbleManager()");
    // Only the pointers are dropped; the drawables are not deleted here.
    for (auto& layer : mLayers)
        layer.clear();
    for (auto& flags : mDrawFlags)
        flags.clear();
}

uint8_t CDrawableManager::DrawFlagOf(const IDrawable& drawable)
{
    return drawable.GetVisible() && drawable.IsInView() ? 1 : 0;
}

void CDrawableManager::ReserveLayer(int z, size_t extra)
{
    if (z < 0 || z > Z_MAX)
        return;
    auto& layer = mLayers[static_cast<size_t>(z)];
    // Makes room for a known number of additions in both vectors, so that adding them does not
    // reallocate step by step.
    layer.reserve(layer.size() + extra);
    mDrawFlags[static_cast<size_t>(z)].reserve(layer.size() + extra);
}

void CDrawableManager::UpdateDrawFlag(const IDrawable& drawable)
{
    // A drawable in no layer has -1 in both members and no flag to update.
    if (drawable.mZIndex < 0 || drawable.mLayerIndex < 0)
        return;
    auto& flags = mDrawFlags[static_cast<size_t>(drawable.mZIndex)];
    const size_t index = static_cast<size_t>(drawable.mLayerIndex);
    if (index < flags.size())
        flags[index] = DrawFlagOf(drawable);
}

bool CDrawableManager::CheckZIndex(int z)
{
    if (z > Z_MAX)
    {
        Diagnostics::Line("warning, CDrawableManager::CreateMooMoo, zIndex > Z_MAX; returning null");
        return false;
    }
    if (z < 0)
    {
        Diagnostics::Line("warning: CDrawableManager::CreateMooMoo, zIndex < 0 ; returning null");
        return false;
    }
    return true;
}

void CDrawableManager::AddDrawable(IDrawable* drawable, int z)
{
    // The layer is checked first, so a z outside 0 to Z_MAX leaves a drawable in the layer it
    // already had.
    if (!CheckZIndex(z) || !drawable)
        return;
    // A drawable can remember only one place, so it leaves its old layer first. Adding it to the
    // same layer again moves it to the end.
    if (drawable->mZIndex >= 0)
        RemoveDrawable(drawable);
    auto& layer = mLayers[static_cast<size_t>(z)];
    layer.push_back(drawable);
    mDrawFlags[static_cast<size_t>(z)].push_back(DrawFlagOf(*drawable));
    drawable->mZIndex = static_cast<int16_t>(z);
    drawable->mLayerIndex = static_cast<int>(layer.size()) - 1;
}

IDrawable* CDrawableManager::RemoveDrawable(IDrawable* drawable)
{
    if (!drawable)
        return nullptr;
    if (drawable->mZIndex < 0 || drawable->mLayerIndex < 0)
        return drawable;
    auto& layer = mLayers[static_cast<size_t>(drawable->mZIndex)];
    auto& flags = mDrawFlags[static_cast<size_t>(drawable->mZIndex)];
    const size_t index = static_cast<size_t>(drawable->mLayerIndex);
    // The slot must really hold this drawable before anything is overwritten.
    if (index < layer.size() && layer[index] == drawable)
    {
        // The last drawable and its flag fill the hole.
        IDrawable* last = layer.back();
        // Removing B from A, B, C, D gives A, D, C, and D's index changes from 3 to 1. This takes
        // constant time but does not keep the order within the layer.
        layer[index] = last;
        flags[index] = flags.back();
        last->mLayerIndex = static_cast<int>(index);
        layer.pop_back();
        flags.pop_back();
    }
    // Comes after the fill: a drawable that was itself the last has just been given its index
    // again.
    drawable->mZIndex = -1;
    drawable->mLayerIndex = -1;
    return drawable;
}

void CDrawableManager::DestroyDrawable(IDrawable* drawable)
{
    if (!drawable)
    {
        Diagnostics::Line("warning: CDrawableManager::DestroyDrawable: tried to destroy null drawable");
        return;
    }
    // Taken out while the object is still whole; its destructor then finds an index of -1 and has
    // nothing left to remove.
    RemoveDrawable(drawable);
    delete drawable;
}

namespace
{
template <typename T>
T* CreateIn(CDrawableManager* manager, int z)
{
    // Checked before allocating, because AddDrawable would refuse the layer and nothing would then
    // hold the new object.
    if (!CDrawableManager::CheckZIndex(z))
        return nullptr;
    T* drawable = new T();
    manager->AddDrawable(drawable, z);
    return drawable;
}
} // namespace

CHudSprite* CDrawableManager::CreateHudSprite(int z)
{
    return CreateIn<CHudSprite>(this, z);
}

CHudStaticText* CDrawableManager::CreateHudStaticText(int z)
{
    return CreateIn<CHudStaticText>(this, z);
}

CDisplayable* CDrawableManager::CreateDisplayable(int z)
{
    return CreateIn<CDisplayable>(this, z);
}

CHudSprite* CDrawableManager::CreateHudSpriteFrom(IDrawable* source, int z)
{
    if (!source)
        return nullptr;
    // A z of -1 means the source's own layer. If the source is in none, this stays -1 and CreateIn
    // returns null.
    if (z == -1)
        z = source->mZIndex;
    System::Resource::CImage* image = nullptr;
    const sf::Texture* texture = nullptr;
    // Any other kind of drawable matches neither cast, so the new sprite starts without a picture.
    if (const CDisplayable* displayable = dynamic_cast<const CDisplayable*>(source))
    {
        image = displayable->mSprite.GetImage();
        texture = displayable->mSprite.getTexture();
    }
    else if (const CHudSprite* hud = dynamic_cast<const CHudSprite*>(source))
    {
        image = hud->GetImage();
        texture = hud->mSprite.getTexture();
    }
    CHudSprite* sprite = CreateIn<CHudSprite>(this, z);
    if (!sprite)
        return nullptr;
    // The image is preferred; a bare texture is used only without one, and the true argument
    // resets the sprite's rectangle to the whole texture.
    if (image)
        sprite->SetImage(image);
    else if (texture)
        sprite->mSprite.setTexture(*texture, true);
    return sprite;
}

bool CDrawableManager::AddToDigest(CSceneDigest& digest) const
{
    // Follows the order of DrawAll, so a change in drawing order changes the digest.
    for (int z = Z_MAX; z >= 0; --z)
    {
        const auto& layer = mLayers[static_cast<size_t>(z)];
        const auto& flags = mDrawFlags[static_cast<size_t>(z)];
        // Added for empty layers as well, so the same drawable in another layer gives a different
        // digest.
        digest.Add(static_cast<int64_t>(z));
        for (size_t i = 0; i < layer.size(); ++i)
        {
            uint64_t eight = 0;
            // Eight flags are read as one number, which is zero only if all are zero. With 20
            // hidden drawables two steps skip 16 and the last four are tested singly. The copy
            // avoids reading from an unaligned address.
            while (i + sizeof eight <= flags.size() &&
                   (std::memcpy(&eight, flags.data() + i, sizeof eight), eight == 0))
                i += sizeof eight;
            // The skip may have run to the end of the layer, so the index is checked again before
            // use.
            if (i >= layer.size() || !flags[i])
                continue;
            digest.Add(static_cast<const void*>(layer[i]));
            // One drawable that returns false ends the walk, and the result then holds for the
            // whole scene.
            if (!layer[i]->AddToDigest(digest))
                return false;
        }
    }
    return true;
}

void CDrawableManager::DrawAll(sf::RenderTarget* target)
{
    // Null stands for the game window, which may itself be missing.
    if (!target)
        target = CGame::GetSingleton()->mWindow;
    if (!target)
        return;
    // Animations ask for each frame's picture by name as they draw.
    const System::Resource::CResourceManager::CSteadyScope steady;
    for (int z = Z_MAX; z >= 0; --z)
    {
        // Index loop: a drawable may add or remove drawables while it draws.
        // Hidden drawables cost one byte each: the flag array is read, not
        // the drawable.
        const auto& layer = mLayers[static_cast<size_t>(z)];
        const auto& flags = mDrawFlags[static_cast<size_t>(z)];
        // The size is read again on every turn, so drawables added to this layer during the pass
        // are drawn in it too.
        for (size_t i = 0; i < layer.size(); ++i)
        {
            // Eight hidden ones at a time.
            uint64_t eight = 0;
            while (i + sizeof eight <= flags.size() &&
                   (std::memcpy(&eight, flags.data() + i, sizeof eight), eight == 0))
                i += sizeof eight;
            // The flag is read just before drawing, so one hidden by an earlier drawable of this
            // pass is already left out.
            if (i < layer.size() && flags[i])
                layer[i]->Draw(target);
        }
    }
}
