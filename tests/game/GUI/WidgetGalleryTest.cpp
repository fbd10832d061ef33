/*
 * Builds the widget gallery on a real root, checks which kinds it registers, then samples one
 * rendered frame at points inside the widgets. Destroying the gallery's window must then empty
 * both the object list, apart from the frame rate text, and the picture.
 */
#include "support/WidgetGallery.h"

#include "GUI/CAbilitySlot.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CScrollBar.h"
#include "GUI/CWindow.h"
#include "support/GuiTestSupport.h"

#include <set>

using namespace GUI;

// Every kind together under the root: each draws where it is put, and the
// whole tree goes with its window.
TEST_F(GuiTest, AGalleryOfEveryKindDrawsAndIsDestroyedWhole)
{
    WidgetGallery gallery(mFolder.Path().string(), kTestFont);
    Layout();
    std::set<int> kinds;
    for (CGUIObject* widget : mRoot->GetObjects())
        kinds.insert(widget->mKind);
    // The set folds repeated kinds into one, and equality fails on a missing kind as well as on an
    // unexpected one.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 15}));

    const sf::Image frame = Render();
    const float left = WidgetGallery::kLeft, top = WidgetGallery::kTop;
    auto at = [&](float x, float y)
    { return frame.getPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(top + y)); };
    EXPECT_EQ(at(5, 5), WidgetGallery::kWindow);
    EXPECT_EQ(at(60, 55), WidgetGallery::kButtonUp);
    EXPECT_EQ(at(135, 55), WidgetGallery::kUnchecked);
    EXPECT_EQ(at(185, 55), WidgetGallery::kImage);
    EXPECT_EQ(at(30, 150), WidgetGallery::kFill);
    // Same height as the fill sampled at x 30: the bar's fill must end before x 110.
    EXPECT_EQ(at(110, 150), WidgetGallery::kWindow);
    EXPECT_EQ(at(250, 200), WidgetGallery::kPanelContent);
    EXPECT_EQ(at(368, 45), WidgetGallery::kHandle);
    EXPECT_EQ(at(368, 200), WidgetGallery::kTrack);
    EXPECT_EQ(at(60, 232), WidgetGallery::kKeyReader);
    EXPECT_EQ(at(60, 190), WidgetGallery::kList);

    const size_t before = mRoot->GetObjects().size();
    gallery.window->Destroy();
    for (CGUIObject* widget : mRoot->GetObjects())
        EXPECT_EQ(widget->mName, "fpstext");
    // The loop above would also pass on an empty list; this shows that objects really went.
    EXPECT_LT(mRoot->GetObjects().size(), before);
    Layout();
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect());
}
