#ifndef CPRIMITIVESDRAWER_H
#define CPRIMITIVESDRAWER_H

#include "IFrameListener.h"
#include "Rendering/IDrawable.h"
#include "Rendering/primitives/SPrimitiveKind.h"
#include "Utils/CSingleton.h"

#include <SFML/Graphics/Shape.hpp>
#include <SFML/System/Vector2.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Short-lived outlines over the world (region boxes, the editor's placing
// square, AI debug lines), drawn at z 32 every frame until their lifetime has
// run out. Callers usually add theirs again every step with a short lifetime.
class CPrimitivesDrawer : public CSingleton<CPrimitivesDrawer>, public IDrawable, public IFrameListener
{
    friend class CSingleton<CPrimitivesDrawer>;

public:
    static constexpr int kZIndex = 32;

    struct Primitive
    {
        std::unique_ptr<sf::Shape> shape;
        float lifetime = 0.0f;
    };

    // The kind of that name, created black with lifetime 0.5 when unknown.
    SPrimitiveKind* GetPrimitiveKind(const std::string& name);

    // Points in tiles; a negative lifetime means the kind's default.
    void AddLine(const sf::Vector2f& from, const sf::Vector2f& to, const SPrimitiveKind* kind,
                 float lifetime);
    void AddRectangle(const sf::Vector2f& corner, const sf::Vector2f& opposite, const SPrimitiveKind* kind,
                      float lifetime);

    // Draws onto the game window whatever the target, and drops the primitives
    // whose time is up after their last drawing.
    void Draw(sf::RenderTarget* target) override;
    bool AddToDigest(CSceneDigest& digest) const override;
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }

    const std::vector<Primitive>& GetPrimitives() const { return mPrimitives; }
    SPrimitiveKind* GetDefaultKind() const { return mDefaultKind; }

private:
    CPrimitivesDrawer();
    ~CPrimitivesDrawer() override;

    SPrimitiveKind* AddKind(const std::string& name, const sf::Color& color);
    void Add(std::unique_ptr<sf::Shape> shape, const SPrimitiveKind* kind, float lifetime);

    std::vector<Primitive> mPrimitives;
    std::map<std::string, std::unique_ptr<SPrimitiveKind>> mKinds;
    SPrimitiveKind* mDefaultKind = nullptr;
};

#endif
