// A smoke test of the shipped sample data: the effects system, its particles
// and images, the effect animations and the post-processing shaders are all
// there and read without a complaint. The files are copied into a folder of
// the test's own, so nothing depends on where the tests run.
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/affectors/IAffector.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Utils/Hash.h"
#include "resourcemanager/CResourceManager.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Shader.hpp>

#include <filesystem>
#include <set>

using testing::HasSubstr;
using testing::Not;

namespace
{
// The shipped effects, particles and animation list in a working folder of
// the test's own.
class SampleEffectsDataTest : public testing::Test
{
protected:
    // The effects and particles trees are copied whole, but of the physicals only the animation
    // list. The members are already built when this body runs, so the source path must not depend
    // on the working directory.
    SampleEffectsDataTest()
    {
        // The path is joined by the compiler from two adjacent literals, so HV_SOURCE_DIR must
        // expand to a string literal.
        const std::filesystem::path source = HV_SOURCE_DIR "/data";
        const std::filesystem::path target = folder.Path() / "data";
        // The recursive copy creates each tree's own folder but not its missing parents, so the
        // target has to exist first.
        std::filesystem::create_directories(target);
        for (const char* tree : {"effects", "particles"})
            std::filesystem::copy(source / tree, target / tree, std::filesystem::copy_options::recursive);
        // copy_file creates no folders, so this one is made beforehand.
        std::filesystem::create_directories(target / "physicals");
        std::filesystem::copy_file(source / "physicals/all.anims", target / "physicals/all.anims");
    }

    // The folder is declared before cwd because cwd is built from its path.
    TempFolder folder;
    ScopedWorkingDir cwd{folder.Path()};
};
} // namespace

TEST_F(SampleEffectsDataTest, TheEffectsSystemLoadsEveryPartWithoutComplaint)
{
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    part::renderer::CSpriteRenderer::GetSingleton();
    System::Resource::CResourceManager::GetSingleton()->GetImage("data/particles/particles.png");
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    // Recording starts after the singletons and the particle image have been fetched, so only what
    // Init prints is judged.
    RecordedDiagnostics recorded;
    EXPECT_TRUE(effects->Init("data/effects/effects.xml"));
    const std::string printed = recorded.Take();
    // The match is case-sensitive, hence the spellings side by side. "Not known" is how the
    // particle manager reports an affector type it cannot read. Other output is allowed.
    for (const char* complaint : {"ERROR", "Error", "WARNING", "warning", "Not known"})
        EXPECT_THAT(printed, Not(HasSubstr(complaint)));

    EXPECT_EQ(part::renderer::CSpriteRenderer::GetSingleton()->GetRectCount(), 4u);
    for (const char* system : {"frost", "smoke", "bloodsplatter"})
        EXPECT_NE(particles->FindSystemTemplate(SuperFastHash64(system)), nullptr) << system;
    // Blend mode 1 is what the attribute value "add" is read as.
    EXPECT_EQ(particles->FindSystemTemplate(SuperFastHash64("frost"))->blendMode, 1);
    // Seven affectors are looked up but six kinds expected: two share a kind, and the set keeps it
    // once. A name that is not found adds nothing.
    std::set<std::string> kinds;
    for (const char* affector : {"rise", "fall", "jitter", "spray", "pull", "frost-motion", "blood-motion"})
        if (part::affector::IAffector* a = particles->FindAffector(affector))
            kinds.insert(a->GetName());
    // The parentheses around the set keep the preprocessor from splitting its braces at the commas
    // into extra macro arguments.
    EXPECT_EQ(kinds,
              (std::set<std::string>{"Incremental", "Random", "Spray", "PointMass", "Merge", "Merge3"}));
}

TEST_F(SampleEffectsDataTest, EveryImageAndAnimationAnEffectNamesExists)
{
    std::vector<std::string> images = {"data/effects/wave.png",
                                       "data/effects/firecircle.png",
                                       "data/effects/frost-wave.png",
                                       "data/effects/entangle.png",
                                       "data/effects/item-circle.png",
                                       "data/effects/lightning.png",
                                       "data/effects/straight-lightning.png",
                                       "data/particles/particles.png"};
    for (int i = 1; i <= 5; ++i)
        images.push_back("data/effects/magic/magiccircle" + std::to_string(i) + ".png");
    for (int i = 1; i <= 4; ++i)
        images.push_back("data/effects/blood/blood" + std::to_string(i) + ".png");
    for (const std::string& image : images)
    {
        // sf::Image decodes into main memory, so the files are checked without creating a texture.
        sf::Image loaded;
        EXPECT_TRUE(loaded.loadFromFile(image)) << image;
    }

    CAnimationManager* animations = CAnimationManager::GetSingleton();
    // The list grows to 1 + 3 * (16 + 14) = 91 names: one meditation animation, then full and mini
    // explosions in three colours.
    std::vector<std::string> names = {"core/anim/effects/meditation"};
    for (const char* colour : {"test", "green", "blue"})
    {
        for (int i = 1; i <= 16; ++i)
            names.push_back(std::string("core/anim/effects/") + colour + "-explosions/" + std::to_string(i));
        for (int i = 1; i <= 14; ++i)
            names.push_back(std::string("core/anim/effects/") + colour + "-explosions/mini/" +
                            std::to_string(i));
    }
    for (const std::string& name : names)
        EXPECT_EQ(animations->GetAnimations().count(name), 1u) << name;

    // The software light is the same read upside down.
    sf::Image darken;
    // This has to stop the test on failure, since the size and pixels read below mean nothing
    // without the image.
    ASSERT_TRUE(darken.loadFromFile("data/effects/postfx/darken.png"));
    const sf::Vector2u size = darken.getSize();
    // Row y is compared with its mirror row; in an image 4 rows high, row 0 is paired with row 3
    // and row 1 with row 2. Columns are sampled at 0, 7, 14 and so on, and the first mismatch ends
    // the test.
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; x += 7)
            ASSERT_EQ(darken.getPixel(x, y), darken.getPixel(x, size.y - 1 - y)) << x << "," << y;
}

TEST_F(SampleEffectsDataTest, ThePostProcessingShadersCompile)
{
    // Without shader support loading would fail whatever the files contain, so the test is skipped
    // instead of failed.
    if (!sf::Shader::isAvailable())
        GTEST_SKIP() << "no shader support on this display";
    for (const char* file : {"data/effects/postfx/darken.sfx", "data/effects/postfx/colorize.sfx",
                             "data/effects/postfx/normalmapping.sfx"})
    {
        sf::Shader shader;
        RecordedDiagnostics recorded;
        EXPECT_TRUE(shader.loadFromFile(file, sf::Shader::Fragment)) << file;
        // Loading must also be silent: a shader that compiles but makes something print a message
        // still fails here.
        EXPECT_EQ(recorded.Text(), "") << file;
    }
}
