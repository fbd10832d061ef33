// The loading screens, the achievement and bestiary grids and the save and
// load screen.
#include "CGame.h"
#include "GUI/CAnimatedImage.h"
#include "GUI/CImageBox.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/LoadingScreen.h"
#include "GUI/SaveScreen.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CActorTemplate.h"
#include "Logic/CBestiary.h"
#include "Rendering/CHudSprite.h"
#include "Utils/AtomicSaveImage.h"
#include "game/GUI/MenuScreensTestSupport.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CResourceManager.h"

#include <filesystem>

using namespace GUI;

namespace
{
// Checks the menu screens that fill themselves from game data or from files in the user folder.
// The fixture finds cells and rows by widget name, installs save files and reads the captions of
// the visible rows. Each test prepares its data first and then shows the screen, since the
// contents are read back after a showing; several show a screen twice to prove that a rebuild
// replaces widgets and does not add to them. The save and load tests put their own callbacks in
// place of the real work and watch which file is asked for.
std::string Achievements(int count)
{
    std::string xml = "<root type=\"achievements\">\n";
    // Entry 1 alone is marked completed, so five entries give one completed and four not; a count
    // of 0 leaves an empty root element.
    for (int i = 0; i < count; ++i)
        xml += "<achievement><name value=\"A" + std::to_string(i) + "\" /><desc value=\"D" +
               std::to_string(i) + "\" /><image value=\"data/GUI/ach" + std::to_string(i) +
               ".png\" /><completed value=\"" + (i == 1 ? "1" : "0") + "\" /></achievement>\n";
    return xml + "</root>\n";
}

class MenuContentTest : public MenuScreensTest
{
protected:
    // The prefix names both the window and the panel inside it: "bestiary" finds "bestiary-panel"
    // in "bestiary-screen".
    CGUIObject* Panel(const std::string& prefix) { return Find(prefix + "-screen", prefix + "-panel"); }
    std::vector<CGUIObject*> Cells(const std::string& prefix, const std::string& cell)
    {
        std::vector<CGUIObject*> cells;
        // A cell matches when its name starts with the given text. Doomed children are passed
        // over, so cells of an earlier showing that are still in the tree do not count.
        for (const auto& child : Panel(prefix)->GetChildren())
            if (child->mName.rfind(cell, 0) == 0 && !child->IsDoomed())
                cells.push_back(child.get());
        return cells;
    }
    // copy_file throws when the target already exists, so a test can install a given name only
    // once.
    void InstallSave(const std::string& fixture, const std::string& as)
    {
        std::filesystem::copy_file(FixtureData::Path("saves/" + fixture),
                                   options->GetUserFolder() + "/" + as);
    }
    SaveScreen& Screen() { return *menus->mSaveScreen; }
    // Hidden rows are skipped, so an index into the result is a place in the visible list and need
    // not be the row number.
    std::vector<std::wstring> Captions()
    {
        std::vector<std::wstring> captions;
        for (int i = 0; i < SaveScreen::kRows; ++i)
        {
            CGUIObject* row = Screen().slots[static_cast<size_t>(i)].Get();
            if (row && row->mVisible)
                captions.push_back(
                    static_cast<CButton*>(row->FindObject("save-slot" + std::to_string(i) + "-button"))
                        ->GetText());
        }
        return captions;
    }
    // The index is the row on the screen, not the number in the file name: with game2.save as the
    // only save, the load screen has it in row 0.
    CButton* RowButton(int i)
    {
        return static_cast<CButton*>(
            Find("save-slot" + std::to_string(i), "save-slot" + std::to_string(i) + "-button"));
    }
};
} // namespace

TEST_F(MenuContentTest, TheLoadingWindowSlidesOutAndComesBackInView)
{
    CWindow* loading = menus->mLoading.Get();
    menus->Show(L"loading");
    EXPECT_TRUE(menus->UpdateLoadingScreen(true));
    EXPECT_NEAR(loading->mAbsPos.x, 41.0f, 0.01f);
    EXPECT_TRUE(menus->UpdateLoadingScreen(true));
    // The second step adds 38.95, which is 95% of the first 41. That fits a window covering a
    // twentieth of the way left to 820 at each step, 20 pixels past the 800 pixel width.
    EXPECT_NEAR(loading->mAbsPos.x, 79.95f, 0.01f);
    int steps = 2;
    // The call returns false once the slide is over; the limit keeps a window that never arrives
    // from hanging the test.
    while (menus->UpdateLoadingScreen(true))
        ASSERT_LT(++steps, 1000);
    EXPECT_FALSE(loading->mVisible);
    // Back at the origin, so the next showing starts in view and not where the slide ended.
    EXPECT_EQ(loading->mAbsPos, sf::Vector2f(0.0f, 0.0f));

    // Hidden, it does not move; hiding a visible one stops it at once.
    EXPECT_FALSE(menus->UpdateLoadingScreen(true));
    EXPECT_EQ(loading->mAbsPos, sf::Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(logic->ShowLoadingScreen(true, false));
    EXPECT_TRUE(loading->mVisible);
    EXPECT_FALSE(logic->ShowLoadingScreen(false, true));
    EXPECT_FALSE(loading->mVisible);
}

TEST_F(MenuContentTest, AFrameListenerSlidesTheLoadingWindowAway)
{
    menus->Show(L"loading");
    CGame* game = CGame::GetSingleton();
    game->SetFrameTimeSource([] { return 0.03f; });
    for (int i = 0; i < 1000 && menus->mLoading->mVisible; ++i)
    {
        // Emptied before each update so that no time left from the last frame adds to the fixed
        // 0.03 seconds.
        game->mAccumulator = 0.0f;
        game->Update();
    }
    // The game is a singleton, so the fixed time is taken off it before the check.
    game->SetFrameTimeSource(nullptr);
    EXPECT_FALSE(menus->mLoading->mVisible);
}

TEST_F(MenuContentTest, TheRingsOfTheStandAloneLoadingScreenAreBuiltOnce)
{
    ConsoleTest::Execute(L"show-loadingscreen 1");
    CWindow* screen = GetLoadingScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->mVisible);
    ConsoleTest::Execute(L"show-loadingscreen 1");
    EXPECT_EQ(GetLoadingScreen(), screen);
    int backgrounds = 0;
    // A second build would add another background directly under the root, which comparing the
    // window pointers alone would not show.
    for (const auto& child : mRoot->GetChildren())
        backgrounds += child->mName == "ls-bkg" ? 1 : 0;
    EXPECT_EQ(backgrounds, 1);
    const struct
    {
        const char* ring;
        // The signs alternate, so neighbouring rings turn opposite ways; the head does not turn.
        float speed;
    } rings[] = {{"p-ring0", -40.0f}, {"p-ring1", 70.0f}, {"p-ring2", -80.0f}, {"p-head", 0.0f}};
    for (const auto& r : rings)
    {
        // The cast gives null for a missing widget as well as for one of another type, so one
        // assertion covers both.
        auto* box = dynamic_cast<CImageBox*>(screen->FindObject(r.ring));
        ASSERT_NE(box, nullptr) << r.ring;
        EXPECT_EQ(box->mRotationSpeed, r.speed) << r.ring;
    }
    ConsoleTest::Execute(L"show-loadingscreen 0");
    EXPECT_FALSE(screen->mVisible);
    // The head's own flag is cleared too, not just that of the window holding it.
    EXPECT_FALSE(screen->FindObject("p-head")->mVisible);
}

TEST_F(MenuContentTest, ATemplatesColourBecomesEightBitChannels)
{
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    CPhysicalTemplate& colour = *resources->GetTemplate("data/physicals/monsters/walker.xml");
    const struct
    {
        std::array<float, 4> in;
        sf::Color out;
    } cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, sf::Color(255, 127, 0, 255)},
        // Out of range is clamped, not wrapped to 50.
        {{1.2f, -0.5f, 0.999f, 0.0f}, sf::Color(255, 0, 254, 0)},
    };
    for (const auto& c : cases)
    {
        colour.mColor = c.in;
        // Channels are cut, not rounded: 0.5 x 255 = 127.5 gives 127 and 0.999 x 255 = 254.7 gives
        // 254, where rounding would give 128 and 255.
        EXPECT_EQ(ToSfColor(colour), c.out);
    }
}

TEST_F(MenuContentTest, AchievementsFillAGridOfTheWindowsWidth)
{
    ConsoleTest::WriteFile("grid.xml", Achievements(5));
    ASSERT_TRUE(CAchievementManager::GetSingleton()->Load("grid.xml"));
    // Shown twice, so the counts below fail if the second showing adds to the cells or tooltips of
    // the first.
    for (int showing = 0; showing < 2; ++showing)
        ConsoleTest::Execute(L"gui-show-menu achievements");
    const std::vector<CGUIObject*> cells = Cells("achievements", "achievement-");
    ASSERT_EQ(cells.size(), 5u);
    // Cells are 128 pixels wide with a gap of 10, so columns start every 138 pixels. Index 3 is
    // the last of the first row at 414, and index 4 wraps to the start of the second row: four
    // columns.
    EXPECT_EQ(cells[3]->mAbsPos, sf::Vector2f(3 * 138.0f, 0.0f));
    EXPECT_EQ(cells[4]->mAbsPos, sf::Vector2f(0.0f, 138.0f));
    EXPECT_EQ(cells[4]->mAbsSize, sf::Vector2f(128.0f, 128.0f));
    // Only the completed one shows its own picture and its description.
    EXPECT_EQ(static_cast<CImageBox*>(cells[0])->mImages,
              std::vector<std::string>{"data/GUI/achievements/default.png"});
    EXPECT_EQ(static_cast<CImageBox*>(cells[1])->mImages, std::vector<std::string>{"data/GUI/ach1.png"});
    EXPECT_EQ(static_cast<CTextArea*>(cells[0]->mTooltip.Get())->mText, L"A0");
    EXPECT_EQ(static_cast<CTextArea*>(cells[1]->mTooltip.Get())->mText, L"A1\n\nD1");
    int tooltips = 0;
    // Tooltips are children of the root and not of their cells, so removing the cells would not by
    // itself remove them; they are counted here.
    for (const auto& child : mRoot->GetChildren())
        tooltips += child->mName == "achievement-0_tooltip" && !child->IsDoomed() ? 1 : 0;
    EXPECT_EQ(tooltips, 1);

    // A window narrower than a cell still has one column.
    options->SetVideoSize(100, 600);
    Layout();
    ConsoleTest::Execute(L"gui-show-menu achievements");
    const std::vector<CGUIObject*> narrow = Cells("achievements", "achievement-");
    ASSERT_EQ(narrow.size(), 5u);
    // With one column the index is the row: cell 2 stands at 2 x 138 = 276 down.
    EXPECT_EQ(narrow[2]->mAbsPos, sf::Vector2f(0.0f, 2 * 138.0f));
}

TEST_F(MenuContentTest, TheBestiaryShowsEachMonsterOnceWithOneSharedPage)
{
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    const char* const walker = "data/physicals/monsters/walker.xml";
    const char* const villager = "data/physicals/npcs/villager.xml";
    CBestiary::GetSingleton()->EnableMonster(dynamic_cast<CActorTemplate*>(resources->GetTemplate(walker)));
    CBestiary::GetSingleton()->EnableMonster(dynamic_cast<CActorTemplate*>(resources->GetTemplate(villager)));
    for (int showing = 0; showing < 2; ++showing)
        ConsoleTest::Execute(L"gui-show-menu bestiary");
    const std::vector<CGUIObject*> cells = Cells("bestiary", "beast");
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1]->mAbsPos, sf::Vector2f(90.0f, 0.0f));
    int pages = 0;
    // The page also hangs under the root, one for all the monsters, and must still be single after
    // two showings.
    for (const auto& child : mRoot->GetChildren())
        pages += child->mName == "bestiary-page_tooltip" && !child->IsDoomed() ? 1 : 0;
    EXPECT_EQ(pages, 1);
    // The monster has its portrait; the villager, no monster, only its frame.
    CGUIObject* avatar = cells[0]->FindObject("avatar");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->mTooltip->mName, "bestiary-page_tooltip");
    EXPECT_EQ(cells[1]->FindObject("avatar"), nullptr);

    menus->ShowBestiaryPage(L"data/physicals/monsters/walker.xml");
    auto* stats = dynamic_cast<CTextArea*>(Find("bestiary-page_tooltip", "stats"));
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(stats->mText.empty());
    // No expectation follows: for a template that is no monster the call only has to return.
    menus->ShowBestiaryPage(L"data/physicals/npcs/villager.xml");
}

TEST_F(MenuContentTest, TheLoadScreenPacksTheSavesThatExistAndTheSaveScreenShowsFourSlots)
{
    menus->Show(L"load-screen");
    EXPECT_TRUE(Captions().empty());

    InstallSave("game.save", "game.save");
    InstallSave("game.jpg", "game.jpg");
    InstallSave("game2.save", "game2.save");
    InstallSave("game2.jpg", "game2.jpg");
    menus->Show(L"load-screen");
    // Rows are packed in load mode: game.save takes row 0 and game2.save row 1, with no gap for
    // the missing game1.save. The picture must follow the file and not the row, hence game2.jpg in
    // row 1.
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Automatic save", L"2011.01.02 03:04:05"}));
    EXPECT_TRUE(Screen().loadButton->mVisible);
    auto* thumb = dynamic_cast<CImageBox*>(Find("save-slot1", "save-slot1-thumb"));
    EXPECT_EQ(thumb->mImages, std::vector<std::string>{options->GetUserFolder() + "/game2.jpg"});

    menus->Show(L"save-screen");
    // In save mode the row is the slot, so game2.save stands third with empty slots around it. The
    // automatic save is not offered here, although game.save exists.
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Empty slot", L"Empty slot", L"2011.01.02 03:04:05",
                                                     L"Empty slot"}));
    EXPECT_FALSE(Screen().loadButton->mVisible);
    EXPECT_FALSE(Screen().difficultyBar->mVisible);
}

// A slot saved again (a death's save over the last one, a slot chosen twice)
// shows the picture its file now holds, not the one the list read before.
TEST_F(MenuContentTest, ASaveWrittenAgainShowsItsNewPicture)
{
    InstallSave("game2.save", "game2.save");
    const std::string picture = options->GetUserFolder() + "/game2.jpg";
    // Both passes write the same path, so a picture kept under its file name would still be red in
    // the second.
    for (const sf::Color color : {sf::Color::Red, sf::Color::Blue})
    {
        SCOPED_TRACE(color == sf::Color::Red ? "first save" : "saved again");
        sf::Image image;
        image.create(16, 8, color);
        std::string cause;
        // As every save writes its picture.
        ASSERT_TRUE(AtomicSaveImage(image, picture, cause)) << cause;
        menus->Show(L"load-screen");
        Layout();
        auto* thumb = dynamic_cast<CImageBox*>(Find("save-slot0", "save-slot0-thumb"));
        ASSERT_NE(thumb, nullptr);
        ASSERT_NE(thumb->mFrontSprite, nullptr);
        ASSERT_NE(thumb->mFrontSprite->GetImage(), nullptr);
        // Pixel (8, 4) is in the middle of the 16 x 8 picture. A stale red one would read about
        // 255 in red where blue expects 0, far outside the tolerance of 24.
        const sf::Color shown = thumb->mFrontSprite->GetImage()->GetTexture().copyToImage().getPixel(8, 4);
        // The picture is stored as a JPEG: near the colour, not exactly it.
        EXPECT_NEAR(shown.r, color.r, 24);
        EXPECT_NEAR(shown.b, color.b, 24);
    }
}

TEST_F(MenuContentTest, ChoosingASaveShowsItsDifficultyAndLoadingLeavesTheFileAsItIs)
{
    InstallSave("game2.save", "game2.save");
    const std::string path = options->GetUserFolder() + "/game2.save";
    const std::string before = ConsoleTest::ReadFile(path);
    std::vector<std::string> loaded;
    menus->Show(L"load-screen");
    // Takes the place of the real loading: it notes the file asked for and reports success.
    Screen().load = [&loaded](const std::string& file)
    {
        loaded.push_back(file);
        return true;
    };

    // Nothing selected: the load button does nothing.
    ClickOn(Screen().loadButton.Get());
    EXPECT_TRUE(loaded.empty());

    // A second goes by so that this press is not paired with the click before it as a double
    // click.
    mNow += 1.0f;
    Layout();
    CButton* row = RowButton(0);
    Press(row->mPos.x + 5.0f, row->mPos.y + 5.0f);
    Release(row->mPos.x + 5.0f, row->mPos.y + 5.0f);
    // The five difficulty names spread over the bar from 0 to 1 in steps of 0.25, so 0.75 is the
    // fourth, "very hard". Choosing the row already hands its factor, 2, to the logic, before
    // anything is loaded.
    EXPECT_FLOAT_EQ(Screen().difficultyBar->GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 2.0f);
    EXPECT_EQ(Screen().difficultyText->mText, L"Difficulty: very hard");

    // The bar moved back to its first step: the game loads at factor 1.
    Screen().difficultyBar->SetValue(0.0f);
    // The step callback is called by hand, as setting the value here stands for a player moving
    // the bar.
    Screen().difficultyBar->mOnStep(0, 0);
    ClickOn(Screen().loadButton.Get());
    EXPECT_EQ(loaded, std::vector<std::string>{path});
    // The changed difficulty goes to the logic alone; the save on disk keeps its bytes.
    EXPECT_EQ(ConsoleTest::ReadFile(path), before);
    // "set-difficulty-factor" ran with the bar's factor.
    EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 1.0f);

    // A double click loads at once.
    mNow += 1.0f;
    Layout();
    const float x = row->mPos.x + 5.0f;
    const float y = row->mPos.y + 5.0f;
    Press(x, y);
    Release(x, y);
    // The second press comes 0.05 seconds after the first at the same point, which makes it a
    // double click. The count of 2 shows that the pair loads once, not once per press.
    mNow += 0.05f;
    Press(x, y);
    Release(x, y);
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(MenuContentTest, SavingReportsWhatReallyHappened)
{
    logic->SetState(L"pause-menu", L"set-logic-state");
    // Emptied so that the pause menu is the first entry, with nothing older to return to once the
    // save succeeds.
    menus->mHistory.clear();
    menus->Show(L"pause-menu");
    ClickOn("pause-menu", "save-game-button");
    std::vector<std::string> saved;
    bool answer = false;
    // The answer is captured by reference, so changing the flag later turns the same callback from
    // failing to succeeding.
    Screen().save = [&saved, &answer](const std::string& file)
    {
        saved.push_back(file);
        return answer;
    };
    CMessageSystem* messages = CMessageSystem::GetSingleton();
    ClickOn(RowButton(1));
    EXPECT_EQ(saved, std::vector<std::string>{options->GetUserFolder() + "/game1.save"});
    EXPECT_EQ(messages->GetMessages(), std::vector<std::wstring>{L"Not saved"});
    // After a failed save the screen stays open and the game paused, so the player can try again.
    EXPECT_EQ(Visible(), std::vector<std::string>{"save-screen"});
    EXPECT_EQ(logic->GetState(), L"pause-menu");

    answer = true;
    ClickOn(RowButton(1));
    // The text is shown as it stands, never read as a format.
    EXPECT_EQ(messages->GetMessages().back(), L"Saved %s 100%");
    // A successful save closes the save screen and the pause menu under it, and play goes on with
    // no history left.
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_TRUE(History().empty());
}

TEST_F(MenuContentTest, TheGameOverWindowsLoadScreenListsTheSaves)
{
    InstallSave("game.save", "game.save");
    logic->mGameScreens.Show(L"load-game");
    // The game over window has a SaveScreen of its own, apart from the one the menus use, and it
    // opens in load mode. One save fills row 0 and leaves row 1 hidden.
    SaveScreen* screen = menus->mGameLoadScreen.get();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->window->mVisible);
    EXPECT_FALSE(screen->saveMode);
    EXPECT_TRUE(screen->slots[0]->mVisible);
    EXPECT_FALSE(screen->slots[1]->mVisible);
    logic->mGameScreens.Hide(L"load-game");
    EXPECT_FALSE(screen->window->mVisible);
}
