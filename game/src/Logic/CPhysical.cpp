/*
 * Holds a world object's position, shape and look, and passes changes on to the quad tree and to
 * its two sprites, the body and the shadow. Sprites are made late: CheckDisplayable creates them
 * when an image or animation is first set, from the layer, colour, position and rotation stored by
 * then. Each update moves the object by its velocity. Destruction undoes these links and, for a
 * killed object, tells the quests.
 */
#include "Logic/CPhysical.h"

#include "Logic/CPhysicalTemplate.h"
#include "Logic/Quests/CPhysicalDeathByGenre.h"
#include "Logic/Quests/CPhysicalDeathById.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/animations/AnimationState.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"

#include <cmath>

CPhysical::CPhysical(const std::wstring& name) : mName(name)
{
    mSceneNode = std::make_unique<SceneNode>();
    mSceneNode->mPhysical = this;
    // The tree gets a raw pointer while this object keeps ownership, so the destructor must remove
    // the node before freeing it.
    Map::CMapManager::GetSingleton()->GetQuadTree()->Insert(mSceneNode.get());
}

CPhysical::~CPhysical()
{
    if (mSceneNode)
    {
        if (Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists())
            maps->GetQuadTree()->Remove(mSceneNode.get(), false);
        mSceneNode.reset();
    }
    CDrawableManager* drawables = CDrawableManager::GetSingletonIfExists();
    for (CDisplayable** sprite : {&mDisplayable, &mShadow})
    {
        if (!*sprite)
            continue;
        // At shutdown the drawable manager may already be gone, and the sprites are then deleted
        // directly.
        if (drawables)
            drawables->DestroyDrawable(*sprite);
        else
            delete *sprite;
        *sprite = nullptr;
    }
    // Particle systems and graphical effects must not go on following it.
    if (part::CParticleManager* particles = part::CParticleManager::GetSingletonIfExists())
        particles->DetachFromPhysical(this);
    if (CGraphicalEffects* effects = CGraphicalEffects::GetSingletonIfExists())
        effects->DetachFromPhysical(this);
    // Without quests (the engine shutting down) nobody hears of the death.
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingletonIfExists();
    // An object destroyed without having been killed raises no quest event. A killed one with both
    // a name and a genre raises two.
    if (!mKilled || !quests)
        return;
    if (!mName.empty())
        quests->DispatchEvent(Quests::CPhysicalDeathById(mName));
    if (!mGenre.empty())
        quests->DispatchEvent(Quests::CPhysicalDeathByGenre(mGenre));
}

void CPhysical::Update(float secondsElapsed)
{
    MoveBy(secondsElapsed);
}

void CPhysical::MoveBy(float secondsElapsed)
{
    // Recorded even when the object stands still, so the previous position then equals the current
    // one.
    mPrevPosition = mPosition;
    // Passing false keeps the previous position just recorded. A velocity of 10 over 0.5 seconds
    // moves the object 5 units.
    if (mVelocity != sf::Vector2f(0.0f, 0.0f))
        SetPosition(mPosition + mVelocity * secondsElapsed, false);
}

void CPhysical::SetRadius(float radius)
{
    mShape = 0;
    mRadius = radius;
    // The box encloses the circle: a radius of 5 gives a 10 by 10 box.
    mBoxSize = sf::Vector2f(2.0f * radius, 2.0f * radius);
    MarkMoved();
}

void CPhysical::Kill()
{
    mDead = true;
    mKilled = true;
}

void CPhysical::SetPosition(const sf::Vector2f& position, bool alsoPrevious)
{
    mPosition = position;
    MarkMoved();
    if (mDisplayable)
        mDisplayable->SetPosition(mPosition);
    if (mShadow)
        mShadow->SetPosition(mPosition + sf::Vector2f(mShadowOffset, mShadowOffset));
    // For a jump rather than a step: both positions become equal, leaving no movement between
    // them.
    if (alsoPrevious)
        mPrevPosition = mPosition;
}

void CPhysical::SetBox(const sf::Vector2f& size)
{
    mShape = 1;
    mBoxSize = size;
    // Half the diagonal, so the circle reaches the corners: a 6 by 8 box gives a radius of 5.
    mRadius = std::sqrt(size.x * size.x + size.y * size.y) / 2.0f;
    MarkMoved();
}

void CPhysical::SetRotation(int degrees)
{
    mRotation = degrees;
    for (CDisplayable* sprite : {mDisplayable, mShadow})
        if (sprite)
            sprite->mSprite.setRotation(ToSfmlRotation(static_cast<float>(degrees)));
}

void CPhysical::SetImage(const std::string& name)
{
    mImage = name;
    CheckDisplayable();
    for (CDisplayable* sprite : {mDisplayable, mShadow})
        if (sprite)
            sprite->SetStaticImage(name, -1, 0.0f);
}

void CPhysical::SetAnimation(const SAnimation* animation)
{
    // An actor asks for the animation it shows every frame: while each
    // sprite it has shows it already, its sprites stay as they are.
    if (animation && animation == mAnimation && ShowsAnimation(animation))
        return;
    CheckDisplayable();
    mAnimation = animation;
    for (CDisplayable* sprite : {mDisplayable, mShadow})
        if (sprite)
            sprite->SetAnimation(animation);
}

bool CPhysical::ShowsAnimation(const SAnimation* animation) const
{
    // A wanted sprite that does not exist yet counts as not showing, so SetAnimation goes on and
    // creates it.
    if ((mHasDisplayable && !mDisplayable) || (mHasShadow && !mShadow))
        return false;
    for (const CDisplayable* sprite : {mDisplayable, mShadow})
        if (sprite && (!sprite->GetAnimationState() || sprite->GetAnimationState()->animation != animation))
            return false;
    return true;
}

void CPhysical::SetAnimationByName(const std::string& name)
{
    CheckDisplayable();
    if (mDisplayable)
    {
        mDisplayable->SetAnimation(name);
        // Takes the animation back from the sprite, so a later SetAnimation with the same one can
        // be skipped.
        if (const AnimationState* state = mDisplayable->GetAnimationState())
            mAnimation = state->animation;
    }
    if (mShadow)
        mShadow->SetAnimation(name);
}

void CPhysical::SetColor(float red, float green, float blue, float alpha)
{
    // Stored even without a sprite, because CheckDisplayable applies it on creation. The shadow
    // keeps its own colour.
    mColor = {red, green, blue, alpha};
    if (mDisplayable)
        mDisplayable->SetColor(red, green, blue, alpha);
}

void CPhysical::SetLayer(int layer)
{
    // Before the sprite exists the layer is only remembered, as when CObstacle sets it in its
    // constructor. The shadow's layer does not change.
    mLayer = layer;
    if (mDisplayable)
        CDrawableManager::GetSingleton()->AddDrawable(mDisplayable, layer);
}

void CPhysical::CheckDisplayable()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    if (mHasDisplayable && !mDisplayable)
    {
        mDisplayable = drawables->CreateDisplayable(mLayer);
        if (!mDisplayable)
        {
            Diagnostics::Line("error: CPhysical::CheckDisplayable, mDisplayable null, returning");
            // Returning here also leaves the shadow uncreated and the sprites unplaced until the
            // next call.
            return;
        }
        mDisplayable->SetColor(mColor[0], mColor[1], mColor[2], mColor[3]);
    }
    if (mHasShadow && !mShadow)
    {
        mShadow = new CDisplayable();
        drawables->AddDrawable(mShadow, kShadowLayer);
        // Black at a quarter opacity.
        mShadow->SetColor(0.0f, 0.0f, 0.0f, 0.25f);
    }
    // New sprites know nothing of earlier moves, so they are given the stored position and
    // rotation.
    PlaceSprites();
}

void CPhysical::MarkMoved()
{
    // Tolerates a missing map manager, so moving an object stays possible when there is no tree to
    // inform.
    if (Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists())
        maps->GetQuadTree()->MarkMoved(mSceneNode.get());
}

void CPhysical::PlaceSprites()
{
    SetPosition(mPosition, false);
    SetRotation(mRotation);
}
