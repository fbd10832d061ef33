#ifndef CSPRITERENDERER_H
#define CSPRITERENDERER_H

#include "Utils/CSingleton.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/VertexArray.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sf
{
class RenderTarget;
}

namespace part
{
struct Particle;

namespace renderer
{
// Draws the particles of every system as rectangles of one shared image,
// each scaled, turned and coloured as its particle says.
class CSpriteRenderer : public CSingleton<CSpriteRenderer>
{
    friend class CSingleton<CSpriteRenderer>;

public:
    struct Rect
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
    };

    // Reads the renderer configuration ("particle-renderer"): the image and
    // its rectangles, which replace those read before. False for a file of
    // another type.
    bool LoadConfig(const std::string& fileName);

    // Draws the living particles of one system with the blend mode (0 alpha,
    // 1 additive, 2 multiplicative, 3 none) in the target's current view.
    // Systems drawn one after another with the same blend mode go to the
    // target together: the last ones may wait for Flush.
    void Render(sf::RenderTarget& target, int32_t count, const Particle* particles, int32_t blendMode);
    // Draws whatever still waits.
    void Flush();

    size_t GetRectCount() const { return mRects.size(); }

private:
    CSpriteRenderer();
    ~CSpriteRenderer() override;

    System::Resource::ResourceRef<System::Resource::CImage> mImage;
    std::vector<Rect> mRects;
    // The quads waiting to be drawn, all of one blend mode and target; reused,
    // so drawing allocates nothing once it has grown.
    sf::VertexArray mVertices;
    int32_t mBatchBlendMode = 0;
    sf::RenderTarget* mBatchTarget = nullptr;
};
} // namespace renderer
} // namespace part

#endif
