#include "GUI/CMessageSystem.h"

#include "CGame.h"
#include "CLocalizator.h"
#include "GUI/CTextArea.h"
#include "Logic/CLogic.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/StringUtils.h"
#include "game/GUI/FrameSteps.h"
#include "support/ConsoleTestSupport.h"
#include "support/GuiTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
class CMessageSystemTest : public GuiTest
{
protected:
    CMessageSystemTest()
    {
        // The fixed font, so the texts have glyphs to measure and draw.
        std::filesystem::create_directories("data/GUI");
        std::filesystem::copy_file(kTestFont, "data/GUI/argor.ttf");
        messages = CMessageSystem::GetSingleton();
    }

    static float Top(const CMessageSystem::SRecord& record) { return record.widget->mRelPos.y; }
    static int Alpha(const CMessageSystem::SRecord& record)
    {
        return record.widget->mLabel->mText.getFillColor().a;
    }

    CMessageSystem* messages = nullptr;
    FrameSteps steps;
};
} // namespace

// A message shows at once near the top on its own text area and rises 2.8
// percent of the window's height a second; as its glyphs near the top edge
// it fades out over a line's height (22 pixels), as it does over its last
// 2 s of life, and it goes as they reach the edge: drawn, its glyphs always
// lie inside the window. From 48 pixels down on the 600 pixels of the
// window, that takes a little over 3 s, before its life ends (3.73 s of life
// at 0.9 per second, about 4.15 s).
TEST_F(CMessageSystemTest, AMessageRisesFadesAndGoesAtTheTopEdge)
{
    messages->AddMessage(L"hello");
    ASSERT_EQ(messages->GetVisible().size(), 1u);
    const CMessageSystem::SRecord& record = messages->GetVisible().front();
    GUI::CTextArea* area = record.widget.Get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(mRoot->FindObject("0msg"), area);
    EXPECT_EQ(area->mZ, 31u);
    EXPECT_EQ(area->mText, L"hello");
    EXPECT_EQ(area->mAbsTextSize, 22.0f);
    EXPECT_TRUE(area->mVisible);
    EXPECT_FLOAT_EQ(area->mRelPos.x, 0.25f);
    EXPECT_FLOAT_EQ(area->mRelPos.y, 0.08f);
    EXPECT_FLOAT_EQ(record.life, 3.9f);
    EXPECT_FLOAT_EQ(record.drain, 0.9f);
    EXPECT_FLOAT_EQ(record.rise, 2.8f);
    Layout();
    // How far below the area's top its glyphs begin.
    const float glyphs = area->mLabel->GetLocalBounds().top;
    ASSERT_GT(glyphs, 0.0f);

    float lastTop = Top(record);
    int lastAlpha = 255;
    int fadingSteps = 0;
    const int gone = steps.RunUntil(
        [&]
        {
            if (messages->GetVisible().empty())
                return true;
            const CMessageSystem::SRecord& now = messages->GetVisible().front();
            EXPECT_LE(Top(now), lastTop);
            lastTop = Top(now);
            const sf::FloatRect drawn = now.widget->mLabel->GetGlobalBounds();
            EXPECT_GE(drawn.top, 0.0f) << "drawn cut at the top edge";
            // Fading, it never comes back.
            EXPECT_LE(Alpha(now), lastAlpha);
            lastAlpha = Alpha(now);
            if (now.life < 2.0f)
            {
                EXPECT_LE(Alpha(now), static_cast<int>(now.life * 127.5f));
            }
            if (drawn.top < 22.0f)
            {
                ++fadingSteps;
                EXPECT_LE(Alpha(now), static_cast<int>(drawn.top / 22.0f * 255.0f) + 1);
            }
            return false;
        },
        400);
    EXPECT_NEAR(gone * 0.025f, (48.0f + glyphs) / (0.028f * 600.0f), 0.1f);
    EXPECT_GT(fadingSteps, 30);
    EXPECT_EQ(mRoot->FindObject("0msg"), nullptr);
}

// A message's column, from 25 to 70 percent of the width, keeps clear of the
// players' HUDs in the top corners (180 pixels, and 10 more between): in a
// narrow window it starts right of player 0's and ends short of player 1's,
// and where there is no room between them it is empty, never of a negative
// width.
TEST_F(CMessageSystemTest, AMessagesColumnKeepsClearOfTheHuds)
{
    struct Case
    {
        float width;
        float left;
        float right;
    };
    const Case cases[] = {{1024.0f, 256.0f, 716.8f}, {600.0f, 190.0f, 410.0f}, {300.0f, 190.0f, 190.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        messages->Clear();
        mRoot->mSize.x = c.width;
        messages->AddMessage(L"hello");
        ASSERT_EQ(messages->GetVisible().size(), 1u);
        const GUI::CTextArea* area = messages->GetVisible().front().widget.Get();
        const float left = area->mRelPos.x * c.width + area->mAbsPos.x;
        EXPECT_NEAR(left, c.left, 0.01f);
        EXPECT_NEAR(left + area->mRelSize.x * c.width + area->mAbsSize.x, c.right, 0.01f);
    }
}

// Three messages in one frame: the first shows at once, the second once the
// first has risen past the release line (about 1.6 s), the third about 1.6 s
// after the second; names count up.
TEST_F(CMessageSystemTest, ABurstScrollsInOneAfterAnother)
{
    for (const wchar_t* text : {L"one", L"two", L"three"})
        messages->AddMessage(text);
    EXPECT_EQ(messages->GetVisible().size(), 1u);
    ASSERT_EQ(messages->GetWaiting().size(), 2u);
    EXPECT_FALSE(messages->GetWaiting()[0].widget->mVisible);
    EXPECT_EQ(mRoot->FindObject("2msg"), messages->GetWaiting()[1].widget.Get());
    EXPECT_EQ(messages->GetMessages(), (std::vector<std::wstring>{L"one", L"two", L"three"}));

    const int second = steps.RunUntil([&] { return messages->GetVisible().size() == 2; }, 400);
    EXPECT_NEAR(second * 0.025f, 1.6f, 0.1f);
    EXPECT_TRUE(messages->GetVisible().back().widget->mVisible);
    EXPECT_EQ(messages->GetVisible().back().text, L"two");
    const int third = steps.RunUntil([&] { return messages->GetWaiting().empty(); }, 400);
    EXPECT_NEAR(third * 0.025f, 1.6f, 0.1f);
    EXPECT_EQ(messages->GetVisible().back().text, L"three");
}

// Messages that wrap over two lines wait until the one before has risen clear
// of them: of a burst of level-ups, no two shown messages ever cover each
// other.
TEST_F(CMessageSystemTest, MessagesOfSeveralLinesNeverCoverEachOther)
{
    const std::wstring points = L"You got a skill point: spend it in the ability window.";
    for (int level = 2; level <= 3; ++level)
    {
        messages->AddMessage(L"Level up! You are now level " + std::to_wstring(level) + L".");
        messages->AddMessage(points);
    }
    bool wrapped = false;
    int shownTogether = 0;
    const int released = steps.RunUntil(
        [&]
        {
            // As drawn: a message released in this step shows its label once
            // the root has laid it out.
            std::vector<const CMessageSystem::SRecord*> drawn;
            for (const CMessageSystem::SRecord& record : messages->GetVisible())
                if (record.widget->mLabel->GetVisible())
                    drawn.push_back(&record);
            for (size_t i = 0; i < drawn.size(); ++i)
            {
                const CHudStaticText& label = *drawn[i]->widget->mLabel;
                wrapped = wrapped || label.mText.getString().find("\n") != sf::String::InvalidPos;
                for (size_t j = i + 1; j < drawn.size(); ++j)
                    EXPECT_FALSE(
                        label.GetGlobalBounds().intersects(drawn[j]->widget->mLabel->GetGlobalBounds()))
                        << "\"" << WStringToUtf8(drawn[i]->text) << "\" covers \""
                        << WStringToUtf8(drawn[j]->text) << "\"";
            }
            shownTogether = std::max(shownTogether, static_cast<int>(drawn.size()));
            return messages->GetWaiting().empty() && drawn.size() == messages->GetVisible().size();
        },
        800);
    EXPECT_GT(released, 0);
    EXPECT_TRUE(wrapped);
    EXPECT_GE(shownTogether, 2);
}

// Hits that follow each other faster than their numbers rise away, on one
// physical and on its neighbour a few pixels beside it, put the numbers
// beside each other, inside the window, a gap apart on every side: numbers
// nearer than that read as one.
TEST_F(CMessageSystemTest, NumbersOfHitsInOneMomentStandAGapApart)
{
    CNPC* npc = CPhysicalManager::GetSingleton()->Create<CNPC>(L"");
    npc->SetPosition({0.5f, 4.0f}, true);
    CNPC* neighbour = CPhysicalManager::GetSingleton()->Create<CNPC>(L"");
    neighbour->SetPosition({0.7f, 4.0f}, true);
    steps.Run(1);
    for (int hit = 0; hit < 6; ++hit)
    {
        messages->AddFloatingTextF(hit % 3 == 2 ? neighbour : npc, sf::Color::Red, L"%d", 8 + hit);
        if (hit % 2 == 1)
            steps.Run(1);
    }
    steps.Run(2);
    const auto& numbers = messages->GetFloatingTexts();
    ASSERT_EQ(numbers.size(), 6u);
    // Drawn on whole pixels.
    const float gap = CMessageSystem::kFloatingGap - 1.0f;
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        const sf::FloatRect drawn = numbers[i].widget->mLabel->GetGlobalBounds();
        EXPECT_GE(drawn.left, 0.0f) << i;
        EXPECT_LE(drawn.left + drawn.width, mRoot->mSize.x) << i;
        const sf::FloatRect around(drawn.left - gap, drawn.top - gap, drawn.width + 2.0f * gap,
                                   drawn.height + 2.0f * gap);
        for (size_t j = i + 1; j < numbers.size(); ++j)
            EXPECT_FALSE(around.intersects(numbers[j].widget->mLabel->GetGlobalBounds()))
                << i << " and " << j;
    }
    CPhysicalManager::GetSingleton()->KillAll(true);
}

// A message that says what may stop being so goes, shown or waiting, once it
// no longer holds, whatever holds the game still; the others stay.
TEST_F(CMessageSystemTest, AMessageGoesOnceItNoLongerHolds)
{
    struct Case
    {
        const char* what;
        bool paused, console, frozen;
    };
    const Case cases[] = {
        {"running", false, false, false},
        {"paused", true, false, false},
        {"console open", false, true, false},
        {"frozen world", false, false, true},
    };
    CGame* game = CGame::GetSingleton();
    CLogic::GetSingleton()->SetState(L"playing", L"set-logic-state");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        messages->Clear();
        bool holds = true;
        messages->AddMessage(L"shown", [&holds] { return holds; });
        messages->AddMessage(L"plain");
        messages->AddMessage(L"waiting", [&holds] { return holds; });
        ASSERT_EQ(messages->GetWaiting().size(), 2u);
        game->mPaused = c.paused;
        game->mConsoleOpen = c.console;
        game->mFrozen = c.frozen;
        steps.Run(1);
        EXPECT_EQ(messages->GetMessages(), (std::vector<std::wstring>{L"shown", L"plain", L"waiting"}));
        const GUI::CTextArea* shown = messages->GetVisible().front().widget.Get();
        ASSERT_NE(shown, nullptr);
        const std::string name = shown->mName;
        holds = false;
        steps.Run(1);
        EXPECT_EQ(messages->GetMessages(), std::vector<std::wstring>{L"plain"});
        EXPECT_EQ(mRoot->FindObject(name), nullptr);
        game->mPaused = game->mConsoleOpen = game->mFrozen = false;
    }
}

// A message added while others wait waits behind them, even when the
// visible ones are gone meanwhile: messages keep their order.
TEST_F(CMessageSystemTest, ANewMessageNeverOvertakesAWaitingOne)
{
    messages->AddMessage(L"one");
    messages->AddMessage(L"two");
    messages->Clear();
    messages->AddMessage(L"a");
    messages->AddMessage(L"b");
    // The visible one goes while "b" waits.
    GUI::CTextArea* first = messages->GetVisible().front().widget.Get();
    first->Destroy();
    messages->AddMessage(L"c");
    EXPECT_EQ(messages->GetMessages(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    ASSERT_EQ(messages->GetWaiting().size(), 2u);
    steps.Run(1);
    ASSERT_EQ(messages->GetVisible().size(), 1u);
    EXPECT_EQ(messages->GetVisible().front().text, L"b");
}

// A floating text rises from its physical in its colour and the fixed font,
// and lives about 0.9 s (2.83 s of life at 3.15 per second).
TEST_F(CMessageSystemTest, AFloatingTextRisesFromItsPhysicalForAboutASecond)
{
    CNPC* npc = CPhysicalManager::GetSingleton()->Create<CNPC>(L"");
    npc->SetPosition({3.0f, 4.0f}, true);
    messages->AddFloatingTextF(npc, sf::Color(0, 255, 0, 255), L"%d", 12);
    ASSERT_EQ(messages->GetFloatingTexts().size(), 1u);
    const CMessageSystem::SRecord& record = messages->GetFloatingTexts().front();
    GUI::CTextArea* area = record.widget.Get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(mRoot->FindObject("0qmsg"), area);
    EXPECT_EQ(area->mZ, 32u);
    EXPECT_EQ(area->mText, L"12");
    EXPECT_EQ(area->mLabel->GetFontName(), "data/GUI/argor.ttf");
    EXPECT_EQ(area->mLabel->mText.getFillColor(), sf::Color(0, 255, 0, 255));
    EXPECT_EQ(record.physical.Get(), npc);
    EXPECT_FLOAT_EQ(record.life, 3.0f);
    EXPECT_FLOAT_EQ(record.drain, 3.15f);
    EXPECT_FLOAT_EQ(record.rise, 6.0f);
    EXPECT_TRUE(messages->GetVisible().empty());

    const int gone = steps.RunUntil([&] { return messages->GetFloatingTexts().empty(); }, 200);
    EXPECT_NEAR(gone * 0.025f, 0.9f, 0.05f);
    EXPECT_EQ(mRoot->FindObject("0qmsg"), nullptr);
    CPhysicalManager::GetSingleton()->KillAll(true);
}

// Messages stand still while the game is paused, the console is open or the
// world is frozen; the editor's world is always frozen, and there they move.
TEST_F(CMessageSystemTest, MessagesMoveOnlyInNormalRunningAndInTheEditor)
{
    struct Case
    {
        const char* what;
        bool paused, console, frozen, editor;
        bool moves;
    };
    const Case cases[] = {
        {"running", false, false, false, false, true},
        {"paused", true, false, false, false, false},
        {"console open", false, true, false, false, false},
        {"frozen world", false, false, true, false, false},
        {"frozen editor world", false, false, true, true, true},
        {"paused editor", true, false, true, true, false},
    };
    CGame* game = CGame::GetSingleton();
    CLogic* logic = CLogic::GetSingleton();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        messages->Clear();
        messages->AddMessage(L"x");
        messages->AddFloatingText(nullptr, sf::Color::Red, L"1");
        logic->SetState(c.editor ? L"editor" : L"playing", L"set-logic-state");
        game->mPaused = c.paused;
        game->mConsoleOpen = c.console;
        game->mFrozen = c.frozen;
        steps.Run(10);
        EXPECT_EQ(messages->GetVisible().front().life < 3.9f, c.moves);
        EXPECT_EQ(Top(messages->GetVisible().front()) < 0.08f, c.moves);
        EXPECT_EQ(messages->GetFloatingTexts().front().life < 3.0f, c.moves);
        game->mPaused = game->mConsoleOpen = game->mFrozen = false;
    }
}

// Covered by a screen, every text hides and keeps still, even in a running
// game, and one added meanwhile stays hidden too; uncovered, they show again
// where they were and go on.
TEST_F(CMessageSystemTest, CoveredTextsHideAndKeepStillUntilUncovered)
{
    CLogic::GetSingleton()->SetState(L"playing", L"set-logic-state");
    messages->AddMessage(L"shown");
    messages->AddMessage(L"waiting");
    messages->AddFloatingText(nullptr, sf::Color::Red, L"1");
    steps.Run(2);
    const CMessageSystem::SRecord& shown = messages->GetVisible().front();
    const float top = Top(shown);
    const float life = shown.life;
    messages->SetCovered(true);
    messages->AddMessage(L"later");
    messages->AddFloatingText(nullptr, sf::Color::Red, L"2");
    steps.Run(200);
    ASSERT_EQ(messages->GetVisible().size(), 1u);
    EXPECT_EQ(messages->GetWaiting().size(), 2u);
    ASSERT_EQ(messages->GetFloatingTexts().size(), 2u);
    EXPECT_EQ(Top(shown), top);
    EXPECT_EQ(shown.life, life);
    for (const auto* records :
         {&messages->GetVisible(), &messages->GetWaiting(), &messages->GetFloatingTexts()})
        for (const CMessageSystem::SRecord& record : *records)
        {
            EXPECT_FALSE(record.widget->mVisible) << WStringToUtf8(record.text);
            EXPECT_FALSE(record.widget->mLabel->GetVisible()) << WStringToUtf8(record.text);
        }

    messages->SetCovered(false);
    steps.Run(1);
    EXPECT_TRUE(messages->GetVisible().front().widget->mVisible);
    for (const CMessageSystem::SRecord& record : messages->GetFloatingTexts())
        EXPECT_TRUE(record.widget->mVisible) << WStringToUtf8(record.text);
    EXPECT_LT(Top(messages->GetVisible().front()), top);
    // The rest come up in turn and all go.
    EXPECT_GT(steps.RunUntil([&] { return messages->GetMessages().empty(); }, 2000), 0);
}

// The formatting operations take formats from code: an empty or null format
// adds nothing, a text longer than the buffer is cut rather than dropped, and
// "%s" takes a wide string. Texts from the locale go through AddMessage,
// where a "%s" is only text.
TEST_F(CMessageSystemTest, FormattedTextsAreCutAndLocaleTextsStayLiteral)
{
    messages->AddMessageF(L"");
    messages->AddMessageF(nullptr);
    messages->AddFloatingTextF(nullptr, sf::Color::Red, L"");
    messages->AddFloatingTextF(nullptr, sf::Color::Red, nullptr);
    EXPECT_TRUE(messages->GetMessages().empty());
    EXPECT_TRUE(messages->GetFloatingTexts().empty());

    const std::wstring longText(5000, L'a');
    messages->AddMessageF(L"%s!", longText.c_str());
    messages->AddFloatingTextF(nullptr, sf::Color::Red, L"%s", longText.c_str());
    messages->AddMessageF(L"saved %s in %S", L"slot", "data");
    ConsoleTest::WriteFile("data/locale/en/x.xml", "<root type=\"locale\" name=\"English\" code=\"en\">"
                                                   "<entry key=\"MSG_X\" value=\"100%s sure %d\" /></root>");
    CLocalizator::GetSingleton()->LoadLocale("data/locale/en/x.xml");
    messages->AddMessage(CLocalizator::GetSingleton()->GetText("MSG_X"));

    const std::vector<std::wstring> texts = messages->GetMessages();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], std::wstring(2047, L'a'));
    EXPECT_EQ(texts[1], L"saved slot in data");
    EXPECT_EQ(texts[2], L"100%s sure %d");
    EXPECT_EQ(messages->GetFloatingTexts().front().text, std::wstring(254, L'a'));
}

// Clearing says so and removes every text with its widget, visible, waiting
// and floating.
TEST_F(CMessageSystemTest, ClearRemovesEveryTextAndItsWidget)
{
    messages->AddMessage(L"one");
    messages->AddMessage(L"two");
    messages->AddFloatingText(nullptr, sf::Color::Red, L"3");
    RecordedDiagnostics diagnostics;
    messages->Clear();
    EXPECT_EQ(diagnostics.Text(), "Clearing messages\n");
    EXPECT_TRUE(messages->GetVisible().empty());
    EXPECT_TRUE(messages->GetWaiting().empty());
    EXPECT_TRUE(messages->GetFloatingTexts().empty());
    for (const char* name : {"0msg", "1msg", "0qmsg"})
        EXPECT_EQ(mRoot->FindObject(name), nullptr) << name;
    steps.Run(2);
    messages->AddMessage(L"again");
    EXPECT_EQ(messages->GetVisible().size(), 1u);
}
