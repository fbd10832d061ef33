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
#include "editor/CEditor.h"
#include "editor/IEditorResource.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include <deque>
#include <string>
#include <vector>

namespace
{
const std::vector<wxString> kDoodahs = {"data/maps/doodahs/bush.png", "data/maps/doodahs/flower.png",
                                        "data/maps/doodahs/rock.png"};
const std::vector<wxString> kPhysicals = {"data/physicals/obstacles/crate.xml", "data/items/potion.xml",
                                          "data/physicals/monsters/walker.xml"};

class CEditorWndRandomBrushTest : public testing::Test
{
protected:
    CEditorWndRandomBrushTest()
    {
        EXPECT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test.xml", true, ""));
        EXPECT_TRUE(mHarness.RunFrames(3));
    }

    CEditorWnd& Frame() { return mHarness.Frame(); }
    CEditor* Editor() { return CEditor::GetSingleton(); }

    // The selected leaves in the order the brush counts them.
    static std::vector<wxString> SelectedPaths(wxTreeCtrl* tree)
    {
        wxArrayTreeItemIds selections;
        tree->GetSelections(selections);
        std::vector<wxString> paths;
        for (size_t i = 0; i < selections.size(); ++i)
            paths.push_back(GetTreeItemPath(selections[i], tree));
        return paths;
    }

    // Seeds the engine's generator and returns the numbers it will give.
    std::deque<int> Seed(uint32_t seed, int count)
    {
        CRand::GetSingleton()->Seed(seed);
        std::deque<int> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(EngineRand());
        CRand::GetSingleton()->Seed(seed);
        return draws;
    }

    static int Next(std::deque<int>& draws)
    {
        const int value = draws.front();
        draws.pop_front();
        return value;
    }

    // The brush's pick on releasing the button over the canvas.
    void Release() { mHarness.SendCanvasMouse(wxEVT_LEFT_UP, 200, 200); }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
};
} // namespace

TEST_F(CEditorWndRandomBrushTest, EachReleasePicksADoodahWithARotationAndAScale)
{
    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, kDoodahs);
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_PLACE_DOODAHS);
    const std::vector<wxString> paths = SelectedPaths(Frame().doodahsTree);
    ASSERT_EQ(paths.size(), 3u);

    std::deque<int> draws = Seed(20240611, 3 * 40);
    for (int i = 0; i < 40; ++i)
    {
        Release();
        const wxString path = paths[static_cast<size_t>(Next(draws)) % 3];
        const float rotation = static_cast<float>(Next(draws) % 360);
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
        EXPECT_EQ(mHarness.StatusText(), "Random brush: selected = " + path +
                                             "; rotation = " + wxString(FormatFloat(rotation)) +
                                             "; scale = " + wxString(FormatFloat(Editor()->mScale)));
    }
}

TEST_F(CEditorWndRandomBrushTest, PhysicalsGetOnlyARandomRotation)
{
    mClicks.Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, kPhysicals);
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_PLACE_PHYSICALS);
    const std::vector<wxString> paths = SelectedPaths(Frame().physicalsTree);
    ASSERT_EQ(paths.size(), 3u);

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
    const std::vector<wxString> paths = SelectedPaths(Frame().doodahsTree);
    std::deque<int> draws = Seed(5, 6);
    mHarness.Prompts().mDialogAnswers.push_back(
        [](wxDialog& dialog)
        {
            auto& brush = static_cast<CRandomBrushPropertiesDlg&>(dialog);
            brush.mMinScaleSpin->SetValue(100);
            brush.mMaxScaleSpin->SetValue(101);
            return wxID_OK;
        });
    // The properties' OK picks at once.
    mHarness.ChooseMenuItem("Edit", "Random Brush Properties");
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            Release();
        EXPECT_EQ(Frame().mSelectedPath, paths[static_cast<size_t>(Next(draws)) % 3]);
        EXPECT_EQ(Editor()->mRotation, static_cast<float>(Next(draws) % 360));
        EXPECT_EQ(Editor()->mScale, 1.0f);
    }

    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/rock.png"});
    const std::deque<int> untouched = Seed(9, 1);
    Release();
    EXPECT_EQ(EngineRand(), untouched.front()) << "a single selection drew a number";
    EXPECT_EQ(Frame().mSelectedPath, "data/maps/doodahs/rock.png");
    EXPECT_EQ(Editor()->mRotation, 0.0f);
    EXPECT_EQ(mHarness.StatusText(), "Selected doodah: data/maps/doodahs/rock.png");
}
