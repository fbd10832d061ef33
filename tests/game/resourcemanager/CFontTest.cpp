/*
 * Loads one font through the resource manager and checks where its character size comes from: a
 * suffix after the colon in the name, a charsize parameter, or a default.
 */
#include "resourcemanager/CFont.h"
#include "resourcemanager/CResourceManager.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

using namespace System::Resource;

namespace
{
const std::string kFont = "data/fonts/DejaVuSansMono.ttf";

TEST(CFontTest, TheSizeFollowsTheLastColon)
{
    FixtureData::InstallGame();
    CResourceManager* manager = CResourceManager::GetSingleton();
    struct Case
    {
        std::string name;
        unsigned size;
    };
    // ":18" gives 18, a missing suffix gives the default 30, ":0" is raised to 1, and ":big", not
    // being a number, falls back to 30. In each case GetName returns the path without the suffix.
    const Case cases[] = {{kFont + ":18", 18}, {kFont, 30}, {kFont + ":0", 1}, {kFont + ":big", 30}};
    for (const Case& c : cases)
    {
        CFont* font = manager->GetFont(c.name);
        ASSERT_NE(font, nullptr) << c.name;
        EXPECT_EQ(font->GetCharacterSize(), c.size) << c.name;
        EXPECT_EQ(font->GetName(), kFont) << c.name;
        EXPECT_EQ(font->GetFont().getInfo().family, "DejaVu Sans Mono");
    }
    // Each size is a resource of its own, found again under its full name.
    EXPECT_NE(manager->GetFont(kFont + ":18"), manager->GetFont(kFont));
    // The id is the hash of the full name, suffix included, although GetName leaves the suffix
    // out.
    EXPECT_EQ(manager->GetFont(kFont + ":18"), manager->GetResource(SuperFastHash64(kFont + ":18")));
    EXPECT_EQ(manager->GetNames().front(), kFont);
}

TEST(CFontTest, CharsizeParameterAndMissingFiles)
{
    FixtureData::InstallGame();
    CResourceManager* manager = CResourceManager::GetSingleton();
    ParamMap params{{"name", "data/fonts/DejaVuSansMono.ttf"}, {"charsize", "12"}};
    const uint64_t id = manager->LoadFontFromParams(params);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(static_cast<CFont*>(manager->GetResource(id))->GetCharacterSize(), 12u);
    EXPECT_EQ(manager->GetFont("data/fonts/none.ttf:12"), nullptr);
}
} // namespace
