// The random brush through the real frame: its picks follow the engine's
// seeded generator, item first, then rotation, then (doodahs) scale.

#include "CEditorWnd.h"
#include "CRand.h"
#include "CRandomBrushPropertiesDlg.h"
#include "FormatFloat.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "PaletteTree.h"
#include "Utils/Random.h"
#include "Utils/XmlDocument.h"
#include "editor/CEditor.h"
#include "editor/IEditorResource.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace
{
// Drives the editor frame through its harness and checks what the random brush picks when several
// palette items are selected. Three tests compare picks with numbers drawn beforehand from the
// same seed, so nothing else may draw between seeding and the last pick. The fourth seeds nothing:
// it notes the status line before each click, saves the map and rebuilds the same text from the
// saved elements. Selecting palette items comes first in each test, since the selection decides
// whether there is a brush and which items it picks from.
const std::vector<wxString> kDoodahs = {"data/maps/doodahs/bush.png", "data/maps/doodahs/flower.png",
                                        "data/maps/doodahs/rock.png"};
const std::vector<wxString> kPhysicals = {"data/physicals/obstacles/crate.xml", "data/items/potion.xml",
                                          "data/physicals/monsters/walker.xml"};

class CEditorWndRandomBrushTest : public testing::Test
{
protected:
    // The map is loaded and a few frames are run before any test selects an item. EXPECT is used
    // because googletest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    CEditorWndRandomBrushTest()
    {
        EXPECT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test.xml", true, ""));
        EXPECT_TRUE(mHarness.RunFrames(3));
    }

    CEditorWnd& Frame() { return mHarness.Frame(); }
    CEditor* Editor() { return CEditor::GetSingleton(); }

    // Seeds the engine's generator and returns the numbers it will give.
    std::deque<int> Seed(uint32_t seed, int count)
    {
        // The generator is seeded twice: the first run is used up to learn the numbers, the second
        // seeding rewinds it so that the brush draws those same numbers again. Without the rewind
        // the brush would continue after the last number learned here.
        CRand::GetSingleton()->Seed(seed);
        std::deque<int> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(EngineRand());
        CRand::GetSingleton()->Seed(seed);
        return draws;
    }

    static int Next(std::deque<int>& draws)
    {
        // The deque must not be empty, so the count given to Seed has to cover every number a test
        // takes.
        const int value = draws.front();
        draws.pop_front();
        return value;
    }

    // The brush's pick on releasing the button over the canvas.
    void Release() { mHarness.SendCanvasMouse(wxEVT_LEFT_UP, 200, 200); }

    // Declared before mClicks, which is built from it; members are constructed in the order of
    // declaration.
    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
};
} // namespace

TEST_F(CEditorWndRandomBrushTest, EachReleasePicksADoodahWithARotationAndAScale)
{
    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, kDoodahs);
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_PLACE_DOODAHS);
    // The brush's index is checked against the order in which the tree reports its selection, not
    // the order of kDoodahs.
    const std::vector<wxString> paths = CEditorHarness::SelectedTreePaths(Frame().doodahsTree);
    ASSERT_EQ(paths.size(), 3u);

    // Three numbers for each of the 40 picks: item, rotation, scale. One number too many or too
    // few in a pick would shift all the later ones.
    std::deque<int> draws = Seed(20240611, 3 * 40);
    for (int i = 0; i < 40; ++i)
    {
        Release();
        // A draw of 7 gives 7 % 3 = 1, the second path; a draw of 725 for the rotation gives 725 %
        // 360 = 5 degrees.
        const wxString path = paths[static_cast<size_t>(Next(draws)) % 3];
        const float rotation = static_cast<float>(Next(draws) % 360);
        // The remainder runs from 0 to 39, so the scale runs from 0.70 to 1.09 and 1.10 is never
        // reached. A draw of 85 leaves 5 and gives 0.75.
        const float scale = 0.7f + static_cast<float>(Next(draws) % 40) / 100.0f;
        SCOPED_TRACE(testing::Message() << "pick " << i);
        EXPECT_EQ(Frame().mSelectedPath, path);
        ASSERT_NE(Editor()->mCurrentResource, nullptr);
        EXPECT_EQ(Editor()->mCurrentResource->GetPath(), path.utf8_string());
        EXPECT_EQ(Editor()->mRotation, rotation);
        EXPECT_GE(Editor()->mRotation, 0.0f);
        EXPECT_LE(Editor()->mRotation, 359.0f);
        EXPECT_FLOAT_EQ(Editor()->mScale, scale);
        EXPECT_GE(Editor()->mScale, 0.7f - 1e-6f);
        EXPECT_LE(Editor()->mScale, 1.09f + 1e-6f);
        // The text is built from the editor's own scale, because the expected one is only matched
        // to within float rounding and might format differently.
        EXPECT_EQ(mHarness.StatusText(), "Random brush: selected = " + path +
                                             "; rotation = " + wxString(FormatFloat(rotation)) +
                                             "; scale = " + wxString(FormatFloat(Editor()->mScale)));
    }
}

TEST_F(CEditorWndRandomBrushTest, PhysicalsGetOnlyARandomRotation)
{
    mClicks.Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, kPhysicals);
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_PLACE_PHYSICALS);
    const std::vector<wxString> paths = CEditorHarness::SelectedTreePaths(Frame().physicalsTree);
    ASSERT_EQ(paths.size(), 3u);

    // Two numbers a pick here. If a physical also drew one for its scale, the next pick's item and
    // rotation would no longer match.
    std::deque<int> draws = Seed(77, 2 * 20);
    for (int i = 0; i < 20; ++i)
    {
        Release();
        const wxString path = paths[static_cast<size_t>(Next(draws)) % 3];
        const float rotation = static_cast<float>(Next(draws) % 360);
        SCOPED_TRACE(testing::Message() << "pick " << i);
        EXPECT_EQ(Frame().mSelectedPath, path);
        EXPECT_EQ(Editor()->mRotation, rotation);
        EXPECT_EQ(Editor()->mScale, 1.0f);
        EXPECT_EQ(mHarness.StatusText(),
                  "Random brush: selected = " + path + "; rotation = " + wxString(FormatFloat(rotation)));
    }
}

// A range under one hundredth gives every doodah the minimum and draws no
// number for it; one item selected is no brush at all.
TEST_F(CEditorWndRandomBrushTest, ARangeUnderOneHundredthGivesTheMinimum)
{
    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, kDoodahs);
    const std::vector<wxString> paths = CEditorHarness::SelectedTreePaths(Frame().doodahsTree);
    // Six numbers serve three picks of two, as no scale is drawn. The seeding comes before the
    // dialog opens because its OK already uses the first pair.
    std::deque<int> draws = Seed(5, 6);
    // The answer is queued before the menu item is chosen, so that it is there when the dialog
    // asks for it.
    mHarness.Prompts().mDialogAnswers.push_back(
        [](wxDialog& dialog)
        {
            auto& brush = static_cast<CRandomBrushPropertiesDlg&>(dialog);
            // A minimum of 100 here is expected to come out as a scale of 1.0.
            brush.mMinScaleSpin->SetValue(100);
            brush.mMaxScaleSpin->SetValue(101);
            return wxID_OK;
        });
    // The properties' OK picks at once.
    mHarness.ChooseMenuItem("Edit", "Random Brush Properties");
    for (int i = 0; i < 3; ++i)
    {
        // The first pass checks the pick made by the dialog's OK; a release there would skip past
        // it.
        if (i > 0)
            Release();
        EXPECT_EQ(Frame().mSelectedPath, paths[static_cast<size_t>(Next(draws)) % 3]);
        EXPECT_EQ(Editor()->mRotation, static_cast<float>(Next(draws) % 360));
        EXPECT_EQ(Editor()->mScale, 1.0f);
    }

    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/rock.png"});
    const std::deque<int> untouched = Seed(9, 1);
    Release();
    // The generator still gives its first number after the seeding, which shows that the release
    // took none.
    EXPECT_EQ(EngineRand(), untouched.front()) << "a single selection drew a number";
    EXPECT_EQ(Frame().mSelectedPath, "data/maps/doodahs/rock.png");
    EXPECT_EQ(Editor()->mRotation, 0.0f);
    EXPECT_EQ(mHarness.StatusText(), "Selected doodah: data/maps/doodahs/rock.png");
}

// A quick click (a tap) hands the frame its press and its release before the
// engine's next step carries the press out; the item placed is still the one
// the status line announced before the click, with its rotation and scale,
// and the brush picks the next one after the placement.
TEST_F(CEditorWndRandomBrushTest, AQuickClickPlacesTheItemAnnouncedBeforeIt)
{
    struct Case
    {
        const char* name;
        wxTreeCtrl* tree;
        int page;
        std::vector<wxString> items;
        const char* element; // what a placement adds to the map file
    };
    const Case cases[] = {
        {"doodahs", Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, kDoodahs, "sprite"},
        {"physicals", Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, kPhysicals, "obj"},
    };
    TempFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mClicks.Select(c.tree, c.page, c.items);
        std::vector<wxString> announced;
        std::vector<sf::Vector2f> points;
        for (int i = 0; i < 6; ++i)
        {
            // Read before the click, since the release that ends the click makes the brush
            // announce its next pick.
            announced.push_back(mHarness.StatusText());
            ASSERT_TRUE(announced.back().StartsWith("Random brush: selected = ")) << announced.back();
            points.push_back(mClicks.Click(2.5f + static_cast<float>(i), 3.5f));
            EXPECT_FALSE(Editor()->HasPendingPress()) << "the engine carried the click out";
        }

        const std::string saved = folder / (std::string(c.name) + ".xml");
        mHarness.Prompts().mFileAnswers.push_back(wxString::FromUTF8(saved));
        mHarness.ChooseMenuItem("File", "Save as...");
        ASSERT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(saved));
        XmlDocument document(saved, "map");
        ASSERT_NE(document.GetRoot(), nullptr);
        std::map<std::string, std::string> templates; // object type code -> template file
        for (xml_node* type = document.GetChild("objtype"); type; type = type->next_sibling("objtype"))
            templates[document.GetString("code", type)] = document.GetString("file", type);
        std::vector<xml_node*> placed;
        for (xml_node* node = document.GetChild(c.element); node; node = node->next_sibling(c.element))
            placed.push_back(node);
        // Guards the erase below, which would step before the start of the vector with fewer
        // elements than clicks.
        ASSERT_GE(placed.size(), announced.size());
        // Placements are appended: the last ones are the clicks', in order.
        placed.erase(placed.begin(), placed.end() - static_cast<std::ptrdiff_t>(announced.size()));
        // With 10 elements saved and 6 clicks, the first 4 are dropped and placed[0] belongs to
        // the first click.
        for (size_t i = 0; i < placed.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "click " << i);
            xml_node* node = placed[i];
            EXPECT_NEAR(document.GetFloat("x", node), points[i].x, 1e-3f);
            EXPECT_NEAR(document.GetFloat("y", node), points[i].y, 1e-3f);
            wxString status = "Random brush: selected = ";
            // A sprite names its file itself, while an obj carries only a code that is looked up
            // among the objtype entries. An unknown code yields an empty path and so fails the
            // comparison.
            if (std::string(c.element) == "sprite")
                status += wxString::FromUTF8(document.GetString("file", node)) +
                          "; rotation = " + wxString(FormatFloat(document.GetFloat("rot", node))) +
                          "; scale = " + wxString(FormatFloat(document.GetFloat("scale", node)));
            else
                status += wxString::FromUTF8(templates[document.GetString("code", node)]) +
                          "; rotation = " + wxString(FormatFloat(document.GetFloat("rot", node)));
            EXPECT_EQ(status, announced[i]);
        }
    }
}
