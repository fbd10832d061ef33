#include "Rendering/animations/CAnimationPictures.h"
#include "Rendering/animations/AnimSet.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Utils/Hash.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CResourceManager.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using System::Resource::CImage;
using System::Resource::CResourceManager;

namespace
{
class CAnimationPicturesTest : public FixtureGameTest
{
};
} // namespace

// Each picture once, in the order first met, whether a slot was looked up
// yet or not; a name the animations file lacks adds nothing and says
// nothing: what shows it says so.
TEST_F(CAnimationPicturesTest, GathersEachPictureOnceAndQuietly)
{
    CAnimationManager* animations = CAnimationManager::GetSingleton();
    std::unique_ptr<AnimSet> set(MakeAnimSet());
    SetAnimSlot(set.get(), 0, "walker-idle");
    SetAnimSlot(set.get(), 1, "walker-walk");
    SetAnimSlot(set.get(), 2, "no-such-animation");
    ASSERT_NE(GetAnimSetAnimation(set.get(), 0), nullptr);

    RecordedDiagnostics diagnostics;
    CAnimationPictures pictures;
    pictures.AddAnimSet(set.get());
    pictures.AddAnimationNamed("crate");
    pictures.AddAnimation(animations->CreateAnimationState("gate-opening"));
    pictures.AddAnimationNamed("gate-closing");
    pictures.AddAnimationNamed("no-such-animation");
    pictures.AddAnimationNamed("");
    pictures.AddAnimation(nullptr);
    pictures.AddAnimSet(nullptr);
    EXPECT_EQ(pictures.GetPictures(),
              (std::vector<std::string>{"data/physicals/sample/walker.png", "data/physicals/sample/crate.png",
                                        "data/physicals/doors/gate.png"}));
    EXPECT_EQ(diagnostics.Text(), "");
}

// Inside a burst a picture held since before and changed on disk is read
// again; one nobody asked for yet is left to be read when first drawn.
TEST_F(CAnimationPicturesTest, LooksAgainAtThePicturesReadBeforeAndReadsNoOther)
{
    TempFolder folder;
    const std::string held = TestImages::WriteSolid(folder, "held.png", 16, 16, sf::Color::Red);
    const std::string unread = TestImages::WriteSolid(folder, "unread.png", 16, 16, sf::Color::Red);
    SAnimation animation;
    animation.name = "test";
    for (const std::string& picture : {held, unread})
        animation.frames.push_back(SAnimation::Entry{1.0f, AnimationFrame{picture}});
    CResourceManager* resources = CResourceManager::GetSingleton();
    const CImage* before = resources->GetImage(held);
    ASSERT_NE(before, nullptr);

    const std::string bigger = TestImages::WriteSolid(folder, "bigger.png", 32, 32, sf::Color::Green);
    std::ofstream(held, std::ios::binary | std::ios::trunc) << ReadWholeFile(bigger);
    CAnimationPictures pictures;
    pictures.AddAnimation(&animation);
    {
        const CResourceManager::CBurstScope load;
        pictures.LookAt();
    }
    const CResourceManager::CSteadyScope drawing;
    const CImage* after = resources->GetImage(held);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetTexture().getSize(), sf::Vector2u(32, 32));
    EXPECT_EQ(resources->GetResource(SuperFastHash64(unread)), nullptr);
}
