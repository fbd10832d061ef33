#include "Logic/CLogic.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CDoor.h"
#include "Logic/CEnemy.h"
#include "Logic/CLair.h"
#include "Logic/CObstacle.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CSpawnedDisplayables.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "commands/CCommands.h"
#include "editor/CEditor.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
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

    // The fixture's map again, its crate named "crate" and its monster
    // "walker", as the editor's map: lines can name them.
    static bool LoadNamedObjectsMap()
    {
        std::string text = ReadFile(kMap);
        for (const auto& [object, named] :
             {std::pair<std::string, std::string>{"<obj code=\"ea\" x=\"7.5\" y=\"5.5\"",
                                                  "<obj code=\"ea\" name=\"crate\" x=\"7.5\" y=\"5.5\""},
              {"<obj code=\"ga\" x=\"8.5\"", "<obj code=\"ga\" name=\"walker\" x=\"8.5\""}})
        {
            const size_t at = text.find(object);
            if (at == std::string::npos)
                return false;
            text.replace(at, object.size(), named);
        }
        WriteFile("data/maps/named.xml", text);
        return Map::CMapManager::GetSingleton()->LoadMap("data/maps/named.xml", true, "");
    }

    // The first living physical of that kind the map made.
    template <typename T>
    static T* MapObject()
    {
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (T* object = dynamic_cast<T*>(physical); object && !object->mDead)
                return object;
        ADD_FAILURE() << "the map made no such physical";
        return nullptr;
    }

    // What the commands on the world's objects could change, as text: every
    // physical (its place, speed, kind, life, picture, and what its kind
    // holds), the bosses, the pictures and effects shown in the world, and
    // whether the map has changes.
    static std::string DescribeWorld()
    {
        std::ostringstream out;
        for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        {
            out << WStringToUtf8(physical->mName) << " " << physical->mPosition.x << ","
                << physical->mPosition.y << " " << physical->mVelocity.x << "," << physical->mVelocity.y
                << " " << physical->mCategory << " " << physical->mDead << " " << physical->mColor[0]
                << physical->mColor[1] << physical->mColor[2] << physical->mColor[3];
            if (const CDisplayable* shown = physical->mDisplayable)
                out << " " << shown->GetStaticImageName() << " " << shown->GetAnimationName();
            if (const CActor* actor = dynamic_cast<const CActor*>(physical))
                out << " " << actor->mStats.mBase.Get(aMaxHP) << " " << actor->mStats.mHP;
            if (const CEnemy* enemy = dynamic_cast<const CEnemy*>(physical))
                out << " " << enemy->GetAI()->mScheme;
            if (const CLair* lair = dynamic_cast<const CLair*>(physical))
                out << " " << lair->mMonsterCount << " " << lair->mSpawnLimit << " " << lair->mSpawnRate;
            if (const CDoor* door = dynamic_cast<const CDoor*>(physical))
                out << " " << door->mState;
            out << "\n";
        }
        const CBossManager* bosses = CBossManager::GetSingleton();
        out << "bosses " << bosses->GetBosses().size() << " " << bosses->mActiveBoss.Get() << "\n";
        out << "displayables " << CSpawnedDisplayables::GetSingleton()->GetCount() << "\n";
        out << "effects " << CGraphicalEffects::GetSingleton()->GetEffects().size() << "\n";
        out << "players " << CPlayerManager::GetSingleton()->GetPlayers().size() << "\n";
        out << "modified " << MapTest::Current()->IsModified() << "\n";
        return out.str();
    }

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

// In the editor the canvas shows what the map's file will hold: the commands
// on the world's objects, of every table, are the ones their rows mark, and
// each is refused there with its line, the world and the map staying as they
// were.
TEST_F(CLogicTest, EveryCommandOnTheWorldsObjectsIsRefusedInTheEditor)
{
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(LoadNamedObjectsMap());
    // The effects' table comes by a command; the others are in by now.
    Run(L"add-effect-commands");
    const std::wstring object = MapObject<CObstacle>()->mName;
    const std::wstring monster = MapObject<CEnemy>()->mName;
    // Lines that would act, where the bare name or the map object would not.
    const std::map<std::wstring, std::wstring> arguments = {
        {L"set-physical-category", object + L" item"},
        {L"set-physical-image", object + L" data/maps/doodahs/bush.png"},
        {L"set-physical-animation", monster + L" walker-walk"},
        {L"set-physical-position", object + L" 1 1"},
        {L"set-physical-velocity", object + L" 1 1"},
        {L"spawn-physical", L"data/physicals/obstacles/crate.xml 2 2"},
        {L"spawn-physical-rot", L"data/physicals/obstacles/crate.xml 2 2 90"},
        {L"spawn-lair-monster", L"8 data/physicals/monsters/walker.xml spawned 2 2 0"},
        {L"create-wall", L"data/physicals/walls/wall.xml"},
        {L"set-ai-scheme", monster + L" wanderer"},
        {L"kill-actor", monster},
        {L"set-aspect", monster + L" maxhp 5"},
        {L"kill-all", L"all"},
        {L"add-xp", L"100"},
        {L"god-mode", L"on"},
        {L"do-default-attack", monster},
        {L"randomize-default-attack", monster},
        {L"start-boss-fight", monster},
        {L"set-boss", monster + L" wanderer 5"},
        {L"set-lair-state", L"8 0 1 1"},
        {L"set-condition-latch", L"object 3"},
        {L"show-graphical-effect", L"blood-splat 2 2"},
        {L"set-displayable-image", L"data/maps/doodahs/bush.png"},
        {L"set-displayable-position", L"1 1"},
    };
    // The commands on the world's objects, of every table, by name: a row
    // that loses its mark or gains one shows here.
    const std::set<std::wstring> worldCommands = {
        // The map's table.
        L"create-wall",
        // The logic's.
        L"set-physical-category", L"set-physical-image", L"set-physical-animation", L"set-physical-position",
        L"set-physical-velocity", L"spawn-physical", L"spawn-physical-rot", L"spawn-raw-physical",
        L"destroy-physical", L"set-ai-scheme", L"kill-actor", L"set-aspect", L"clear-physicals", L"add-xp",
        L"god-mode", L"kill-all", L"buy-ability", L"set-ability", L"add-skill-points", L"force-buy-ability",
        L"do-default-attack", L"randomize-default-attack", L"set-active-ability", L"start-dialog",
        L"start-boss-fight", L"set-boss",
        // The saved games'.
        L"set-lair-state", L"spawn-lair-monster", L"set-condition-latch",
        // The effects'.
        L"show-graphical-effect",
        // The pictures scripts put in the world.
        L"spawn-displayable", L"set-displayable-image", L"set-displayable-position",
        L"set-displayable-center", L"set-displayable-scale", L"set-displayable-rect",
        L"set-displayable-animation", L"set-displayable-animation-play", L"set-displayable-animation-stop",
        L"set-displayable-animation-loop", L"set-displayable-animation-rewind-to"};
    std::set<std::wstring> marked;
    for (const CommandEntry& entry : CCommands::GetSingleton()->GetCommands())
        if (entry.reach == ECommandReach::WorldObjects)
            marked.insert(entry.name);
    EXPECT_EQ(marked, worldCommands);

    const std::string world = DescribeWorld();
    for (const std::wstring& command : worldCommands)
    {
        const auto found = arguments.find(command);
        const std::wstring line = command + L" " + (found != arguments.end() ? found->second : object);
        SCOPED_TRACE(WStringToUtf8(line));
        EXPECT_EQ(Run(line), L"error: " + command +
                                 L": the editor's world is its map; place and erase objects on the canvas, "
                                 L"or start a game first");
        CPhysicalManager::GetSingleton()->FrameStarted(0.0f);
        EXPECT_EQ(DescribeWorld(), world);
    }
}

// The commands that change a map object without moving it are refused too,
// and act in a game: a picture, an animation, a category, an aspect, an AI
// scheme or a boss set on the canvas would not be what Save writes.
TEST_F(CLogicTest, ChangesToAMapObjectAreRefusedInTheEditorAndActInAGame)
{
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(LoadNamedObjectsMap());
    CObstacle* crate = MapObject<CObstacle>();
    CEnemy* walker = MapObject<CEnemy>();
    const std::wstring object = crate->mName;
    const std::wstring monster = walker->mName;
    ASSERT_NE(crate->mDisplayable, nullptr);
    ASSERT_NE(walker->mDisplayable, nullptr);
    CBossManager* bosses = CBossManager::GetSingleton();

    struct Case
    {
        std::wstring line;
        // What the line would change, as text.
        std::function<std::string()> observe;
    };
    const Case cases[] = {
        {L"set-physical-image " + object + L" data/maps/doodahs/bush.png",
         [crate] { return crate->mDisplayable->GetStaticImageName(); }},
        {L"set-physical-animation " + monster + L" walker-walk",
         [walker] { return walker->mDisplayable->GetAnimationName(); }},
        {L"set-physical-category " + object + L" item", [crate] { return std::to_string(crate->mCategory); }},
        {L"set-aspect " + monster + L" maxhp 5",
         [walker] { return std::to_string(walker->mStats.mBase.Get(aMaxHP)); }},
        {L"set-ai-scheme " + monster + L" wanderer",
         [walker] { return std::to_string(reinterpret_cast<uintptr_t>(walker->GetAI()->mScheme)); }},
        {L"set-boss " + monster + L" wanderer 5",
         [bosses] { return std::to_string(bosses->GetBosses().size()); }},
        {L"start-boss-fight " + monster,
         [bosses] { return std::to_string(reinterpret_cast<uintptr_t>(bosses->mActiveBoss.Get())); }},
    };
    std::vector<std::string> before;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        before.push_back(c.observe());
        const std::wstring command = c.line.substr(0, c.line.find(L' '));
        EXPECT_EQ(Run(c.line), L"error: " + command +
                                   L": the editor's world is its map; place and erase objects on the "
                                   L"canvas, or start a game first");
        EXPECT_EQ(c.observe(), before.back());
        EXPECT_FALSE(MapTest::Current()->IsModified());
    }

    ASSERT_TRUE(logic->SetState(L"playing", L"set-logic-state"));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(WStringToUtf8(cases[i].line));
        const std::wstring out = Run(cases[i].line);
        EXPECT_EQ(out.find(L"the editor's world is its map"), std::wstring::npos) << WStringToUtf8(out);
        EXPECT_NE(cases[i].observe(), before[i]);
    }
    EXPECT_EQ(Run(L"spawn-physical data/physicals/obstacles/crate.xml 2 2"), L"");
}
