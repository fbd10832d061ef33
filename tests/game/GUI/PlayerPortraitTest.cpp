// The picture of a player in its controls help and in its ability window is
// the face its HUD shows, in the player's own colours.
#include "GUI/CImageBox.h"
#include "GUI/PlayerHud.h"
#include "Logic/CPlayerTemplate.h"
#include "Utils/StringUtils.h"
#include "game/GUI/ScreensTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

using namespace GUI;

namespace
{
using PlayerPortraitTest = ScreensTest;

// The pictures of the player drawn under the widget.
std::vector<const CImageBox*> ShownPortraits(const CGUIObject& widget)
{
    std::vector<const CImageBox*> found;
    for (const std::unique_ptr<CGUIObject>& child : widget.GetChildren())
    {
        // The kind is checked before the cast, since static_cast itself verifies nothing.
        // Visibility is read from the picture alone.
        if (child->mName == "avatar" && child->mKind == WIDGET_IMAGE_BOX && child->mVisible)
            found.push_back(static_cast<const CImageBox*>(child.get()));
        // The search goes down into every child, hidden ones too, so a visible avatar inside a
        // hidden panel still counts.
        const std::vector<const CImageBox*> below = ShownPortraits(*child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

TEST_F(PlayerPortraitTest, TheHelpAndTheAbilityWindowShowThePlayersFaceInItsColours)
{
    const auto* names = std::begin(CPlayerTemplate::kHudImageNames);
    // If no name matches, find_if returns the end and the difference is the array's length. The
    // assertion below then stops the test before the value is used as an index.
    const auto unhurt =
        static_cast<size_t>(std::find_if(names, std::end(CPlayerTemplate::kHudImageNames),
                                         [](const char* name) { return std::string(name) == "avatar0"; }) -
                            names);
    ASSERT_LT(unhurt, CPlayerTemplate::kHudImageCount);
    // Player 0 red, player 1 blue, as their HUDs show them.
    const sf::Color colours[] = {sf::Color(200, 40, 40), sf::Color(40, 60, 200)};
    for (int p = 0; p < 2; ++p)
    {
        CPlayer* player = Player(p);
        ASSERT_NE(player, nullptr);
        player->mHudImages[unhurt] = Image("face" + std::to_string(p), colours[p], 64, 64);
    }

    const struct
    {
        const wchar_t* screen;
        int player;
        // Held by reference, so the check after Show reads what the screens hold by then, not a
        // copy taken when the table was built.
        const WidgetRef<CWindow>& window;
    } cases[] = {{L"controls0", 0, screens->mControlsWindows[0]},
                 {L"controls1", 1, screens->mControlsWindows[1]},
                 {L"abilities0", 0, screens->mAbilityWindows[0]},
                 {L"abilities1", 1, screens->mAbilityWindows[1]}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.screen));
        // Hiding the previous case's screen keeps its window out of the frame whose pixel is read
        // below.
        screens->HideAll();
        screens->Show(c.screen);
        Layout();
        Layout();
        ASSERT_TRUE(c.window && c.window->mVisible);
        const CPlayer* player = players->GetPlayer(c.player);
        const std::vector<const CImageBox*> portraits = ShownPortraits(*c.window.Get());
        // Exactly one also makes the front() below valid.
        ASSERT_EQ(portraits.size(), 1u);
        const CImageBox& portrait = *portraits.front();
        EXPECT_EQ(portrait.mImages, std::vector<std::string>{PlayerHud::Avatar(*player, 0)});
        const sf::Image frame = Render();
        // The widget's position serves directly as a frame coordinate: at x 100 with a width of
        // 64, the pixel read is 132.
        const sf::Color middle =
            frame.getPixel(static_cast<unsigned>(portrait.mPos.x + portrait.mSize.x / 2.0f),
                           static_cast<unsigned>(portrait.mPos.y + portrait.mSize.y / 2.0f));
        const sf::Color& expected = colours[c.player];
        // The channels are promoted to int before subtracting, so a darker value cannot wrap
        // round. The two players' colours are 160 + 20 + 160 = 340 apart, so the other player's
        // face fails far beyond the 12 allowed.
        EXPECT_LE(std::abs(middle.r - expected.r) + std::abs(middle.g - expected.g) +
                      std::abs(middle.b - expected.b),
                  12)
            << "drawn " << int(middle.r) << ", " << int(middle.g) << ", " << int(middle.b);
    }
}
} // namespace
