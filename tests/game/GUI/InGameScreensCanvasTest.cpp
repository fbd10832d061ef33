// The in-game screens drawn in a real window: a HUD whose health arc follows
// the player, and an open ability window.
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CGameScreens.h"
#include "GUI/CProgressBar.h"
#include "Rendering/CDrawableManager.h"
#include "game/GUI/ScreensTestSupport.h"

#include <gtest/gtest.h>

using namespace GUI;

namespace
{
// Draws the screens into a window and judges the captured picture by its pixels. Each part under
// test gets a solid colour of its own, and the other HUD pictures are made transparent, so an
// exact colour match tells which part was drawn. The tests set up the player and the logic first,
// lay the widgets out, and only then capture a frame.
const sf::Color kHealth(255, 0, 255);
const sf::Color kBackground(0, 160, 0);
const sf::Color kIcon(250, 250, 0);

class InGameScreensCanvasTest : public ScreensTest
{
protected:
    InGameScreensCanvasTest()
    {
        // Only the health arc shows on the HUD, on black.
        const sf::Color clear(0, 0, 0, 0);
        for (const char* name : {"circle", "bg", "avatar", "fg", "mana", "mana-flared", "xp", "seq"})
            Image(std::string("data/GUI/hud/") + name, clear, 64, 64);
        // The arc's picture lies below and left of the pivot, which the
        // sweep from 240 down to 60 degrees uncovers: full at full health,
        // empty at none.
        sf::Image arc;
        arc.create(64, 64, clear);
        // Fills the lower left quarter, 32 x 32 = 1024 of the picture's 4096 pixels.
        for (unsigned y = 32; y < 64; ++y)
            for (unsigned x = 0; x < 32; ++x)
                arc.setPixel(x, y, kHealth);
        arc.saveToFile(mFolder / "data/GUI/hud/hp.png");
        Image("data/GUI/abilities_scroll_empty", clear);
        Image("data/GUI/abilities_scroll_potential", clear);
        Image("data/GUI/abilities_scroll_bought", clear);
    }

    sf::Image Frame()
    {
        // Without clearing, pixels of the previous frame could remain and be counted again.
        mWindow.Clear();
        CDrawableManager::GetSingleton()->DrawAll(&mWindow.Window());
        return mWindow.Capture();
    }

    // Only exact matches count, so pixels blended with another colour are left out. The area must
    // lie within the image.
    static int Count(const sf::Image& image, const sf::Color& colour, sf::IntRect area)
    {
        int count = 0;
        for (int y = area.top; y < area.top + area.height; ++y)
            for (int x = area.left; x < area.left + area.width; ++x)
                count += image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) == colour ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(InGameScreensCanvasTest, TheHealthArcShrinksAsThePlayerIsHurt)
{
    CPlayer* player = Player(0);
    logic->SetState(L"playing", L"set-logic-state");
    // One more than the 180 x 180 area can hold, so the first comparison passes with any count and
    // each later one needs a real decrease.
    int last = 180 * 180 + 1;
    for (const float hp : {100.0f, 60.0f, 20.0f, 0.0f})
    {
        SCOPED_TRACE(hp);
        player->mStats.mHP = hp;
        // The health is written straight into the stats; the logic's step has to carry it to the
        // HUD before the layout and the drawing.
        logic->FrameStarted(0.025f);
        Layout();
        const int pixels = Count(Frame(), kHealth, sf::IntRect(0, 0, 180, 180));
        EXPECT_LT(pixels, last);
        last = pixels;
        if (hp == 100.0f)
        {
            EXPECT_GT(pixels, 1000);
        }
    }
    EXPECT_EQ(last, 0);
}

TEST_F(InGameScreensCanvasTest, AnOpenAbilityWindowDrawsItsTreeOverTheBackground)
{
    CPlayer* player = Player(0);
    AbilityTest::Write("bolt", "bullet",
                       "<trigger>ab</trigger><icon>" + Image("bolt", kIcon, 32, 32) + "</icon>");
    CAbilityTree* tree = Tree("fire", Node("bolt", "abilities/bolt.xml", 0, "<start-level>1</start-level>"));
    tree->mBackground = L"background.png";
    Image("background", kBackground, 32, 32);
    GiveTrees(player, {"fire"}, {tree});
    logic->SetState(L"playing", L"set-logic-state");
    screens->Show(L"abilities0");
    Layout();
    Layout();
    const sf::Image frame = Frame();
    auto* widget = static_cast<CAbilityTreeDisplayer*>(
        screens->mAbilityWindows[0]->FindObject("abilities-fire")->FindObject("abilities"));
    ASSERT_EQ(widget->GetNodes().size(), 1u);
    const CButton* button = widget->GetNodes()[0]->button.Get();
    // The icon is one solid colour, so the button's centre shows exactly that colour at whatever
    // size the icon is drawn.
    const sf::Vector2f centre = button->mPos + button->mSize / 2.0f;
    EXPECT_EQ(frame.getPixel(static_cast<unsigned>(centre.x), static_cast<unsigned>(centre.y)), kIcon);
    EXPECT_EQ(frame.getPixel(900, 400), kBackground);
    // The HUD is hidden while the window is open.
    EXPECT_EQ(Count(frame, kHealth, sf::IntRect(0, 0, 180, 180)), 0);
}
