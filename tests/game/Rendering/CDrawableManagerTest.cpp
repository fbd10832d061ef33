/*
 * Checks the manager's layers through small drawables that write their name to a shared log when
 * drawn, so a string such as "XBF" shows the order of a whole pass. Layers are drawn from the
 * highest z to the lowest, and inside a layer by position in its list. Removing a drawable moves
 * the last one into the gap, which is why order changes in ways that look odd at first. A flag
 * list runs parallel to each layer and has to go through the same moves.
 */
#include "Rendering/CDrawableManager.h"
#include "Rendering/IDrawable.h"
#include "support/RecordedDiagnostics.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Shared by all patches. DrawOrder empties it before each pass, so a result never contains names
// from an earlier one.
std::string gDrawLog;

// Logs its name when drawn and fills the target's whole area with its colour.
struct Patch : IDrawable
{
    Patch(char name, sf::Color color = sf::Color::White) : name(name), color(color) {}
    void Draw(sf::RenderTarget* target) override
    {
        gDrawLog += name;
        // Covering the whole target means that any pixel shows the patch drawn last.
        sf::RectangleShape rect(sf::Vector2f(target->getSize()));
        rect.setFillColor(color);
        target->draw(rect);
    }
    char name;
    sf::Color color;
};

std::string DrawOrder(CDrawableManager* manager, sf::RenderTarget& target)
{
    gDrawLog.clear();
    manager->DrawAll(&target);
    return gDrawLog;
}

class CDrawableManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(target.create(4, 4));
        manager = CDrawableManager::GetSingleton();
    }
    sf::RenderTexture target;
    CDrawableManager* manager = nullptr;
};
} // namespace

TEST_F(CDrawableManagerTest, OrderInsideALayerFollowsRemovalAndReAdding)
{
    Patch a('A'), b('B'), c('C');
    for (Patch* p : {&a, &b, &c})
        manager->AddDrawable(p, 10);
    EXPECT_EQ(DrawOrder(manager, target), "ABC");

    manager->AddDrawable(&a, 10);
    // Adding A again first removes it, so C fills its place and gives CB, and then A goes to the
    // end: CBA.
    EXPECT_EQ(DrawOrder(manager, target), "CBA");

    manager->RemoveDrawable(&c);
    EXPECT_EQ(c.mZIndex, -1);
    EXPECT_EQ(c.mLayerIndex, -1);
    EXPECT_EQ(DrawOrder(manager, target), "AB");
    // The moved drawable's stored index must be updated as well, because the next removal relies
    // on it to find the right entry.
    EXPECT_EQ(a.mLayerIndex, 0);
}

TEST_F(CDrawableManagerTest, LowerLayersAreDrawnLastAndShowInFront)
{
    Patch back('B', sf::Color::Red), front('F', sf::Color::Green), far('X', sf::Color::Blue);
    manager->AddDrawable(&front, 0);
    manager->AddDrawable(&back, 1);
    // 100 is the highest layer that is accepted; 0 is the lowest.
    manager->AddDrawable(&far, 100);
    EXPECT_EQ(DrawOrder(manager, target), "XBF");
    // A render texture has to be finished with display before its pixels are read.
    target.display();
    EXPECT_EQ(target.getTexture().copyToImage().getPixel(1, 1), sf::Color::Green);

    front.SetVisible(false);
    EXPECT_EQ(DrawOrder(manager, target), "XB");
    target.display();
    EXPECT_EQ(target.getTexture().copyToImage().getPixel(1, 1), sf::Color::Red);
    front.SetVisible(true);
    EXPECT_EQ(DrawOrder(manager, target), "XBF");
}

TEST_F(CDrawableManagerTest, OutOfRangeLayersAreRefusedAndLeaveTheDrawableWhereItWas)
{
    Patch a('A');
    manager->AddDrawable(&a, 100);
    RecordedDiagnostics diagnostics;
    // The range check must come before the drawable leaves its old layer, or a refused move would
    // lose it.
    manager->AddDrawable(&a, 101);
    manager->AddDrawable(&a, -1);
    const std::string err = diagnostics.Text();
    EXPECT_NE(err.find("warning, CDrawableManager::CreateMooMoo, zIndex > Z_MAX; returning null"),
              std::string::npos);
    EXPECT_NE(err.find("warning: CDrawableManager::CreateMooMoo, zIndex < 0 ; returning null"),
              std::string::npos);
    EXPECT_EQ(a.mZIndex, 100);
    EXPECT_EQ(DrawOrder(manager, target), "A");
}

TEST_F(CDrawableManagerTest, DestroyingADrawableTakesItOutOfItsLayer)
{
    Patch keep('K');
    auto* gone = new Patch('G');
    manager->AddDrawable(gone, 5);
    manager->AddDrawable(&keep, 5);
    delete gone;
    EXPECT_EQ(DrawOrder(manager, target), "K");
    // K stood at index 1 behind G and has moved into the freed place.
    EXPECT_EQ(keep.mLayerIndex, 0);

    manager->DestroyDrawable(new Patch('D'));
    RecordedDiagnostics diagnostics;
    manager->DestroyDrawable(nullptr);
    EXPECT_NE(diagnostics.Text().find("tried to destroy null drawable"), std::string::npos);
    EXPECT_EQ(manager->RemoveDrawable(nullptr), nullptr);
}

namespace
{
// The layer's flag bytes, as "1" (drawn) and "0", in the layer's order,
// beside the names of its drawables.
std::string FlagsOf(CDrawableManager* manager, int z)
{
    const std::vector<IDrawable*>& layer = manager->GetLayer(z);
    const std::vector<uint8_t>& flags = manager->GetDrawFlags(z);
    std::string text;
    EXPECT_EQ(layer.size(), flags.size());
    // A failed size check does not stop the helper, so the loop is bounded by both lists.
    for (size_t i = 0; i < layer.size() && i < flags.size(); ++i)
    {
        // The cast holds only while every drawable in the layer is a Patch.
        text += static_cast<const Patch*>(layer[i])->name;
        text += flags[i] ? '1' : '0';
    }
    return text;
}
} // namespace

TEST_F(CDrawableManagerTest, DrawFlagsStayBesideTheirDrawablesThroughAddRemoveAndMoves)
{
    Patch a('A'), b('B'), c('C'), d('D');
    b.SetVisible(false);
    for (Patch* p : {&a, &b, &c})
        manager->AddDrawable(p, 10);
    EXPECT_EQ(FlagsOf(manager, 10), "A1B0C1");

    c.SetInView(false);
    // A flag is 1 only if the drawable is both visible and in view, so C turns 0 although it was
    // never hidden.
    EXPECT_EQ(FlagsOf(manager, 10), "A1B0C0");
    EXPECT_EQ(DrawOrder(manager, target), "A");

    // The last drawable and its flag fill the hole.
    manager->RemoveDrawable(&a);
    EXPECT_EQ(FlagsOf(manager, 10), "C0B0");
    c.SetInView(true);
    b.SetVisible(true);
    EXPECT_EQ(FlagsOf(manager, 10), "C1B1");
    EXPECT_EQ(DrawOrder(manager, target), "CB");

    // Moving to another layer carries the flag along; an unregistered
    // drawable keeps its own flags and brings them when added.
    a.SetVisible(false);
    manager->AddDrawable(&c, 11);
    manager->AddDrawable(&a, 11);
    manager->AddDrawable(&d, 11);
    EXPECT_EQ(FlagsOf(manager, 10), "B1");
    EXPECT_EQ(FlagsOf(manager, 11), "C1A0D1");
    // Layer 11 comes first and skips the hidden A, giving CD, followed by B from layer 10.
    EXPECT_EQ(DrawOrder(manager, target), "CDB");
    for (Patch* p : {&a, &b, &c, &d})
        manager->RemoveDrawable(p);
    EXPECT_TRUE(manager->GetDrawFlags(10).empty());
    EXPECT_TRUE(manager->GetDrawFlags(11).empty());
}

TEST_F(CDrawableManagerTest, ManyHiddenDrawablesAroundAFewShownOnesDrawOnlyTheShownOnes)
{
    // Runs of hidden drawables longer and shorter than the walk's stride.
    std::vector<std::unique_ptr<Patch>> patches;
    std::string expected;
    for (int i = 0; i < 40; ++i)
    {
        // The hidden runs are 8, 16 and 11 long, 9 and 10 are neighbours, and both ends of the
        // layer are shown. The expected log is "ajkbn", since 27 and 39 wrap round to b and n; a
        // dot in it would mean that a hidden patch was drawn.
        const bool shown = i == 0 || i == 9 || i == 10 || i == 27 || i == 39;
        patches.push_back(std::make_unique<Patch>(shown ? static_cast<char>('a' + i % 26) : '.'));
        patches.back()->SetVisible(shown);
        manager->AddDrawable(patches.back().get(), 12);
        if (shown)
            expected += patches.back()->name;
    }
    EXPECT_EQ(DrawOrder(manager, target), expected);
}
