#include "CMapSizeDlg.h"
#include "CEditorWnd.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/spinctrl.h>

namespace
{
// Clicks the dialog's button once the dialog runs modally, as a user would.
void ClickWhenModal(wxDialog* dialog, int buttonId)
{
    wxTheApp->CallAfter(
        [dialog, buttonId]
        {
            EXPECT_TRUE(dialog->IsModal());
            wxWindow* button = dialog->FindWindow(buttonId);
            ASSERT_NE(button, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, buttonId);
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        });
}
} // namespace

TEST(CMapSizeDlg, SizesRangeFromOneTo999Tiles)
{
    CEditorHarness harness;
    CMapSizeDlg* dialog =
        new CMapSizeDlg(&harness.Frame(), wxID_ANY, "Map size", wxDefaultPosition, wxSize(175, 131));
    EXPECT_EQ(dialog->GetTitle(), "Map size");
    EXPECT_TRUE(dialog->HasFlag(wxCAPTION));
    EXPECT_TRUE(dialog->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(dialog->HasFlag(wxCLOSE_BOX));
    EXPECT_FALSE(dialog->HasFlag(wxRESIZE_BORDER));

    struct Case
    {
        int entered;
        int kept;
    };
    const Case cases[] = {{32, 32}, {1, 1}, {999, 999}, {0, 1}, {-7, 1}, {1000, 999}, {123456, 999}};
    for (wxSpinCtrl* spin : {dialog->mWidthSpin, dialog->mHeightSpin})
    {
        EXPECT_EQ(spin->GetValue(), 25);
        EXPECT_EQ(spin->GetMin(), 1);
        EXPECT_EQ(spin->GetMax(), 999);
        for (const Case& c : cases)
        {
            spin->SetValue(c.entered);
            EXPECT_EQ(spin->GetValue(), c.kept) << c.entered;
        }
    }
}

TEST(CMapSizeDlg, TheButtonsEndTheDialogWhichKeepsItsValues)
{
    CEditorHarness harness;
    CMapSizeDlg* dialog =
        new CMapSizeDlg(&harness.Frame(), wxID_ANY, "Map size", wxDefaultPosition, wxSize(175, 131));
    dialog->mWidthSpin->SetValue(10);
    dialog->mHeightSpin->SetValue(5);
    ClickWhenModal(dialog, wxID_OK);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->mWidthSpin->GetValue(), 10);
    EXPECT_EQ(dialog->mHeightSpin->GetValue(), 5);

    ClickWhenModal(dialog, wxID_CANCEL);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog->mWidthSpin->GetValue(), 10);
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->FindWindow(wxID_OK));
}
