/*
 * Checks how a physical's template XML becomes a palette entry, and which types the palette
 * offers. ReadPhysicalPaletteEntry reads a file into a type, a picture kind and a picture name,
 * where the type decides which elements are looked at. IsPaletteTemplateType is a separate test on
 * the type string alone, so a bullet template is still read with its type although the palette
 * refuses it.
 */
#include "PhysicalPaletteEntry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(PhysicalPaletteEntry, FindsTheTypeAndWhereTheThumbnailComesFrom)
{
    using E = PhysicalPaletteEntry;
    struct Case
    {
        const char* xml;
        const char* type;
        E::Picture kind;
        // An animation name or an image path, depending on the kind; empty for NoPicture.
        const char* picture;
    };
    // The same element counts for one type and not another: an image serves item and wall but is
    // ignored for hook and bullet. An empty filename still gives ImagePicture, unlike a wall with
    // no image element. XML that is cut short, or has another root element, yields an empty type
    // even where a type attribute can be seen.
    const Case cases[] = {
        {R"(<root type="enemy"><anim type="default" name="orc-walk"/></root>)", "enemy", E::AnimationPicture,
         "orc-walk"},
        {R"(<root type="lair"><animset><anim type="default" name="nest"/></animset></root>)", "lair",
         E::AnimationPicture, "nest"},
        // The root's own "anim" wins over the animation set's.
        {R"(<root type="door"><animset><anim name="b"/></animset><anim name="a"/></root>)", "door",
         E::AnimationPicture, "a"},
        {R"(<root type="door"></root>)", "door", E::NoPicture, ""},
        {R"(<root type="obstacle"><def-anim>barrel</def-anim></root>)", "obstacle", E::AnimationPicture,
         "barrel"},
        {R"(<root type="obstacle"><animset><def-anim>crate</def-anim></animset></root>)", "obstacle",
         E::AnimationPicture, "crate"},
        {R"(<root type="item"><image filename="data/items/sword.png"/></root>)", "item", E::ImagePicture,
         "data/items/sword.png"},
        {R"(<root type="wall"><size x="1" y="1"/></root>)", "wall", E::NoPicture, ""},
        {R"(<root type="wall"><image filename=""/></root>)", "wall", E::ImagePicture, ""},
        {R"(<root type="hook"><anim name="x"/><image filename="y.png"/></root>)", "hook", E::NoPicture, ""},
        {R"(<root type="bullet"><image filename="b.png"/></root>)", "bullet", E::NoPicture, ""},
        {R"(<root type="wall"><image filename="a.png")", "", E::NoPicture, ""},
        {R"(<other type="wall"/>)", "", E::NoPicture, ""},
    };
    const TempFolder folder;
    for (const Case& c : cases)
    {
        // Each case writes to the same file name, so the entry must be read before the next round
        // replaces the text.
        const E entry = ReadPhysicalPaletteEntry(folder.Write("template.xml", c.xml));
        EXPECT_EQ(entry.type, c.type) << c.xml;
        EXPECT_EQ(entry.pictureKind, c.kind) << c.xml;
        EXPECT_EQ(entry.picture, c.picture) << c.xml;
    }
}

TEST(PhysicalPaletteEntry, OffersTheSevenPlaceableKindsOnly)
{
    for (const char* type : {"item", "enemy", "lair", "door", "hook", "obstacle", "wall"})
        EXPECT_TRUE(IsPaletteTemplateType(type)) << type;
    // "Wall" is here because the match is case-sensitive.
    for (const char* type : {"", "npc", "player", "bullet", "Wall", "droplist", "config"})
        EXPECT_FALSE(IsPaletteTemplateType(type)) << type;
}
