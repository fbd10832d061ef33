#include "Logic/CLogic.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "commands/CCommands.h"
#include "editor/CEditor.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ConsoleTest;

namespace
{
const char* const kMap = "data/maps/test.xml";

// The editor's state with the fixture's map in the canvas, as the editor
// program has it once a map is open.
class CLogicTest : public testing::Test
{
protected:
    CLogicTest()
    {
        MapTest::Start();
        logic = CLogic::GetSingleton();
        logic->EnterEditor();
        loaded = Map::CMapManager::GetSingleton()->LoadMap(kMap, true, "");
    }

    // What the line printed, its wrapped lines joined back into one text.
    static std::wstring Run(const std::wstring& line)
    {
        const size_t mark = OutputMark();
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
        return Joined(OutputSince(mark));
    }

    static size_t Physicals() { return CPhysicalManager::GetSingleton()->GetPhysicals().size(); }

    CLogic* logic = nullptr;
    bool loaded = false;
};
} // namespace

// Whatever road would leave the editor or drop its map (a command, a script
// running one, the menus, a saved game's load, a region's map switch) meets
// the one refusal while the map has unsaved changes: the map, its change and
// the state stay, no player comes, and the line names the road.
TEST_F(CLogicTest, EveryRoadAwayFromUnsavedWorkIsRefusedByName)
{
    ASSERT_TRUE(loaded);
    WriteFile("data/console/goes-elsewhere.console", "load-map test2.xml\nnew-player 0\n");
    WriteFile("user/kept.save", "new-player 0\npreload-map test2.xml entry none\n");
    Map::CMap* map = MapTest::Current();
    map->AddSprite("data/maps/doodahs/bush.png", 2.0f, 2.0f, 52, 0.0f, 1.0f);
    ASSERT_TRUE(map->IsModified());
    const size_t physicals = Physicals();

    struct Case
    {
        const char* road;
        std::function<void()> take;
        const wchar_t* named;
    };
    const Case cases[] = {
        {"set-logic-state", [] { Run(L"set-logic-state playing"); }, L"set-logic-state"},
        {"start-new-game", [] { Run(L"start-new-game"); }, L"start-new-game"},
        {"the menus' new game", [this] { logic->StartNewGame(L"new-game", ECommandTrust::Full); },
         L"start-new-game"},
        {"exit-to-main-menu", [] { Run(L"exit-to-main-menu"); }, L"exit-to-main-menu"},
        {"new-player", [] { Run(L"new-player 0"); }, L"new-player"},
        {"load-map", [] { Run(L"load-map test2.xml"); }, L"load-map"},
        {"unload-map", [] { Run(L"unload-map"); }, L"unload-map"},
        {"clear-logic", [] { Run(L"clear-logic"); }, L"clear-logic"},
        {"a script", [] { Run(L"exec goes-elsewhere"); }, L"load-map"},
        {"the load screen", [this] { logic->LoadGame("user/kept.save"); }, L"load-game"},
        {"an exit region",
         []
         {
             Map::CMapManager* maps = Map::CMapManager::GetSingleton();
             maps->ScheduleMapSwitch("data/maps/test2.xml", "");
             maps->FrameStarted(0.025f);
         },
         L"a map switch"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.road);
        const size_t mark = OutputMark();
        c.take();
        const std::wstring out = Joined(OutputSince(mark));
        EXPECT_NE(out.find(std::wstring(L"error: ") + c.named +
                           L": the map data/maps/test.xml has unsaved changes"),
                  std::wstring::npos)
            << WStringToUtf8(out);
        EXPECT_EQ(logic->GetState(), L"editor");
        EXPECT_EQ(MapTest::Current(), map);
        EXPECT_TRUE(map->IsModified());
        EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);
        EXPECT_EQ(Physicals(), physicals);
    }

    // The host's own replacement, after it asked, passes.
    const CEditor::CHostReplacesMap opening;
    EXPECT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test2.xml", true, ""));
}

// The editor's state never runs a game's world: it comes back from a game
// only through the editor's own return, which clears the world first.
TEST_F(CLogicTest, TheEditorsStateComesBackOnlyOnceTheGamesWorldIsGone)
{
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Run(L"set-logic-state playing"), L"deprecated, prosze nie uzywac");
    Run(L"new-player 0");
    ASSERT_NE(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);

    const std::wstring out = Run(L"set-logic-state editor");
    EXPECT_EQ(out,
              L"deprecated, prosze nie uzywac"
              L"error: set-logic-state: a game is running in the canvas; File > New or Open returns to the "
              L"editor");
    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_FALSE(CEditor::GetSingleton()->IsEditing());

    logic->EnterEditor();
    EXPECT_EQ(logic->GetState(), L"editor");
    EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);
    EXPECT_EQ(MapTest::Current(), nullptr);
    // With no world left, the state may come back by the command too.
    Run(L"set-logic-state main-menu");
    Run(L"set-logic-state editor");
    EXPECT_EQ(logic->GetState(), L"editor");
}

// In the editor the canvas shows what the map's file will hold: commands that
// would make, remove or move the world's objects apart from the map are
// refused there, and act in a game.
TEST_F(CLogicTest, InTheEditorTheWorldIsTheMap)
{
    ASSERT_TRUE(loaded);
    CPhysical* object = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (!physical->mName.empty())
            object = physical;
    ASSERT_NE(object, nullptr);
    const std::wstring name = object->mName;
    const sf::Vector2f place = object->mPosition;
    const size_t physicals = Physicals();
    const std::wstring lines[] = {
        L"spawn-physical data/physicals/obstacles/crate.xml 2 2",
        L"spawn-physical-rot data/physicals/obstacles/crate.xml 2 2 90",
        L"create-wall data/physicals/walls/wall.xml",
        L"clear-physicals",
        L"kill-all",
        L"destroy-physical " + name,
        L"set-physical-position " + name + L" 1 1",
        L"spawn-displayable",
    };
    for (const std::wstring& line : lines)
    {
        SCOPED_TRACE(WStringToUtf8(line));
        const std::wstring command = line.substr(0, line.find(L' '));
        EXPECT_EQ(Run(line),
                  L"error: " + command +
                      L": the editor's world is its map; place and erase objects on the canvas, or "
                      L"start a game first");
        CPhysicalManager::GetSingleton()->FrameStarted(0.0f);
        EXPECT_EQ(Physicals(), physicals);
        EXPECT_EQ(object->mPosition, place);
        EXPECT_FALSE(object->mDead);
        EXPECT_FALSE(MapTest::Current()->IsModified());
    }

    ASSERT_TRUE(logic->SetState(L"playing", L"set-logic-state"));
    EXPECT_EQ(Run(L"spawn-physical data/physicals/obstacles/crate.xml 2 2"), L"");
    EXPECT_EQ(Physicals(), physicals + 1);
}
