#include "Rendering/CHudStaticText.h"
#include "Rendering/CCamera.h"
#include "Utils/StringUtils.h"
#include "resourcemanager/CResourceManager.h"
#include "support/GameWindow.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

using System::Resource::CResourceManager;

namespace
{
const char* const kFont = "data/fonts/DejaVuSans.ttf";
} // namespace

TEST(CHudStaticTextTest, FontsAreResourcesOfNameAndSizeAndTheSameSizeIsNotLookedUpAgain)
{
    CHudStaticText text;
    text.SetFont(kFont, 12);
    ASSERT_NE(text.mText.getFont(), nullptr);
    EXPECT_EQ(text.mText.getCharacterSize(), 12u);
    CResourceManager* resources = CResourceManager::GetSingleton();
    const uint64_t id12 = SuperFastHash64(std::string(kFont) + ":12");
    ASSERT_NE(resources->GetResource(id12), nullptr);

    // Unloaded, the font would be loaded again by a lookup; the text keeps
    // its own hold on it.
    resources->UnloadResource(std::string(kFont) + ":12");
    text.SetSize(12);
    EXPECT_EQ(resources->GetResource(id12), nullptr);
    text.SetSize(20);
    EXPECT_NE(resources->GetResource(SuperFastHash64(std::string(kFont) + ":20")), nullptr);
    EXPECT_EQ(text.mText.getCharacterSize(), 20u);

    // A missing font leaves the text's font and size.
    const sf::Font* font = text.mText.getFont();
    text.SetFont("data/fonts/missing.ttf", 14);
    EXPECT_EQ(text.mText.getFont(), font);
    EXPECT_EQ(text.mText.getCharacterSize(), 20u);
    EXPECT_EQ(text.GetFontName(), "data/fonts/missing.ttf");
}

TEST(CHudStaticTextTest, DrawsDataTextInWindowPixelsAtWholePixels)
{
    GameWindow window(256, 64);
    CCamera::GetSingleton()->SetZoom(3.0f);
    CHudStaticText text;
    text.SetFont(kFont, 20);
    // UTF-8 from a data file, held byte for byte in the wide string.
    text.SetText(StringToWString("\xC5\xBC\xC3\xB3\xC5\x82w"));
    const sf::String shown = text.mText.getString();
    EXPECT_EQ(std::u32string(shown.begin(), shown.end()), std::u32string(U"\u017C\u00F3\u0142w"));
    text.SetPosition(10.7f, 5.2f);
    EXPECT_EQ(text.mText.getPosition(), sf::Vector2f(10.0f, 5.0f));

    text.Draw(&window.Window());
    const sf::IntRect painted = TestImages::PaintedBounds(window.Capture());
    EXPECT_GE(painted.left, 10);
    EXPECT_GE(painted.top, 5);
    EXPECT_LT(painted.left + painted.width, 10 + 4 * 20);
    EXPECT_LT(painted.top + painted.height, 5 + 2 * 20);
    EXPECT_EQ(CCamera::GetSingleton()->GetZoom(), 3.0f);

    text.SetClipRect(0, 0, 256, 12);
    window.Clear();
    text.Draw(&window.Window());
    const sf::IntRect clipped = TestImages::PaintedBounds(window.Capture());
    EXPECT_LE(clipped.top + clipped.height, 12);
}
