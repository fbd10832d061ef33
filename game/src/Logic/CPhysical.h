#ifndef CPHYSICAL_H
#define CPHYSICAL_H

#include "Map/SceneNode.h"
#include "Rendering/ICameraTarget.h"
#include "Utils/Memory/CSafePtrable.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CPhysicalTemplate;
class CDisplayable;
class CStats;
class CAppliedEffectContainer;
class CBleeder;
class CSummonContainer;
struct SAnimation;

// A world object: a named body with a position in tiles, a velocity, a
// collision shape, one category bit, and a main sprite and a shadow sprite
// made on demand. The physical registry creates and deletes physicals; code
// that wants one gone calls Kill and the registry removes it at its next
// sweep. Holders that do not own a physical keep it through a safe pointer.
class CPhysical : public ICameraTarget, public Memory::CSafePtrable<CPhysical>
{
public:
    static constexpr int kDefaultLayer = 50;
    static constexpr int kShadowLayer = 83;

    // Files the physical at once in the current map's quadtree; registering
    // it with the registry is the registry's business (Create<T>).
    explicit CPhysical(const std::wstring& name);
    virtual ~CPhysical();
    CPhysical(const CPhysical&) = delete;
    CPhysical& operator=(const CPhysical&) = delete;

    // Moves by the velocity; the previous position is where it stood.
    virtual void Update(float secondsElapsed);
    // A circle of that radius.
    virtual void SetRadius(float radius);
    // A real death: the physical is removed at the registry's next sweep and
    // its removal raises the quest death events.
    virtual void Kill();
    virtual CStats* GetStats() { return nullptr; }
    virtual CAppliedEffectContainer* GetAppliedEffects() { return nullptr; }
    virtual CBleeder* GetBleeder() { return nullptr; }
    virtual bool IsDead() const { return mDead; }

    sf::Vector2f GetCameraTargetPosition() const override { return mPosition; }

    // Moves the sprites along; the scene node is refiled by the quadtree at
    // its next Refile. Whatever changes the bounds (place, radius, box, the
    // sprite and its size) goes through a setter that tells the quadtree.
    void SetPosition(const sf::Vector2f& position, bool alsoPrevious = false);
    // One step of its velocity; the previous position keeps where it was. A
    // physical at rest is not marked as moved, so the quadtree leaves it be.
    void MoveBy(float secondsElapsed);
    // A box of that size; the radius becomes half its diagonal.
    void SetBox(const sf::Vector2f& size);
    void SetRotation(int degrees);
    void SetImage(const std::string& name);
    void SetAnimation(const SAnimation* animation);
    void SetAnimationByName(const std::string& name);
    // Colours the main sprite; the shadow keeps its own colour.
    void SetColor(float red, float green, float blue, float alpha);
    // Takes the main sprite to another layer (now, when it exists).
    void SetLayer(int layer);
    // Creates the wanted sprites that do not exist yet.
    void CheckDisplayable();

    // What the collision sweep reads of every pair comes first, together.
    bool mDead = false;
    // Set by a real death (Kill and the kills of derived classes), so that
    // removal for any other reason (map unload, KillAll, the editor's erase)
    // raises no quest event.
    bool mKilled = false;
    bool mHasShadow = false;
    bool mHasDisplayable = true;
    uint32_t mCategory = 0;
    // 0 circle, 1 box.
    int32_t mShape = 0;
    float mRadius = 0.5f;
    sf::Vector2f mPosition;
    sf::Vector2f mPrevPosition;
    sf::Vector2f mVelocity;
    sf::Vector2f mBoxSize{1.0f, 1.0f};
    std::unique_ptr<SceneNode> mSceneNode;
    CDisplayable* mDisplayable = nullptr;
    CDisplayable* mShadow = nullptr;
    float mShadowOffset = 0.1f;
    int32_t mRotation = 0;
    // Held: a template read again while its physicals live stays for them.
    System::Resource::ResourceRef<CPhysicalTemplate> mTemplate;
    std::wstring mName;
    std::wstring mGenre;
    std::string mImage;
    const SAnimation* mAnimation = nullptr;
    std::array<float, 4> mColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t mLayer = kDefaultLayer;
    int32_t mIndex = -1;
    CSummonContainer* mSummonContainer = nullptr;

    // The bounds the quadtree files it by (place, box, sprite size) changed;
    // the setters call it, and so does whoever resizes a sprite directly.
    void MarkMoved();

private:
    void PlaceSprites();
    // Whether every sprite the physical wants exists and shows the animation.
    bool ShowsAnimation(const SAnimation* animation) const;
};

#endif
