#include "editor/CEditor.h"

#include <gtest/gtest.h>

TEST(CEditor, SetModeReportsOnlyAChangeOfMode)
{
    CEditor* editor = CEditor::GetSingleton();
    ASSERT_EQ(editor->mMode, PLACEMENT_MODE);

    testing::internal::CaptureStderr();
    editor->SetMode(MODIFYING_MODE, false);
    editor->SetMode(MODIFYING_MODE, true);
    editor->SetMode(DOODAHS_ERASING_MODE, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Editor mode set to MODIFYING_MODE\nEditor mode set to DOODAHS_ERASING_MODE\n");
    EXPECT_EQ(editor->mMode, DOODAHS_ERASING_MODE);
    EXPECT_FALSE(editor->mBackToModify);
    editor->SetMode(PLACEMENT_MODE, true);
    EXPECT_TRUE(editor->mBackToModify);
}

TEST(CEditor, ChoosingAnItemResetsThePlacementSettings)
{
    CEditor* editor = CEditor::GetSingleton();
    for (int choice = 0; choice < 3; ++choice)
    {
        editor->mRotation = 45.0f;
        editor->mScale = 2.5f;
        editor->mForeground = true;
        if (choice == 0)
            editor->SelectItem("data/maps/doodahs/rock.png");
        else if (choice == 1)
            editor->SelectItem("region");
        else
            editor->SetResource(nullptr);
        EXPECT_EQ(editor->mRotation, 0.0f) << choice;
        EXPECT_EQ(editor->mScale, 1.0f) << choice;
        EXPECT_FALSE(editor->mForeground) << choice;
    }
    EXPECT_EQ(editor->mCurrentResource, nullptr);
    EXPECT_EQ(editor->mCurrentItem, "");
    editor->SelectItem("data/maps/doodahs/rock.png");
    EXPECT_EQ(editor->mCurrentItem, "data/maps/doodahs/rock.png");
}
