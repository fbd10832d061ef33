/*
 * Checks HUD text from font lookup to painted pixels. Fonts are shared resources keyed by path and
 * size, and the text keeps its own hold on the one it uses. The drawing tests render into a small
 * window and measure the painted rectangle, which shows where lines fall, how clipping cuts them
 * and whether the reported bounds agree. They compare distances and limits, not whole pictures, so
 * they don't depend on the exact shape of the glyphs.
 */
#include "Rendering/CHudStaticText.h"
#include "Rendering/CCamera.h"
#include "Utils/StringUtils.h"
#include "resourcemanager/CResourceManager.h"
#include "support/FixtureData.h"
#include "support/GameWindow.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

using System::Resource::CResourceManager;

namespace
{
const char* const kFont = "data/fonts/DejaVuSansMono.ttf";
} // namespace

TEST(CHudStaticTextTest, FontsAreResourcesOfNameAndSizeAndTheSameSizeIsNotLookedUpAgain)
{
    FixtureData::InstallGame();
    CHudStaticText text;
    text.SetFont(kFont, 12);
    ASSERT_NE(text.mText.getFont(), nullptr);
    EXPECT_EQ(text.mText.getCharacterSize(), 12u);
    CResourceManager* resources = CResourceManager::GetSingleton();
    // A font's resource id is the hash of its path, a colon and the size, so two sizes of one file
    // are two resources.
    const uint64_t id12 = SuperFastHash64(std::string(kFont) + ":12");
    ASSERT_NE(resources->GetResource(id12), nullptr);

    // Unloaded, the font would be loaded again by a lookup; the text keeps
    // its own hold on it.
    resources->UnloadResource(std::string(kFont) + ":12");
    text.SetSize(12);
    // Still absent: asking for the size already in use returns without a lookup, which would have
    // loaded the font again.
    EXPECT_EQ(resources->GetResource(id12), nullptr);
    text.SetSize(20);
    EXPECT_NE(resources->GetResource(SuperFastHash64(std::string(kFont) + ":20")), nullptr);
    EXPECT_EQ(text.mText.getCharacterSize(), 20u);

    // A missing font leaves the text's font and size.
    const sf::Font* font = text.mText.getFont();
    text.SetFont("data/fonts/missing.ttf", 14);
    EXPECT_EQ(text.mText.getFont(), font);
    EXPECT_EQ(text.mText.getCharacterSize(), 20u);
    // The name is taken over even though the load failed, so the name and the font in use can
    // differ here.
    EXPECT_EQ(text.GetFontName(), "data/fonts/missing.ttf");
}

TEST(CHudStaticTextTest, DrawsDataTextInWindowPixelsAtWholePixels)
{
    FixtureData::InstallGame();
    GameWindow window(256, 64);
    CCamera::GetSingleton()->SetZoom(3.0f);
    CHudStaticText text;
    text.SetFont(kFont, 20);
    // UTF-8 from a data file, held byte for byte in the wide string.
    text.SetText(StringToWString("\xC5\xBC\xC3\xB3\xC5\x82w"));
    const sf::String shown = text.mText.getString();
    // Seven bytes become four characters: three pairs and the plain w.
    EXPECT_EQ(std::u32string(shown.begin(), shown.end()), std::u32string(U"\u017C\u00F3\u0142w"));
    text.SetPosition(10.7f, 5.2f);
    // The fraction is dropped, not rounded: 10.7 becomes 10.
    EXPECT_EQ(text.mText.getPosition(), sf::Vector2f(10.0f, 5.0f));

    text.Draw(&window.Window());
    const sf::IntRect painted = TestImages::PaintedBounds(window.Capture());
    EXPECT_GE(painted.left, 10);
    EXPECT_GE(painted.top, 5);
    // Loose limits: four glyphs no wider than the character size, and less than two such sizes in
    // height.
    EXPECT_LT(painted.left + painted.width, 10 + 4 * 20);
    EXPECT_LT(painted.top + painted.height, 5 + 2 * 20);
    EXPECT_EQ(CCamera::GetSingleton()->GetZoom(), 3.0f);

    text.SetClipRect(0, 0, 256, 12);
    window.Clear();
    text.Draw(&window.Window());
    const sf::IntRect clipped = TestImages::PaintedBounds(window.Capture());
    EXPECT_LE(clipped.top + clipped.height, 12);
}

TEST(CHudStaticTextTest, LineHeightSetsTheDistanceOfLinesAndKeepsColourAndClipping)
{
    FixtureData::InstallGame();
    GameWindow window(128, 256);
    CHudStaticText text;
    text.SetFont(kFont, 20);
    text.SetText(L"H\nH\n\nH");
    text.mText.setFillColor(sf::Color::Red);
    text.SetPosition(4.0f, 10.0f);
    // Leaves its line height set on the text, so the colour check further down draws with 50.
    auto bounds = [&](float lineHeight)
    {
        text.SetLineHeight(lineHeight);
        window.Clear();
        text.Draw(&window.Window());
        return TestImages::PaintedBounds(window.Capture());
    };
    // Three glyphs of the same height; the last stands three lines below the
    // first, an empty line between.
    const sf::IntRect own = bounds(0.0f);
    const sf::IntRect close = bounds(20.0f);
    const sf::IntRect wide = bounds(50.0f);
    EXPECT_EQ(close.top, own.top);
    EXPECT_EQ(wide.top, own.top);
    // Glyph height cancels out, leaving three line steps that are each 50 - 20 = 30 pixels longer.
    EXPECT_EQ(wide.height - close.height, 3 * 30);
    EXPECT_NEAR(own.height - close.height, 3.0f * text.mText.getFont()->getLineSpacing(20) - 3 * 20, 1.0f);

    // Every line in the text's colour.
    window.Clear();
    text.Draw(&window.Window());
    const sf::Image image = window.Capture();
    int red = 0, other = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
        {
            const sf::Color c = image.getPixel(x, y);
            red += c.r == 255;
            other += c.g != 0 || c.b != 0;
        }
    EXPECT_GT(red, 3 * 20);
    EXPECT_EQ(other, 0);

    text.SetClipRect(0, 0, 128, 70);
    // Unclipped, the last H would stand 150 pixels below the first, far past row 70.
    EXPECT_LE(bounds(50.0f).top + bounds(50.0f).height, 70);
}

TEST(CHudStaticTextTest, ItsBoundsAreWhereItsGlyphsAreDrawn)
{
    FixtureData::InstallGame();
    GameWindow window(128, 256);
    CHudStaticText text;
    text.SetFont(kFont, 20);
    text.mText.setFillColor(sf::Color::Red);
    text.SetPosition(4.0f, 10.0f);
    // Without text the bounds are empty but still sit at the text's position.
    EXPECT_EQ(text.GetGlobalBounds(), sf::FloatRect(4.0f, 10.0f, 0.0f, 0.0f));
    EXPECT_EQ(text.GetLocalBounds(), sf::FloatRect(0.0f, 0.0f, 0.0f, 0.0f));
    text.SetText(L"Hj\n\nH");
    for (const float lineHeight : {0.0f, 20.0f, 50.0f})
    {
        SCOPED_TRACE(lineHeight);
        text.SetLineHeight(lineHeight);
        window.Clear();
        text.Draw(&window.Window());
        const sf::IntRect painted = TestImages::PaintedBounds(window.Capture());
        const sf::FloatRect bounds = text.GetGlobalBounds();
        // Painted pixels lie within the bounds, which they fill to a pixel.
        EXPECT_NEAR(bounds.left, static_cast<float>(painted.left), 1.0f);
        EXPECT_NEAR(bounds.top, static_cast<float>(painted.top), 1.0f);
        // Width and height depend on two edges, each of which may fall inside a pixel, hence the
        // wider tolerance.
        EXPECT_NEAR(bounds.width, static_cast<float>(painted.width), 1.5f);
        EXPECT_NEAR(bounds.height, static_cast<float>(painted.height), 1.5f);
        const sf::FloatRect local = text.GetLocalBounds();
        // Global bounds are the local ones moved by the position, with no rounding between.
        EXPECT_EQ(local.left + 4.0f, bounds.left);
        EXPECT_EQ(local.top + 10.0f, bounds.top);
    }
}
