#include "Rendering/CDrawableManager.h"
#include "Rendering/IDrawable.h"
#include "support/RecordedDiagnostics.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string gDrawLog;

// Logs its name when drawn and fills the target's whole area with its colour.
struct Patch : IDrawable
{
    Patch(char name, sf::Color color = sf::Color::White) : name(name), color(color) {}
    void Draw(sf::RenderTarget* target) override
    {
        gDrawLog += name;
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
    EXPECT_EQ(DrawOrder(manager, target), "CBA");

    manager->RemoveDrawable(&c);
    EXPECT_EQ(c.mZIndex, -1);
    EXPECT_EQ(c.mLayerIndex, -1);
    EXPECT_EQ(DrawOrder(manager, target), "AB");
    EXPECT_EQ(a.mLayerIndex, 0);
}

TEST_F(CDrawableManagerTest, LowerLayersAreDrawnLastAndShowInFront)
{
    Patch back('B', sf::Color::Red), front('F', sf::Color::Green), far('X', sf::Color::Blue);
    manager->AddDrawable(&front, 0);
    manager->AddDrawable(&back, 1);
    manager->AddDrawable(&far, 100);
    EXPECT_EQ(DrawOrder(manager, target), "XBF");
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
    manager->AddDrawable(&a, 101);
    manager->AddDrawable(&a, -1);
    const std::string err = diagnostics.Text();
    EXPECT_NE(err.find("warning, CDrawableManager::CreateMooMoo, zIndex > Z_MAX; returning null"), std::string::npos);
    EXPECT_NE(err.find("warning: CDrawableManager::CreateMooMoo, zIndex < 0 ; returning null"), std::string::npos);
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
    EXPECT_EQ(keep.mLayerIndex, 0);

    manager->DestroyDrawable(new Patch('D'));
    RecordedDiagnostics diagnostics;
    manager->DestroyDrawable(nullptr);
    EXPECT_NE(diagnostics.Text().find("tried to destroy null drawable"), std::string::npos);
    EXPECT_EQ(manager->RemoveDrawable(nullptr), nullptr);
}
