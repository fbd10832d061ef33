// A double click on a modal question's button: the first click answers the
// question, which closes, and the second press lands on what lay under the
// button, the canvas. The clicks reach the toolkit as the display's events,
// each with the display's time, through the event loop.

#include "CEditorWnd.h"
#include "CSFMLWnd.h"
#include "CStrayPressFilter.h"
#include "CToolkitPrompts.h"
#include "Map/CMap.h"
#include "support/CapturedStderr.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"
#include "tools/support/ShownWindow.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace
{
// A left button's press or release at that point of the window, with that
// time, as the display delivers it: queued for the event loop.
void PutButton(GdkWindow* window, GdkEventType type, int x, int y, guint32 time)
{
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = time;
    event->button.x = x;
    event->button.y = y;
    int rootX = 0;
    int rootY = 0;
    gdk_window_get_root_coords(window, x, y, &rootX, &rootY);
    event->button.x_root = rootX;
    event->button.y_root = rootY;
    event->button.button = 1;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
    gdk_event_set_device(event, pointer);
    gdk_event_set_source_device(event, pointer);
    gdk_event_put(event);
    gdk_event_free(event);
}

// A click on the button of the message box's answer, released at that time.
void ClickAnswer(GtkWindow* box, GtkResponseType response, guint32 time)
{
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), response);
    ASSERT_NE(button, nullptr) << "the box has no button for " << response;
    GtkAllocation size;
    gtk_widget_get_allocation(button, &size);
    GdkWindow* window = gtk_button_get_event_window(GTK_BUTTON(button));
    ASSERT_NE(window, nullptr);
    PutButton(window, GDK_BUTTON_PRESS, size.width / 2, size.height / 2, time - 60);
    PutButton(window, GDK_BUTTON_RELEASE, size.width / 2, size.height / 2, time);
}

enum class EQuestion
{
    // File > New with unsaved changes, answered Cancel.
    SaveYourMap,
    // Save after another program wrote the map's file, answered Yes.
    ChangedOnDisk
};

struct StrayPressCase
{
    const char* name;
    EQuestion question;
    bool withinDoubleClickTime; // the canvas press after the answer's release
    bool places;
};

void PrintTo(const StrayPressCase& c, std::ostream* out)
{
    *out << c.name;
}

class CEditorWndDialogClickTest : public testing::TestWithParam<StrayPressCase>
{
protected:
    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    TempFolder mTemp;
};
} // namespace

// The second press of a double click on the question's button, which the
// canvas gets within the double-click time of the answer, does nothing
// there: it placed a bush where the button had been. A press after that
// time is the designer's own and places one.
TEST_P(CEditorWndDialogClickTest, APressWithinTheDoubleClickTimeOfAnAnswerDoesNothingOnTheCanvas)
{
    const StrayPressCase& c = GetParam();
    CapturedStderr captured;
    const std::string level = mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml"));
    mHarness.OpenMap(level);
    mClicks.Select(mHarness.Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
    // A bush placed: the map has a change to ask about.
    mClicks.Click(6.0f, 3.0f);
    Map::CMap* map = MapTest::Current();
    ASSERT_NE(map, nullptr);
    const size_t bushes = map->GetSprites().size();
    if (c.question == EQuestion::ChangedOnDisk)
        mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml") + "<!-- another program's -->\n");

    CToolkitPrompts toolkitPrompts;
    IUserPrompts::Install(&toolkitPrompts);
    const GtkResponseType answer =
        c.question == EQuestion::SaveYourMap ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_YES;
    // The display's time of the answer's release.
    constexpr guint32 kAnswered = 500000;
    // Never left waiting for a box the click did not answer.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER,
               [answer](wxTimerEvent&)
               {
                   ADD_FAILURE() << "the click did not answer the box";
                   if (GtkWindow* box = ShownWindow("Question"); box && GTK_IS_DIALOG(box))
                       gtk_dialog_response(GTK_DIALOG(box), answer);
               });
    bool answered = false;
    mHarness.Frame().CallAfter(
        [&]
        {
            EXPECT_TRUE(mHarness.RunUntil([] { return ShownWindow("Question") != nullptr; }))
                << "the question did not show";
            if (GtkWindow* box = ShownWindow("Question"))
                ClickAnswer(box, answer, kAnswered);
            answered = true;
            guard.StartOnce(10000);
        });
    if (c.question == EQuestion::SaveYourMap)
        mHarness.ChooseMenuItem("File", "New");
    else
        mHarness.ChooseMenuItem("File", "Save");
    guard.Stop();
    ASSERT_TRUE(answered);
    ASSERT_EQ(MapTest::Current(), map);
    if (c.question == EQuestion::ChangedOnDisk)
    {
        EXPECT_EQ(ReadWholeFile(level), MapTest::Written(*map)) << "Yes did not save";
    }

    const wxPoint pixel = mClicks.PixelOf(9.0f, 5.0f);
    mClicks.MoveTo(pixel);
    const int doubleClick = CStrayPressFilter::DoubleClickTime();
    const guint32 pressed = kAnswered + (c.withinDoubleClickTime ? doubleClick / 2 : doubleClick + 100);
    GdkWindow* canvas = mHarness.Frame().mCanvas->GTKGetDrawingWindow();
    PutButton(canvas, GDK_BUTTON_PRESS, pixel.x, pixel.y, pressed);
    PutButton(canvas, GDK_BUTTON_RELEASE, pixel.x, pixel.y, pressed + 60);
    ASSERT_TRUE(mHarness.RunFrames(4));
    EXPECT_EQ(map->GetSprites().size(), bushes + (c.places ? 1 : 0));
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Questions, CEditorWndDialogClickTest,
    testing::Values(
        StrayPressCase{"SaveQuestionsCancelThenTheSecondPress", EQuestion::SaveYourMap, true, false},
        StrayPressCase{"SaveQuestionsCancelThenAPressOfItsOwn", EQuestion::SaveYourMap, false, true},
        StrayPressCase{"ChangedOnDisksYesThenTheSecondPress", EQuestion::ChangedOnDisk, true, false},
        StrayPressCase{"ChangedOnDisksYesThenAPressOfItsOwn", EQuestion::ChangedOnDisk, false, true}),
    [](const testing::TestParamInfo<StrayPressCase>& info) { return std::string(info.param.name); });
