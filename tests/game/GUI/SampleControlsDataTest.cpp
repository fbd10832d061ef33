// The shipped configuration's controls schemes as Options > Define shows
// them: the screen's switches follow each scheme's flags, so the rows it
// offers are the keys the scheme really binds.
#include "CGameOptions.h"
#include "GUI/CDropList.h"
#include "GUI/CKeyReader.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CRoot.h"
#include "Logic/CLogic.h"
#include "Utils/StringUtils.h"
#include "input/CBindManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using System::Input::CBindManager;

namespace
{
// The options screen's list of a player's schemes.
GUI::CDropList* SchemeList(int player)
{
    GUI::CGUIObject* options = GUI::CRoot::GetSingleton()->FindObject("options");
    return options ? dynamic_cast<GUI::CDropList*>(options->FindObject("controls" + std::to_string(player)))
                   : nullptr;
}
} // namespace

TEST(SampleControlsDataTest, DefineShowsARowForEveryKeyTheSchemeBindsAndNoOther)
{
    FixtureData::InstallShippedGame();
    ASSERT_TRUE(CGameOptions::GetSingleton()->Load());
    ConsoleTest::StartConsole();
    GUI::CMenuScreens& menus = CLogic::GetSingleton()->mMenuScreens;
    menus.Show(L"options");
    for (int player = 0; player < 2; ++player)
    {
        GUI::CDropList* schemes = SchemeList(player);
        ASSERT_NE(schemes, nullptr);
        ASSERT_GT(CBindManager::GetBindManagerCount(player), 0u);
        for (size_t i = 0; i < CBindManager::GetBindManagerCount(player); ++i)
        {
            const std::wstring name = CBindManager::GetBindManagerName(player, static_cast<int>(i));
            SCOPED_TRACE(WStringToUtf8(name));
            schemes->SetSelectedText(name);
            menus.OpenBindingOptions(L"binding-options" + std::to_wstring(player));
            const std::vector<GUI::CMenuScreens::SBindingRow>& rows =
                menus.mBindingRows[static_cast<size_t>(player)];
            ASSERT_FALSE(rows.empty());
            std::vector<std::string> actions;
            for (const GUI::CMenuScreens::SBindingRow& row : rows)
            {
                ASSERT_NE(row.reader, nullptr);
                EXPECT_GE(row.reader->mKey, 0) << row.action << " has a row and no key";
                actions.push_back(row.action);
            }
            // Every scheme opens its panels and the notepad.
            for (const char* panel : {"Help", "Abilities", "Notepad"})
                EXPECT_NE(std::find(actions.begin(), actions.end(), panel), actions.end()) << panel;
            menus.Back();
        }
    }
    // The keyboard schemes type their sequences and use their slots with
    // keys of their own.
    const GUI::CMenuScreens::SBindingRow* slot = nullptr;
    GUI::CDropList* schemes = SchemeList(0);
    ASSERT_NE(schemes, nullptr);
    schemes->SetSelectedText(CBindManager::GetBindManagerName(0, 0));
    menus.OpenBindingOptions(L"binding-options0");
    for (const GUI::CMenuScreens::SBindingRow& row : menus.mBindingRows[0])
        if (row.action == "Slot-0")
            slot = &row;
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->reader->mKey, '1');
}
