/*
 * Checks the three-slot ability bar: dragging abilities between slots and out of the ability tree,
 * lighting the slots during a drag, and labelling them with their keys. The tests send mouse
 * events through the GUI root at laid-out screen positions, then read the slot widgets. What a
 * slot shows and what the player's controller stores are separate: the controller's indices are
 * compared after the ability window is hidden, which is when the bar is written back. A window
 * therefore has to be shown and laid out before a drag.
 */
#include "GUI/AbilityBar.h"

#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "game/GUI/ScreensTestSupport.h"
#include "input/CPlayerController.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace GUI;

namespace
{
// Player 0's ability window open with its bar, abilities dragged with the
// mouse through the root.
class AbilityBarTest : public ScreensTest
{
protected:
    // The order of learning matters: "first" gets index 0 in the player's ability list and
    // "second" index 1, and these are the numbers expected in the controller's slots.
    AbilityBarTest()
    {
        player = Player(0);
        first = Learn("first");
        second = Learn("second");
    }

    // Writes an ability file with a plain coloured icon and appends its record straight to the
    // player's list. The position in that list is the ability's index.
    CAbility* Learn(const std::string& name)
    {
        CAbility* ability = AbilityTest::Write(
            name, "melee", "<trigger>ab</trigger><icon>" + Image(name, sf::Color(0, 200, 0)) + "</icon>");
        player->mAbilities.push_back(SAbilityRecord{1, 1, ability, nullptr, {}});
        return ability;
    }

    // The drags aim at screen positions, so the window must be laid out after it is shown.
    void Open(const wchar_t* window = L"abilities0")
    {
        screens->Show(window);
        Layout();
        Layout();
    }

    // The centre of slot i of player 0's bar on the 1024 x 768 window.
    static sf::Vector2f Slot(int i)
    {
        // Gives x = 216, 270 and 324 for slots 0, 1 and 2, all at y = 738, which is 30 pixels
        // above the bottom edge.
        return sf::Vector2f(180.0f + (0.2f + 0.3f * static_cast<float>(i)) * 180.0f, 738.0f);
    }

    // Plays a whole drag: press on the source, move to the target, release there. The layout at
    // the end lets the next drag start from the updated widgets.
    void Drag(sf::Vector2f from, sf::Vector2f to)
    {
        mRoot->DispatchMouseEvent(from.x, from.y, EVENT_LEFT_PRESSED);
        mRoot->DispatchMouseEvent(to.x, to.y, EVENT_MOUSE_MOVED);
        mRoot->DispatchMouseEvent(to.x, to.y, EVENT_LEFT_RELEASED);
        mNow += 1.0f;
        Layout();
    }

    // Reads what the widget of player 0's bar holds, whether or not it has been written back to
    // the controller.
    CAbility* In(int slot) const
    {
        return screens->mBars[0].mSlots[static_cast<size_t>(slot)]->mAbility.Get();
    }
    // The controller's own record of the slots: an index into the player's ability list, or -1 for
    // an empty slot.
    const std::array<int, 3>& Indices() const { return player->GetController()->mSlotAbility; }

    CPlayer* player = nullptr;
    CAbility* first = nullptr;
    CAbility* second = nullptr;
};
} // namespace

TEST_F(AbilityBarTest, SlotsSwapMoveAndLoseWhatIsDraggedOutOfThem)
{
    struct Case
    {
        const char* name;
        CAbility* start[3];
        int from;
        int to;
        CAbility* end[3];
    };
    // The target -1 stands for a drop at (500, 300), away from the bar. A drop on the slot the
    // drag came from must leave the ability in place and not clear it as the source.
    const Case cases[] = {
        {"onto a full slot: swapped", {first, nullptr, second}, 0, 2, {second, nullptr, first}},
        {"onto an empty slot: moved", {first, nullptr, nullptr}, 0, 2, {nullptr, nullptr, first}},
        {"back onto itself: kept", {first, nullptr, nullptr}, 0, 0, {first, nullptr, nullptr}},
        {"onto the background: gone", {first, second, nullptr}, 0, -1, {nullptr, second, nullptr}},
    };
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All three slots are set for each case, nulls included, so nothing is left over from the
        // previous drag.
        for (int i = 0; i < 3; ++i)
            screens->SetSlotAbility(0, i, c.start[i]);
        Layout();
        Drag(Slot(c.from), c.to >= 0 ? Slot(c.to) : sf::Vector2f(500.0f, 300.0f));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(In(i), c.end[i]) << i;
            const CAbilitySlot* slot = screens->mBars[0].mSlots[static_cast<size_t>(i)].Get();
            // An empty slot must have neither an image nor be draggable, or a later press on it
            // would start a drag with nothing in it.
            EXPECT_EQ(slot->mDraggable, c.end[i] != nullptr) << i;
            EXPECT_EQ(slot->mImage != nullptr, c.end[i] != nullptr) << i;
        }
        // However the drop ends, the root must let go of the source, or the next press would meet
        // an unfinished drag.
        EXPECT_EQ(mRoot->GetDragSource(), nullptr);
    }
    // Closing the window writes the bar back: the dragged-out slot is -1.
    screens->Hide(L"abilities0");
    // The last case leaves only "second" on the bar, in the middle slot, and its index is 1.
    EXPECT_EQ(Indices(), (std::array<int, 3>{-1, 1, -1}));
}

TEST_F(AbilityBarTest, ALearntNodeDraggedFromTheTreeIsCopiedIntoASlot)
{
    AbilityTest::Write("node", "melee",
                       "<trigger>ba</trigger><icon>" + Image("node", sf::Color(0, 0, 200)) + "</icon>");
    // The tree names the ability by the path of the file just written. With a start level of 1 the
    // node counts as learnt, so it is found at index 0 of the player's abilities and its button
    // can be dragged.
    GiveTrees(player, {"fire"},
              {Tree("fire", Node("node", "abilities/node.xml", 0, "<start-level>1</start-level>"))});
    CAbility* node = player->mAbilities[0].ability.Get();
    Open();
    // The cast is unchecked: it relies on the object named "abilities" inside the "abilities-fire"
    // window being the tree display.
    auto* tree = static_cast<CAbilityTreeDisplayer*>(
        screens->mAbilityWindows[0]->FindObject("abilities-fire")->FindObject("abilities"));
    ASSERT_EQ(tree->GetNodes().size(), 1u);
    const CButton* button = tree->GetNodes()[0]->button.Get();
    ASSERT_TRUE(button->mDraggable);
    // The target is filled beforehand, so the drop has to replace an ability and not merely fill
    // an empty slot.
    screens->SetSlotAbility(0, 1, first);
    Drag(button->mPos + button->mSize / 2.0f, Slot(1));
    EXPECT_EQ(In(1), node);
    EXPECT_TRUE(screens->mBars[0].mSlots[1]->mDraggable);
    ASSERT_NE(screens->mBars[0].mSlots[1]->mImage, nullptr);
    // The tree keeps its node.
    EXPECT_EQ(tree->GetNodes()[0]->button.Get(), button);
    screens->Hide(L"abilities0");
    // The node has index 0 in the player's list, so slot 1 is written back as 0.
    EXPECT_EQ(Indices()[1], 0);
}

TEST_F(AbilityBarTest, ANodeOfTheOtherPlayersWindowIsNotLearntByThisOne)
{
    CPlayer* other = Player(1);
    AbilityTest::Write("theirs", "melee",
                       "<trigger>ba</trigger><icon>" + Image("theirs", sf::Color(9, 9, 200)) + "</icon>");
    GiveTrees(other, {"fire"},
              {Tree("fire", Node("theirs", "abilities/theirs.xml", 0, "<start-level>1</start-level>"))});
    Open(L"abilities0");
    // Both windows are open at once, so a node of player 1's tree can be dragged onto player 0's
    // bar.
    Open(L"abilities1");
    auto* tree = static_cast<CAbilityTreeDisplayer*>(
        screens->mAbilityWindows[1]->FindObject("abilities-fire")->FindObject("abilities"));
    ASSERT_EQ(tree->GetNodes().size(), 1u);
    const CButton* button = tree->GetNodes()[0]->button.Get();
    Drag(button->mPos + button->mSize / 2.0f, Slot(0));
    // The drop itself is taken, and the slot shows the other player's ability. Only the stored
    // index tells the difference: it ends as -1, since player 0 has no such ability to point to.
    EXPECT_EQ(In(0), other->mAbilities[0].ability);
    screens->Hide(L"abilities1");
    EXPECT_EQ(Indices()[0], -1);
}

TEST_F(AbilityBarTest, DraggingLightsTheSlotsOfBothBars)
{
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    std::filesystem::create_directories("data/GUI/abi-bar");
    // The pictures are made without an extension in the name, while the resource manager is asked
    // for them with ".png".
    Image("data/GUI/abi-bar/abi-bar-scroll", sf::Color(10, 10, 10));
    Image("data/GUI/abi-bar/abi-bar-scroll-hl", sf::Color(250, 250, 10));
    Open();
    screens->SetSlotAbility(0, 0, first);
    Layout();
    // The press alone lights the slots; no mouse movement is needed. Slot 2 is checked because it
    // is neither the source nor the target, and both bars are checked because the drag starts on
    // only one of them.
    mRoot->DispatchMouseEvent(Slot(0).x, Slot(0).y, EVENT_LEFT_PRESSED);
    for (const AbilityBar& bar : screens->mBars)
        EXPECT_EQ(bar.mSlotWindows[2]->mBackground->GetImage(),
                  resources->GetImage("data/GUI/abi-bar/abi-bar-scroll-hl.png"));
    // The release comes without a move event before it, so the drop target is found from the
    // release position. It must end the lighting on both bars too.
    mRoot->DispatchMouseEvent(Slot(1).x, Slot(1).y, EVENT_LEFT_RELEASED);
    for (const AbilityBar& bar : screens->mBars)
        EXPECT_EQ(bar.mSlotWindows[2]->mBackground->GetImage(),
                  resources->GetImage("data/GUI/abi-bar/abi-bar-scroll.png"));
    EXPECT_EQ(In(1), first);
}

TEST_F(AbilityBarTest, KeyLabelsNameTheSlotKeysAndKeepTheirTextWithoutOne)
{
    auto* binds = System::Input::CBindManager::CreateBindManager(0, L"two keys");
    binds->SetBinding("Abi-0", Key::Q, System::Input::CBindManager::LEAVE_LOCK);
    binds->SetBinding("Abi-2", Key::E, System::Input::CBindManager::LEAVE_LOCK);
    // Slot 1 has no key bound, so this text must survive the update while the labels beside it are
    // rewritten.
    screens->mBars[0].mKeyLabels[1]->mText = L"earlier";
    screens->mBars[0].UpdateKeyLabels();
    EXPECT_EQ(screens->mBars[0].mKeyLabels[0]->mText, L"Q");
    EXPECT_EQ(screens->mBars[0].mKeyLabels[1]->mText, L"earlier");
    EXPECT_EQ(screens->mBars[0].mKeyLabels[2]->mText, L"E");
}

TEST_F(AbilityBarTest, KeyLabelsNameTheSlotKeysOfASchemeThatBindsThemSeparately)
{
    // Such a scheme types its sequences with "AbiX-<i>" and uses the slots
    // with "Slot-<i>"; a slot key of "Abi-<i>" still wins where there is one.
    auto* binds = System::Input::CBindManager::CreateBindManager(0, L"separate keys");
    // J is bound for typing sequences and must not appear on the label; slot 0 shows "1" from its
    // "Slot-0" key. Slot 2 has both kinds of slot key and shows E, not 3.
    binds->SetBinding("AbiX-0", Key::J, System::Input::CBindManager::LEAVE_LOCK);
    binds->SetBinding("Slot-0", Key::Num1, System::Input::CBindManager::LEAVE_LOCK);
    binds->SetBinding("Slot-1", Key::Num2, System::Input::CBindManager::LEAVE_LOCK);
    binds->SetBinding("Abi-2", Key::E, System::Input::CBindManager::LEAVE_LOCK);
    binds->SetBinding("Slot-2", Key::Num3, System::Input::CBindManager::LEAVE_LOCK);
    screens->mBars[0].UpdateKeyLabels();
    EXPECT_EQ(screens->mBars[0].mKeyLabels[0]->mText, L"1");
    EXPECT_EQ(screens->mBars[0].mKeyLabels[1]->mText, L"2");
    EXPECT_EQ(screens->mBars[0].mKeyLabels[2]->mText, L"E");
}

// On light slots, with a light icon in the first (a slash's) and the others
// empty, each key label shows both light and dark pixels: its letters stand
// out from the slot whatever lies under them.
TEST_F(AbilityBarTest, KeyLabelsReadOnLightSlots)
{
    const sf::Color light(230, 230, 235);
    std::filesystem::create_directories("data/GUI/abi-bar");
    Image("data/GUI/abi-bar/abi-bar-scroll", light);
    CAbility* slash = AbilityTest::Write("slash", "melee",
                                         "<trigger>ab</trigger><icon>" + Image("slash", light) + "</icon>");
    player->mAbilities.push_back(SAbilityRecord{1, 1, slash, nullptr, {}});
    Keys(0);
    // Drawn in the test font: the fixture's locale names none.
    for (const WidgetRef<CTextArea>& label : screens->mBars[0].mKeyLabels)
        label->SetTextSize(1, kTestFont, 13.0f);
    Open();
    screens->SetSlotAbility(0, 0, slash);
    Layout();
    // Rendered after the last layout, so the frame already contains the icon in slot 0 and the
    // labels in the test font.
    const sf::Image frame = Render();
    for (int i = 0; i < AbilityBar::kSlotCount; ++i)
    {
        SCOPED_TRACE(i);
        const CTextArea* label = screens->mBars[0].mKeyLabels[static_cast<size_t>(i)].Get();
        ASSERT_TRUE(label && label->mLabel);
        // A label without text would have no letters to look for in the frame.
        EXPECT_FALSE(label->mText.empty());
        const sf::FloatRect drawn = label->mLabel->GetGlobalBounds();
        int dark = 0;
        int bright = 0;
        for (int y = static_cast<int>(drawn.top); y < static_cast<int>(drawn.top + drawn.height); ++y)
            for (int x = static_cast<int>(drawn.left); x < static_cast<int>(drawn.left + drawn.width); ++x)
            {
                // The label's bounds may reach past the frame, and getPixel does not check its
                // coordinates, so pixels outside are skipped first.
                if (x < 0 || y < 0 || x >= static_cast<int>(frame.getSize().x) ||
                    y >= static_cast<int>(frame.getSize().y))
                    continue;
                const sf::Color c = frame.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
                // A pixel counts only if all three channels pass. The slot's colour of 230, 230,
                // 235 is far above the dark limit of 80, so the slot picture itself adds no dark
                // pixels.
                dark += c.r < 80 && c.g < 80 && c.b < 80 ? 1 : 0;
                bright += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        EXPECT_GT(dark, 5) << "the letters' dark edge";
        EXPECT_GT(bright, 5) << "the letters";
    }
}
