// The world sprite keeps only its place, turn, scale, origin, colour and
// rectangle, and builds its transform when asked: it must place, turn and
// scale exactly as the library's sprite, which saved maps and drawn frames
// were made with.
#include "Rendering/CHVSprite.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace
{
void ExpectSameTransform(const sf::Transform& mine, const sf::Transform& library)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mine.getMatrix()[i], library.getMatrix()[i]) << "entry " << i;
}
} // namespace

TEST(CHVSpriteTest, PlacesTurnsAndScalesAsTheLibrarysSprite)
{
    struct Case
    {
        const char* name;
        std::function<void(CHVSprite&)> mine;
        std::function<void(sf::Sprite&)> library;
    };
    const Case cases[] = {
        {"nothing set", [](CHVSprite&) {}, [](sf::Sprite&) {}},
        {"placed and turned",
         [](CHVSprite& s)
         {
             s.setPosition(96.5f, -40.25f);
             s.setRotation(33.0f);
         },
         [](sf::Sprite& s)
         {
             s.setPosition(96.5f, -40.25f);
             s.setRotation(33.0f);
         }},
        {"turned past a whole turn, both ways, and on",
         [](CHVSprite& s)
         {
             s.setRotation(-30.0f);
             s.rotate(725.0f);
         },
         [](sf::Sprite& s)
         {
             s.setRotation(-30.0f);
             s.rotate(725.0f);
         }},
        {"scaled about its origin",
         [](CHVSprite& s)
         {
             s.setOrigin(32.0f, 16.0f);
             s.setScale(0.5f, -2.0f);
             s.setRotation(271.5f);
             s.setPosition(sf::Vector2f(3.0f, 4.0f));
         },
         [](sf::Sprite& s)
         {
             s.setOrigin(32.0f, 16.0f);
             s.setScale(0.5f, -2.0f);
             s.setRotation(271.5f);
             s.setPosition(sf::Vector2f(3.0f, 4.0f));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CHVSprite mine;
        sf::Sprite library;
        c.mine(mine);
        c.library(library);
        EXPECT_EQ(mine.getRotation(), library.getRotation());
        EXPECT_EQ(mine.getPosition(), library.getPosition());
        EXPECT_EQ(mine.getOrigin(), library.getOrigin());
        EXPECT_EQ(mine.getScale(), library.getScale());
        ExpectSameTransform(mine.getTransform(), library.getTransform());
    }
}

// A texture's whole rectangle comes with the first texture or on request;
// without an image the sprite is a 1 x 1 rectangle that its size stretches,
// and losing the image keeps place, turn and colour only.
TEST(CHVSpriteTest, TextureRectangleSizeAndClearingTheImage)
{
    sf::Texture texture;
    ASSERT_TRUE(texture.create(40, 30));
    CHVSprite sprite;
    EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(0, 0, 1, 1));
    EXPECT_EQ(sprite.getColor(), sf::Color::White);
    sprite.SetSize(64.0f, 32.0f);
    EXPECT_EQ(sprite.GetSize(), sf::Vector2f(64.0f, 32.0f));

    sprite.setTexture(texture);
    EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(0, 0, 1, 1)) << "a rectangle was set";
    sprite.setTexture(texture, true);
    EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(0, 0, 40, 30));
    EXPECT_EQ(sprite.getTexture(), &texture);
    sprite.setTextureRect(sf::IntRect(10, 0, -20, 30));
    sprite.SetSize(40.0f, 60.0f);
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(2.0f, 2.0f));
    EXPECT_EQ(sprite.GetSize(), sf::Vector2f(40.0f, 60.0f));
    // Beyond any texture the driver takes: held at the 16-bit bounds.
    sprite.setTextureRect(sf::IntRect(-70000, 40000, 100000, -100000));
    EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(-32768, 32767, 32767, -32768));

    sprite.setPosition(5.0f, 6.0f);
    sprite.setRotation(90.0f);
    sprite.setColor(sf::Color(1, 2, 3, 4));
    sprite.setOrigin(20.0f, 15.0f);
    sprite.ClearImage();
    EXPECT_EQ(sprite.getTexture(), nullptr);
    EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(0, 0, 1, 1));
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(1.0f, 1.0f));
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(5.0f, 6.0f));
    EXPECT_EQ(sprite.getRotation(), 90.0f);
    EXPECT_EQ(sprite.getColor(), sf::Color(1, 2, 3, 4));

    EXPECT_EQ(sprite.GetBlendMode(), sf::BlendAlpha);
    sprite.SetBlendMode(sf::BlendAdd);
    EXPECT_EQ(sprite.GetBlendMode(), sf::BlendAdd);
}
