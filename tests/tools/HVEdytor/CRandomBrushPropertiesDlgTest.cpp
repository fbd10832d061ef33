/*
 * Enters percentages in the random brush dialog and checks the scale range the frame takes from
 * them. Each round queues an answer, which fills in the dialog, and then chooses the menu item
 * that opens it. The rounds share one frame and depend on their order, since the dialog opens with
 * the values it kept last.
 */
#include "CRandomBrushPropertiesDlg.h"
#include "CEditorWnd.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>

#include <gdk/gdk.h>

TEST(CRandomBrushPropertiesDlg, SetsTheBrushRangeInPercent)
{
    CEditorHarness harness;
    CEditorWnd& frame = harness.Frame();
    auto& prompts = harness.Prompts();
    EXPECT_FLOAT_EQ(frame.mBrushMinScale, 0.7f);
    EXPECT_FLOAT_EQ(frame.mBrushMaxScale, 1.1f);

    struct Case
    {
        int min, max;           // entered
        int shownMin, shownMax; // the values the dialog keeps
        float brushMin, brushMax;
    };
    // Limits apply to both: 150 is kept as 120 and gives 1.2, 5 is kept as 10 and gives 0.1. The
    // exchange applies to the brush alone: the dialog still shows 120 and 10 while the brush gets
    // 0.1 to 1.2.
    const Case cases[] = {
        {50, 150, 50, 120, 0.5f, 1.2f},    {120, 10, 120, 10, 0.1f, 1.2f}, // exchanged
        {100, 101, 100, 101, 1.0f, 1.01f}, {5, 80, 10, 80, 0.1f, 0.8f},    {90, 90, 90, 90, 0.9f, 0.9f},
    };
    // The dialog shows what it showed last; at first the brush's own range.
    int shownMin = 70, shownMax = 110;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.min << " to " << c.max);
        // Captures by reference, which holds because the answer is used up within the same round.
        prompts.mDialogAnswers.push_back(
            [&](wxDialog& dialog)
            {
                auto& brush = static_cast<CRandomBrushPropertiesDlg&>(dialog);
                EXPECT_EQ(brush.mMinScaleSpin->GetValue(), shownMin);
                EXPECT_EQ(brush.mMaxScaleSpin->GetValue(), shownMax);
                brush.mMinScaleSpin->SetValue(c.min);
                brush.mMaxScaleSpin->SetValue(c.max);
                return wxID_OK;
            });
        harness.ChooseMenuItem("Edit", "Random Brush Properties");
        // An empty queue proves that the dialog opened and took its answer.
        EXPECT_TRUE(prompts.mDialogAnswers.empty());
        EXPECT_FLOAT_EQ(frame.mBrushMinScale, c.brushMin);
        EXPECT_FLOAT_EQ(frame.mBrushMaxScale, c.brushMax);
        // Changed only after the dialog has run, because the answer compares with the values of
        // the round before.
        shownMin = c.shownMin;
        shownMax = c.shownMax;
    }

    // Cancel leaves the brush alone, whatever was entered.
    prompts.mDialogAnswers.push_back(
        [](wxDialog& dialog)
        {
            static_cast<CRandomBrushPropertiesDlg&>(dialog).mMinScaleSpin->SetValue(20);
            return wxID_CANCEL;
        });
    harness.FocusCanvas();
    harness.PressKey(GDK_KEY_p, GDK_CONTROL_MASK);
    EXPECT_TRUE(prompts.mDialogAnswers.empty());
    // Still 0.9 from the last case; the 20 entered would have given 0.2.
    EXPECT_FLOAT_EQ(frame.mBrushMinScale, 0.9f);
    EXPECT_FLOAT_EQ(frame.mBrushMaxScale, 0.9f);

    // One dialog, titled as the frame names it, serves every use.
    ASSERT_FALSE(prompts.mPrompts.empty());
    for (const CRecordingPrompts::Prompt& prompt : prompts.mPrompts)
    {
        EXPECT_EQ(prompt.kind, CRecordingPrompts::Prompt::ModalDialog);
        EXPECT_EQ(prompt.caption, "Random Brush");
    }
    // Five cases and the cancelled use make six prompts.
    EXPECT_EQ(prompts.mPrompts.size(), std::size(cases) + 1);
    ASSERT_NE(frame.mRandomBrushDialog, nullptr);
    EXPECT_EQ(frame.mRandomBrushDialog->mMinScaleSpin->GetMin(), 10);
    EXPECT_EQ(frame.mRandomBrushDialog->mMaxScaleSpin->GetMax(), 120);
}
