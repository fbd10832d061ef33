// The shipped players' HUD pictures: every state the HUD shows looks
// different from the others.
#include "Logic/CPlayerTemplate.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CResourceManager.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Indexes among a player's HUD pictures.
constexpr size_t kFirstAvatar = 2;
constexpr size_t kLastAvatar = 6;
constexpr size_t kForeground = 13;
constexpr size_t kFlaredForeground = 14;
constexpr size_t kFirstKey = 15;
constexpr size_t kLastKey = 18;

bool SamePixels(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return false;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y))
                return false;
    return true;
}
} // namespace

TEST(SampleHudDataTest, EveryStateOfTheHudHasAPictureOfItsOwn)
{
    FixtureData::InstallShippedGame();
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    for (const char* file : {"data/player/player0.xml", "data/player/player1.xml"})
    {
        SCOPED_TRACE(file);
        auto* hero = dynamic_cast<CPlayerTemplate*>(resources->GetTemplate(file));
        ASSERT_NE(hero, nullptr);
        std::vector<sf::Image> pictures;
        for (const std::string& path : hero->mHudImages)
        {
            System::Resource::CImage* image = resources->GetImage(path);
            ASSERT_NE(image, nullptr) << path;
            pictures.push_back(image->GetTexture().copyToImage());
        }
        // Each group's pictures differ pairwise: the avatar from unhurt to
        // nearly dead, the plain and flared frames, the four sequence keys.
        const std::pair<size_t, size_t> groups[] = {
            {kFirstAvatar, kLastAvatar}, {kForeground, kFlaredForeground}, {kFirstKey, kLastKey}};
        for (const auto& [first, last] : groups)
            for (size_t a = first; a <= last; ++a)
                for (size_t b = a + 1; b <= last; ++b)
                    EXPECT_FALSE(SamePixels(pictures[a], pictures[b]))
                        << hero->mHudImages[a] << " looks like " << hero->mHudImages[b];
    }
}
