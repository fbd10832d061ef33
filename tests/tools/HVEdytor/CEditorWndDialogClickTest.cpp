// A double click on a modal question's button: the first click answers the
// question, which closes, and the second press lands on what lay under the
// button, the canvas. The clicks reach the toolkit as the display's events,
// each with the display's time, through the event loop; so do the keys that
// answer a question, typed on the display's keyboard.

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
#include "tools/support/CPromptSteps.h"
#include "tools/support/DisplayCloseRequest.h"
#include "tools/support/PlayProblems.h"
#include "tools/support/ShownWindow.h"

#include <gtest/gtest.h>

#include <wx/statusbr.h>

#include <X11/keysym.h>
#include <gtk/gtk.h>

#include <cstring>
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
    const CPromptSteps steps(
        {{c.question == EQuestion::SaveYourMap ? "New's save question"
                                               : "Save's question about the change on disk",
          [answer]
          {
              GtkWindow* box = ShownWindow("Question");
              if (box)
                  ClickAnswer(box, answer, kAnswered);
              return box != nullptr;
          }}});
    if (c.question == EQuestion::SaveYourMap)
        mHarness.ChooseMenuItem("File", "New");
    else
        mHarness.ChooseMenuItem("File", "Save");
    ASSERT_TRUE(steps.AllDone());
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

namespace
{
const char* const kSaveQuestionPart = "Do you want to save your map?";
const char* const kChangedOnDiskPart = "changed on disk since it was opened";
// Written where a pick of the random brush writes what it picked.
const char* const kNothingPicked = "(nothing picked since the question)";

// The toolkit's message box on screen whose text holds `part`; null for
// none.
GtkWindow* ShownMessageBox(const char* part)
{
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* shown = nullptr;
    for (GList* item = windows; item && !shown; item = item->next)
    {
        if (!GTK_IS_MESSAGE_DIALOG(item->data) || !gtk_widget_get_mapped(GTK_WIDGET(item->data)))
            continue;
        gchar* text = nullptr;
        g_object_get(item->data, "text", &text, nullptr);
        if (text && std::strstr(text, part))
            shown = GTK_WINDOW(item->data);
        g_free(text);
    }
    g_list_free(windows);
    return shown;
}

// The map's own file opened, with the random brush over two doodahs, one
// of which the designer has placed: a change to ask about. The questions
// are the toolkit's own.
class CStrayPressTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mHarness.OpenMap(mLevel);
        mClicks.Select(mHarness.Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE,
                       {"data/maps/doodahs/bush.png", "data/maps/doodahs/rock.png"});
        mClicks.Click(6.0f, 3.0f);
        mMap = MapTest::Current();
        ASSERT_NE(mMap, nullptr);
        ASSERT_TRUE(mMap->IsModified());
        IUserPrompts::Install(&mToolkitPrompts);
    }

    // Another program's change to the map's file.
    void ChangeTheFile() { mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml") + "<!-- its -->\n"); }

    // A left click on the canvas pressed at that time of the display's, as
    // the display delivers one; whether it placed a doodah, and whether its
    // release made the brush pick another.
    void PressAt(guint32 time, bool& placed, bool& picked)
    {
        const wxPoint pixel = mClicks.PixelOf(9.0f, 5.0f);
        mClicks.MoveTo(pixel);
        mHarness.Frame().mStatusBar->SetStatusText(kNothingPicked);
        const size_t before = mMap->GetSprites().size();
        GdkWindow* canvas = mHarness.Frame().mCanvas->GTKGetDrawingWindow();
        PutButton(canvas, GDK_BUTTON_PRESS, pixel.x, pixel.y, time);
        PutButton(canvas, GDK_BUTTON_RELEASE, pixel.x, pixel.y, time + 60);
        ASSERT_TRUE(mHarness.RunFrames(4));
        placed = mMap->GetSprites().size() > before;
        picked = mHarness.StatusText() != kNothingPicked;
    }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    TempFolder mTemp;
    const std::string mLevel = mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml"));
    CToolkitPrompts mToolkitPrompts;
    Map::CMap* mMap = nullptr;
};

struct StrayKeyCase
{
    const char* name;
    EQuestion question;
    unsigned long key;
    bool withinDoubleClickTime; // the canvas press after the answer's key
    bool places;
};

void PrintTo(const StrayKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class CStrayPressAfterKeyTest : public CStrayPressTest, public testing::WithParamInterface<StrayKeyCase>
{
};
} // namespace

// A question answered by a key on the display's keyboard, then a press on
// the canvas within the double-click time of that key: the press does
// nothing there, and neither does its release, which with several doodahs
// selected made the random brush pick another. A press after that time is
// the designer's own: it places, and its release picks.
TEST_P(CStrayPressAfterKeyTest, APressWithinTheDoubleClickTimeOfAKeysAnswerDoesNothingOnTheCanvas)
{
    const StrayKeyCase& c = GetParam();
    CapturedStderr captured;
    if (c.question == EQuestion::ChangedOnDisk)
        ChangeTheFile();
    const std::string file = ReadWholeFile(mLevel);
    // The key typed on the question, and the display's time of its release
    // as the question got it.
    guint32 keyTime = 0;
    const CPromptSteps steps(
        CPromptSteps::TypeOn("Question", {c.key},
                             [&keyTime](GtkWindow* box)
                             {
                                 g_signal_connect(box, "key-release-event",
                                                  G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer time)
                                                             {
                                                                 *static_cast<guint32*>(time) = key->time;
                                                                 return FALSE;
                                                             }),
                                                  &keyTime);
                             }));
    mHarness.ChooseMenuItem("File", c.question == EQuestion::SaveYourMap ? "New" : "Save");
    ASSERT_TRUE(steps.AllDone());
    ASSERT_NE(keyTime, 0u) << "the question got no key";
    ASSERT_EQ(MapTest::Current(), mMap);
    EXPECT_TRUE(mMap->IsModified());
    EXPECT_EQ(ReadWholeFile(mLevel), file);

    const int doubleClick = CStrayPressFilter::DoubleClickTime();
    bool placed = false;
    bool picked = false;
    PressAt(keyTime + (c.withinDoubleClickTime ? doubleClick / 2 : doubleClick + 100), placed, picked);
    EXPECT_EQ(placed, c.places);
    EXPECT_EQ(picked, c.places);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Keys, CStrayPressAfterKeyTest,
                         testing::Values(StrayKeyCase{"ChangedOnDisksReturnThenAPress",
                                                      EQuestion::ChangedOnDisk, XK_Return, true, false},
                                         StrayKeyCase{"SaveQuestionsEscapeThenAPress", EQuestion::SaveYourMap,
                                                      XK_Escape, true, false},
                                         StrayKeyCase{"ChangedOnDisksReturnThenAPressOfItsOwn",
                                                      EQuestion::ChangedOnDisk, XK_Return, false, true}),
                         [](const testing::TestParamInfo<StrayKeyCase>& info)
                         { return std::string(info.param.name); });

// A question answered by a click, then another that takes no input before
// it closes (here by its own close box): the answer that went before is
// still the last, and the second press of a double click on the first
// question's button does nothing on the canvas. What the designer did
// between the questions is no answer: a press of its own before the second
// question leaves the next press free.
TEST_F(CStrayPressTest, APromptThatTookNoInputKeepsTheAnswerBeforeIt)
{
    CapturedStderr captured;
    ChangeTheFile();
    const std::string file = ReadWholeFile(mLevel);
    const int doubleClick = CStrayPressFilter::DoubleClickTime();
    const auto clickAnswer = [](GtkResponseType response, guint32 time)
    {
        return CPromptSteps::Step{"New's save question", [response, time]
                                  {
                                      GtkWindow* box = ShownMessageBox(kSaveQuestionPart);
                                      if (box)
                                          ClickAnswer(box, response, time);
                                      return box != nullptr;
                                  }};
    };
    const CPromptSteps::Step closeByItsBox{"the question about the change on disk", []
                                           {
                                               GtkWindow* box = ShownMessageBox(kChangedOnDiskPart);
                                               if (box)
                                                   SendCloseRequest(box);
                                               return box != nullptr;
                                           }};

    constexpr guint32 kAnswered = 700000;
    // New's save question answered Yes, and the save's question about the
    // other program's change closed by its box: New stops there.
    CPromptSteps yesThenClosed({clickAnswer(GTK_RESPONSE_YES, kAnswered), closeByItsBox});
    mHarness.ChooseMenuItem("File", "New");
    ASSERT_TRUE(yesThenClosed.AllDone());
    ASSERT_EQ(MapTest::Current(), mMap);
    EXPECT_EQ(ReadWholeFile(mLevel), file);
    bool placed = false;
    bool picked = false;
    PressAt(kAnswered + doubleClick / 2, placed, picked);
    EXPECT_FALSE(placed) << "the second press of the double click on Yes";
    EXPECT_FALSE(picked);

    constexpr guint32 kAnsweredAgain = 800000;
    // The designer's own press after the next answer's double-click time,
    // then a question closed by its box, then a press within the
    // double-click time of that press of the designer's.
    CPromptSteps cancelled({clickAnswer(GTK_RESPONSE_CANCEL, kAnsweredAgain)});
    mHarness.ChooseMenuItem("File", "New");
    ASSERT_TRUE(cancelled.AllDone());
    const guint32 ownPress = kAnsweredAgain + doubleClick + 100;
    PressAt(ownPress, placed, picked);
    ASSERT_TRUE(placed);
    CPromptSteps closed({closeByItsBox});
    mHarness.ChooseMenuItem("File", "Save");
    ASSERT_TRUE(closed.AllDone());
    EXPECT_EQ(ReadWholeFile(mLevel), file);
    PressAt(ownPress + doubleClick / 2, placed, picked);
    EXPECT_TRUE(placed) << "a press of the designer's is no answer";
    EXPECT_TRUE(picked);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
