/*
 * Tests the map size dialog from its parts up to its use: the limits of its two spin controls, the
 * result each button gives, and the map that File > New makes from the values entered. A modal
 * dialog holds up the test that shows it, so every click or answer is set up before the dialog
 * opens and runs inside its event loop. The dialogs created here have the harness's frame as
 * parent, which deletes them with itself.
 */
#include "CMapSizeDlg.h"
#include "CEditorWnd.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/spinctrl.h>

#include <gtk/gtk.h>

namespace
{
// Clicks the dialog's button once the dialog runs modally, as a user would.
// A click that does not end the dialog fails the test, which the dialog
// then leaves rather than waiting for another.
void ClickWhenModal(wxDialog* dialog, int buttonId)
{
    // Must be called before ShowModal, which does not return until the dialog ends; the queued
    // function then runs in the modal event loop. It captures by value because this function has
    // returned by that time.
    wxTheApp->CallAfter(
        [dialog, buttonId]
        {
            EXPECT_TRUE(dialog->IsModal());
            if (wxWindow* button = dialog->FindWindow(buttonId))
            {
                wxCommandEvent click(wxEVT_BUTTON, buttonId);
                click.SetEventObject(button);
                // The button's event travels up to the dialog, as a command event from a real
                // click does.
                button->ProcessWindowEvent(click);
            }
            else
            {
                ADD_FAILURE() << "the dialog has no button " << buttonId;
            }
            // Ending the dialog here keeps ShowModal from waiting forever. wxID_ABORT is neither
            // OK nor Cancel, so the caller's comparison fails too.
            if (dialog->IsModal())
            {
                ADD_FAILURE() << "the button " << buttonId << " did not end the dialog";
                dialog->EndModal(wxID_ABORT);
            }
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
    // Values inside the range and at both ends stay as they are. Those outside move to the nearer
    // end: 0 and -7 become 1, while 1000 and 123456 become 999.
    const Case cases[] = {{32, 32}, {1, 1}, {999, 999}, {0, 1}, {-7, 1}, {1000, 999}, {123456, 999}};
    for (wxSpinCtrl* spin : {dialog->mWidthSpin, dialog->mHeightSpin})
    {
        // The starting value has to be read first, as the cases below overwrite it.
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
    // Width and height differ, so a mix-up of the two would show.
    dialog->mWidthSpin->SetValue(10);
    dialog->mHeightSpin->SetValue(5);
    ClickWhenModal(dialog, wxID_OK);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    // Ending the modal run hides the dialog but does not destroy it, so its controls can still be
    // read and it can be shown again.
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->mWidthSpin->GetValue(), 10);
    EXPECT_EQ(dialog->mHeightSpin->GetValue(), 5);

    // Each queued click serves one modal run, so the second run needs its own.
    ClickWhenModal(dialog, wxID_CANCEL);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog->mWidthSpin->GetValue(), 10);
    // The default item is the button that Return presses.
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->FindWindow(wxID_OK));
}

// File > New as a user meets it: the dialog is laid out to fit its rows, so
// its buttons are whole (at least the size they ask for, their labels
// inside), and clicking OK creates the map of the size entered.
TEST(CMapSizeDlg, FileNewShowsWholeButtonsAndOkCreatesTheMap)
{
    CEditorHarness harness;
    // Set up before the menu item is chosen, because the dialog runs while that choice is being
    // handled.
    harness.AnswerOnScreen(wxID_OK,
                           [](wxDialog& dialog)
                           {
                               for (int id : {wxID_OK, wxID_CANCEL})
                               {
                                   wxWindow* button = dialog.FindWindow(id);
                                   // A failed assertion in the lambda leaves only the lambda, so
                                   // the sizes below would then not be entered.
                                   ASSERT_NE(button, nullptr);
                                   const wxSize size = button->GetSize();
                                   const wxSize best = button->GetBestSize();
                                   EXPECT_GE(size.x, best.x) << id;
                                   EXPECT_GE(size.y, best.y) << id;
                                   // What the toolkit gave the button on screen.
                                   GtkWidget* widget = static_cast<GtkWidget*>(button->GetHandle());
                                   GtkRequisition minimum;
                                   GtkRequisition natural;
                                   gtk_widget_get_preferred_size(widget, &minimum, &natural);
                                   GtkAllocation allocation;
                                   gtk_widget_get_allocation(widget, &allocation);
                                   // The natural size is never below the minimum one, so this is
                                   // the stricter of the two to compare with. A smaller allocation
                                   // would mean the layout squeezed the button.
                                   EXPECT_GE(allocation.width, natural.width) << id;
                                   EXPECT_GE(allocation.height, natural.height) << id;
                                   // Inside the dialog, not cut off by its edge.
                                   const wxRect inside(wxPoint(0, 0), dialog.GetClientSize());
                                   // GetRect is relative to the parent's client area, which is why
                                   // the rectangle it must fit in starts at (0, 0).
                                   EXPECT_TRUE(inside.Contains(button->GetRect())) << id;
                               }
                               // The cast is unchecked and relies on File > New showing this type
                               // of dialog.
                               auto& sizes = static_cast<CMapSizeDlg&>(dialog);
                               sizes.mWidthSpin->SetValue(10);
                               sizes.mHeightSpin->SetValue(5);
                           });
    harness.ChooseMenuItem("File", "New");
    EXPECT_EQ(harness.StatusText(), "New map created!");
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    ASSERT_NE(map, nullptr);
    // Unequal sides also show that the width and height reach the map in the right order.
    EXPECT_EQ(map->GetWidth(), 10);
    EXPECT_EQ(map->GetHeight(), 5);
}
