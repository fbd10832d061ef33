#include "Map/CMapManager.h"

#include "CGame.h"
#include "Logic/CActor.h"
#include "Logic/CDetector.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CEmiter.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "console/CConsole.h"
#include "editor/CEditor.h"
#include "resourcemanager/CImage.h"
#include "support/GameWindow.h"
#include "support/MapTestSupport.h"
#include "support/MapWorldSerials.h"
#include "support/ParticleTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"
#include "support/TestEnvironment.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using Map::CMap;
using Map::CMapManager;
using System::Resource::CResourceManager;

namespace
{
const char* const kTest = "data/maps/test.xml";
const char* const kTest2 = "data/maps/test2.xml";

class CMapManagerTest : public testing::Test
{
protected:
    CMapManagerTest()
    {
        MapTest::Start();
        manager = CMapManager::GetSingleton();
    }

    static CPhysical* Find(const std::wstring& name)
    {
        return CPhysicalManager::GetSingleton()->FindPhysical(name);
    }

    static size_t PhysicalCount() { return CPhysicalManager::GetSingleton()->GetPhysicals().size(); }

    static size_t SpriteNodes()
    {
        size_t count = 0;
        for (const CPhysicalQuadTree::Node& node : CMapManager::GetSingleton()->GetQuadTree()->GetNodes())
            count += node.sprites.size();
        return count;
    }

    // A player as the player manager lists it.
    static CPhysical* AddPlayer(const std::wstring& name)
    {
        CPlayer* player = CPhysicalManager::GetSingleton()->Create<CPlayer>(name);
        player->mCategory = PHYSICAL_PLAYER;
        CPlayerManager* players = CPlayerManager::GetSingleton();
        players->RegisterPlayer(player, static_cast<int>(players->GetPlayers().size()));
        return player;
    }

    CMapManager* manager = nullptr;
    TempFolder folder;
};
} // namespace

TEST_F(CMapManagerTest, LoadingSpawnsTheMapsWorldAndUnloadingKillsIt)
{
    CLogic* logic = CLogic::GetSingleton();
    logic->mGameScreens.mCompass.mHasTarget = true;
    RecordedDiagnostics diagnostics;
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    const std::string err = diagnostics.Text();
    EXPECT_NE(err.find("mapFile = data/maps/test.xml\nm_CurrentMap->GetFilename() = data/maps/test.xml\n"),
              std::string::npos);
    EXPECT_NE(err.find("Map data/maps/test.xml loaded in "), std::string::npos);

    CMap* map = manager->GetCurrentMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetFileName(), kTest);
    sf::FloatRect bounds;
    ASSERT_TRUE(CCamera::GetSingleton()->GetWorldBounds()->GetWorldBounds(bounds));
    EXPECT_EQ(bounds, sf::FloatRect(0.0f, 0.0f, 12.0f, 8.0f));

    // Nine objects, the lair's spawn detector and two regions; the regions
    // show their outlines while the editor edits.
    EXPECT_EQ(PhysicalCount(), 12u);
    auto* exit = dynamic_cast<CDynamicRegion*>(Find(L"exit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->mOutline, CDynamicRegion::EOutline::WhileEditing);
    EXPECT_EQ(exit->mNextMap, kTest2);
    EXPECT_EQ(exit->mNextMapRegion, "entry");
    EXPECT_EQ(exit->mFacingAngle, 90.0f);
    EXPECT_EQ(exit->mBoxSize, sf::Vector2f(2.0f, 2.0f));
    EXPECT_EQ(exit->mDescriptorSerial, map->GetRegions()[0]->mSerial);
    EXPECT_NE(exit->GetCondition(), nullptr);
    EXPECT_EQ(SpriteNodes(), 4u);
    const std::vector<IDrawable*>& foreground = CDrawableManager::GetSingleton()->GetLayer(35);
    EXPECT_EQ(foreground.size(), 2u);
    EXPECT_EQ(manager->GetMapTime(), 0.0f);
    EXPECT_FALSE(logic->mGameScreens.mCompass.mHasTarget);
    // Outside a game the load shows no in-game screen.
    EXPECT_EQ(logic->mGameScreens.GetLastShown(), L"");
    EXPECT_EQ(map->FindExitRegionPosition(), sf::Vector2f(11.0f, 4.5f));

    manager->FrameStarted(0.5f);
    EXPECT_EQ(manager->GetMapTime(), 0.5f);

    CEditor::GetSingleton()->SetSelectedObject(exit->mSceneNode.get());
    EXPECT_TRUE(exit->mHighlighted);
    manager->UnloadMap();
    EXPECT_EQ(manager->GetCurrentMap(), nullptr);
    EXPECT_EQ(CEditor::GetSingleton()->GetSelectedObject(), nullptr);
    EXPECT_EQ(PhysicalCount(), 0u);
    EXPECT_TRUE(foreground.empty());
    EXPECT_FALSE(manager->GetWorldBounds(bounds));
    EXPECT_EQ(manager->GetVisitedMaps(), std::vector<std::string>{kTest});
    // The map resource itself stays loaded.
    EXPECT_EQ(MapTest::Load(kTest), map);
}

TEST_F(CMapManagerTest, PlayersLiveOnAcrossMapsAndArePlacedAtTheEntryRegion)
{
    CPhysical* first = AddPlayer(L"player0");
    CPhysical* second = AddPlayer(L"player1");
    ASSERT_TRUE(manager->LoadMap(kTest, true, "shrine"));
    EXPECT_EQ(first->mPosition, sf::Vector2f(2.5f, 6.5f));
    EXPECT_EQ(second->mPosition, sf::Vector2f(3.0f, 6.5f));
    EXPECT_GE(first->mSceneNode->mNodeIndex, 0);

    // The current map again: no second spawn, the players only move.
    const size_t physicals = PhysicalCount();
    ASSERT_TRUE(manager->LoadMap(kTest, true, "exit"));
    EXPECT_EQ(PhysicalCount(), physicals);
    EXPECT_EQ(first->mPosition, sf::Vector2f(11.0f, 4.5f));
    EXPECT_EQ(first->mRotation, 90);

    ASSERT_TRUE(manager->LoadMap(kTest2, true, "entry"));
    ASSERT_EQ(Find(L"player0"), first);
    EXPECT_EQ(first->mPosition, sf::Vector2f(1.5f, 2.5f));
    EXPECT_EQ(first->mRotation, 270);
    EXPECT_GE(first->mSceneNode->mNodeIndex, 0);

    // A region the map lacks places nobody.
    ASSERT_TRUE(manager->LoadMap(kTest, true, "nowhere"));
    EXPECT_EQ(first->mPosition, sf::Vector2f(1.5f, 2.5f));

    manager->UnloadMap();
    EXPECT_EQ(Find(L"player1"), second);
    EXPECT_EQ(first->mSceneNode->mNodeIndex, -1);
    EXPECT_EQ(PhysicalCount(), 2u);
}

TEST_F(CMapManagerTest, AMapReturnedToIsNotReadAgainAndIsRememberedOnce)
{
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    CMap* first = manager->GetCurrentMap();
    ASSERT_TRUE(manager->LoadMap(kTest2, true, ""));
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    EXPECT_EQ(manager->GetCurrentMap(), first);
    ASSERT_TRUE(manager->LoadMap(kTest2, true, ""));
    EXPECT_EQ(manager->GetVisitedMaps(), (std::vector<std::string>{kTest, kTest2}));
}

// What an animation shows is asked for only while it is drawn: a picture
// changed on disk by another program after a map's load is what the next
// load of that map (after another one) draws, for each kind of animated
// thing in a world: an obstacle, a door, a monster, a sprite, a player and a
// monster a lair lets out.
TEST_F(CMapManagerTest, ALoadReadsAgainThePicturesItsAnimationsShow)
{
    GameWindow window(256, 192);
    CPlayer* player = CPlayerManager::GetSingleton()->CreatePlayer(0);
    ASSERT_NE(player, nullptr);
    const std::string other = folder / "other.xml";
    ASSERT_TRUE(CMapManager::BuildEmptyMapXml(2, 1, other));
    const auto object = [](const char* file)
    {
        return "\t<objtype code=\"aa\" file=\"" + std::string(file) +
               "\"/>\n\t<obj code=\"aa\" name=\"it\" x=\"1\" y=\"0.5\"/>\n";
    };
    const auto named = []() -> CDisplayable* { return Find(L"it") ? Find(L"it")->mDisplayable : nullptr; };
    struct Case
    {
        const char* what;
        std::string body;
        const char* picture;
        std::function<CDisplayable*()> shown;
    };
    const Case cases[] = {
        {"crate", object("data/physicals/obstacles/crate.xml"), "data/physicals/sample/crate.png", named},
        {"gate", object("data/physicals/doors/gate.xml"), "data/physicals/doors/gate.png", named},
        {"walker", object("data/physicals/monsters/walker.xml"), "data/physicals/sample/walker.png", named},
        {"torch",
         "\t<sprite file=\"data/physicals/sample/torch.png\" x=\"1\" y=\"0.5\" scale=\"1\" "
         "animname=\"torch-flame\"/>\n",
         "data/physicals/sample/torch.png",
         [this]() -> CDisplayable*
         {
             const SceneNode* node = manager->GetQuadTree()->FindSpriteAt(sf::Vector2f(1.0f, 0.5f));
             return node ? node->mDisplayable : nullptr;
         }},
        {"player", "", "data/player/hero.png", [player]() { return player->mDisplayable; }},
        {"a lair's monster", object("data/physicals/lairs/nest.xml"), "data/physicals/sample/walker.png",
         []() -> CDisplayable*
         {
             auto* lair = dynamic_cast<CLair*>(Find(L"it"));
             CActor* monster = lair ? lair->Spawn() : nullptr;
             return monster ? monster->mDisplayable : nullptr;
         }},
    };
    // Each case its own colour: two cases may show one picture.
    sf::Color recoloured(20, 200, 40);
    const auto text = [](const sf::Color& color)
    { return std::to_string(color.r) + " " + std::to_string(color.g) + " " + std::to_string(color.b); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        recoloured.b = static_cast<sf::Uint8>(recoloured.b + 20);
        // The top-left pixel of the picture the thing was drawn with.
        const auto drawn = [&]() -> std::string
        {
            CDisplayable* displayable = c.shown();
            if (!displayable)
                return "nothing to draw";
            // As a frame is drawn: no look at any file.
            window.Clear();
            CDrawableManager::GetSingleton()->DrawAll(&window.Window());
            const System::Resource::CImage* image = displayable->mSprite.GetImage();
            return image ? text(image->GetTexture().copyToImage().getPixel(0, 0)) : "no picture";
        };
        const std::string map = folder / (std::string(c.what) + ".xml");
        std::ofstream(map) << MapTest::SmallMap(c.body);
        ASSERT_TRUE(manager->LoadMap(map, true, ""));
        const std::string before = drawn();
        ASSERT_NE(before, "nothing to draw");
        ASSERT_NE(before, "no picture");
        ASSERT_NE(before, text(recoloured));
        ASSERT_TRUE(manager->LoadMap(other, true, ""));

        sf::Image picture;
        ASSERT_TRUE(picture.loadFromFile(c.picture));
        const sf::Vector2u size = picture.getSize();
        const std::string written =
            TestImages::WriteSolid(folder, "recoloured.png", size.x, size.y, recoloured);
        std::ofstream(c.picture, std::ios::binary | std::ios::trunc) << ReadWholeFile(written);
        ASSERT_TRUE(manager->LoadMap(map, true, ""));
        EXPECT_EQ(drawn(), text(recoloured));
    }
}

// The editor drops cached maps (reopening a file, a second New): the manager
// remembers visited maps by name, so nothing refers to a dropped map.
TEST_F(CMapManagerTest, VisitedMapsMayBeDroppedByTheEditor)
{
    const std::string blank = folder / "blank.xml";
    ASSERT_TRUE(CMapManager::BuildEmptyMapXml(3, 2, blank));
    ASSERT_TRUE(manager->LoadMap(blank, true, ""));
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    CResourceManager::GetSingleton()->UnloadResource(blank);
    ASSERT_TRUE(CMapManager::BuildEmptyMapXml(4, 4, blank));
    ASSERT_TRUE(manager->LoadMap(blank, true, ""));
    EXPECT_EQ(manager->GetCurrentMap()->GetWidth(), 4);
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    EXPECT_EQ(manager->GetVisitedMaps(), (std::vector<std::string>{blank, kTest}));
    // Even the current map's resource may go: the manager holds it on.
    CResourceManager::GetSingleton()->UnloadResource(kTest);
    EXPECT_EQ(manager->GetCurrentMap()->GetFileName(), kTest);
    manager->UnloadMap();
}

TEST_F(CMapManagerTest, AMapThatCannotBeLoadedLeavesNoMap)
{
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(manager->LoadMap("tests/data/maps/no-such-map.xml", true, ""));
    const std::string err = diagnostics.Text();
    EXPECT_NE(err.find("Cannot load map: tests/data/maps/no-such-map.xml"), std::string::npos);
    EXPECT_EQ(manager->GetCurrentMap(), nullptr);
    EXPECT_EQ(PhysicalCount(), 0u);

    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    EXPECT_FALSE(manager->LoadMap("", true, ""));
    EXPECT_EQ(manager->GetCurrentMap(), nullptr);
}

TEST_F(CMapManagerTest, TheBlankMapHasItsOwnLayout)
{
    const std::string path = folder / "blank.xml";
    ASSERT_TRUE(CMapManager::BuildEmptyMapXml(2, 1, path));
    EXPECT_EQ(ReadWholeFile(path), "<map>\n<version>3</version>\n<width>2</width>\n<height>1</height>\n"
                                   "<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n"
                                   "<tiles>aa aa </tiles>\n</map>\n");
    ASSERT_TRUE(manager->LoadMap(path, true, ""));
    EXPECT_EQ(manager->GetCurrentMap()->GetTiles().size(), 2u);

    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(CMapManager::BuildEmptyMapXml(2, 1, folder / "no-such-folder/blank.xml"));
    EXPECT_FALSE(CMapManager::BuildEmptyMapXml(0, 1, folder / "empty.xml"));
    EXPECT_FALSE(folder.Exists("empty.xml"));
}

TEST_F(CMapManagerTest, EveryStepCullsTheWorldAndTheTilesToTheView)
{
    GameWindow window(640, 480);
    // Before any map the step only counts the time.
    manager->FrameStarted(0.25f);
    EXPECT_EQ(manager->GetMapTime(), 0.25f);

    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    window.Window().setView(sf::View(sf::FloatRect(64.0f, 64.0f, 192.0f, 128.0f)));
    manager->FrameStarted(0.025f);
    const CMap::TileRect& rect = manager->GetCurrentMap()->GetVisibleTiles();
    EXPECT_EQ(rect.x0, 1);
    EXPECT_EQ(rect.y0, 1);
    EXPECT_EQ(rect.x1, 5);
    EXPECT_EQ(rect.y1, 4);
    const std::vector<Map::CTile>& tiles = manager->GetCurrentMap()->GetTiles();
    EXPECT_TRUE(tiles[1 * 12 + 1].GetDisplayable()->GetVisible());
    EXPECT_FALSE(tiles[0].GetDisplayable()->GetVisible());
    EXPECT_FALSE(tiles[7 * 12 + 11].GetDisplayable()->GetVisible());
    EXPECT_GT(manager->GetQuadTree()->GetDrawnCount(), 0);
    EXPECT_LT(manager->GetQuadTree()->GetDrawnCount(), manager->GetQuadTree()->GetTotalCount());
}

// The map steps with the world's time: in play, frozen and in the pause
// menu it refiles and culls what moved and counts the map's time (which
// time-elapsed conditions read); paused or with the console open it waits.
TEST_F(CMapManagerTest, TheMapStepsWithTheWorldsTime)
{
    GameWindow window(640, 480);
    CGame* game = CGame::GetSingleton();
    game->SetFrameTimeSource([] { return 0.03f; });
    struct RunCase
    {
        bool paused;
        bool consoleOpen;
        bool frozen;
        const wchar_t* logicState;
        bool steps;
    };
    const RunCase cases[] = {
        {true, false, true, L"playing", false},    // 0 paused
        {false, true, true, L"playing", false},    // 1 console open
        {false, false, true, L"playing", true},    // 2 frozen
        {true, false, false, L"pause-menu", true}, // 3 pause menu
        {false, false, false, L"playing", true},   // normal play
    };
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    // The view on the map's top-left corner, where the camera keeps it.
    window.Window().setView(sf::View(sf::FloatRect(0.0f, 0.0f, 192.0f, 128.0f)));
    CCamera::GetSingleton()->mPosition = sf::Vector2f(96.0f, 64.0f);
    CPhysical* walker = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (physical->mTemplate && physical->mTemplate->mFileName == "data/physicals/monsters/walker.xml")
            walker = physical;
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(walker->mDisplayable, nullptr);
    for (const RunCase& c : cases)
    {
        CLogic::GetSingleton()->SetState(c.logicState, L"set-logic-state");
        game->mPaused = c.paused;
        game->mConsoleOpen = c.consoleOpen;
        game->mFrozen = c.frozen;
        // The console's own step keeps the flag only while it is shown.
        CConsole::GetSingleton()->SetShown(c.consoleOpen);
        SCOPED_TRACE(game->IsNormalPlay() ? -1 : game->GetRunState());
        walker->SetPosition(sf::Vector2f(1.5f, 1.0f), true);
        const float mapTime = manager->GetMapTime();
        game->Update();
        EXPECT_EQ(manager->GetMapTime() > mapTime, c.steps);
        if (!c.steps)
            continue;
        EXPECT_TRUE(walker->mDisplayable->IsInView()) << "moved into the view";
        walker->SetPosition(sf::Vector2f(10.5f, 6.5f), true);
        game->Update();
        EXPECT_FALSE(walker->mDisplayable->IsInView()) << "moved out of the view";
    }
    CConsole::GetSingleton()->SetShown(false);
    game->mPaused = game->mConsoleOpen = game->mFrozen = false;
    game->SetFrameTimeSource(nullptr);
}

// The ground and the world under the view show as soon as the view moves or
// a map comes, before any step: a camera command or a load between two steps
// is drawn with its ground.
TEST_F(CMapManagerTest, ALoadAndAViewMovedByTheCameraShowTheGroundAtOnce)
{
    GameWindow window(640, 480);
    window.Window().setView(sf::View(sf::FloatRect(64.0f, 64.0f, 192.0f, 128.0f)));
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    const CMap::TileRect& rect = manager->GetCurrentMap()->GetVisibleTiles();
    EXPECT_EQ(rect.x0, 1);
    EXPECT_EQ(rect.y0, 1);
    EXPECT_EQ(rect.x1, 5);
    EXPECT_EQ(rect.y1, 4);

    // Three tiles further right, the corner tile of the view shows.
    CCamera::GetSingleton()->CenterOn(5.5f, 2.0f);
    EXPECT_EQ(rect.x0, 4);
    EXPECT_EQ(rect.x1, 8);
    const std::vector<Map::CTile>& tiles = manager->GetCurrentMap()->GetTiles();
    EXPECT_TRUE(tiles[1 * 12 + 4].GetDisplayable()->GetVisible());
    EXPECT_FALSE(tiles[1 * 12 + 1].GetDisplayable()->GetVisible());
}

// A map that stops being current stays with the resource manager: none of
// its tiles shows under the next map, nor after it was resized.
TEST_F(CMapManagerTest, AMapNoLongerCurrentShowsNoTiles)
{
    GameWindow window(640, 480);
    const std::string single = folder / "single.xml";
    ASSERT_TRUE(CMapManager::BuildEmptyMapXml(1, 1, single));
    const auto shown = [](const CMap& map)
    {
        int count = 0;
        for (const Map::CTile& tile : map.GetTiles())
            count += tile.GetDisplayable() && tile.GetDisplayable()->GetVisible() ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    manager->FrameStarted(0.025f);
    // Kept, as the editor keeps the designer's map.
    const System::Resource::ResourceRef<CMap> before(manager->GetCurrentMap());
    ASSERT_GT(shown(*before), 4);
    ASSERT_TRUE(before->Resize(14, 9, ""));
    EXPECT_EQ(shown(*before), 0) << "shown again by the next step, as the view is";
    manager->FrameStarted(0.025f);
    ASSERT_GT(shown(*before), 4);

    // The editor makes the resized map current in its place.
    const CEditor::CHostReplacesMap resizing;
    ASSERT_TRUE(manager->LoadMap(single, true, ""));
    manager->FrameStarted(0.025f);
    EXPECT_EQ(shown(*before), 0);
    EXPECT_EQ(shown(*manager->GetCurrentMap()), 1);
}

TEST_F(CMapManagerTest, EditsOfTheCurrentMapAppearInTheWorldAtOnce)
{
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    CMap* map = manager->GetCurrentMap();
    const size_t objects = map->GetObjects().size();

    EXPECT_EQ(map->AddObject("zz", 1.0f, 1.0f, 0.0f, ""), nullptr);
    EXPECT_EQ(map->GetObjects().size(), objects);
    CPhysical* wall = map->AddObject("aa", 2.0f, 3.0f, -45.7f, "");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->mPosition, sf::Vector2f(2.0f, 3.0f));
    EXPECT_EQ(wall->mRotation, -45);
    EXPECT_EQ(wall->mSceneNode->mObjectSerial, map->GetObjects().back()->mSerial);

    const size_t sprites = SpriteNodes();
    map->AddSprite("data/maps/doodahs/bush.png", 4.0f, 4.0f, Map::CSpriteDescriptor::kBackgroundLayer, 0.0f,
                   2.0f);
    EXPECT_EQ(SpriteNodes(), sprites + 1);
    const SceneNode* bush = manager->GetQuadTree()->FindSpriteAt(sf::Vector2f(4.0f, 4.0f));
    ASSERT_NE(bush, nullptr);
    EXPECT_EQ(bush->mSpriteSerial, map->GetSprites().back()->mSerial);
    // 64 pixels at scale 2: two tiles.
    EXPECT_EQ(bush->mDisplayable->GetSizeX(), 2.0f);

    CDynamicRegion* gate = map->AddRegion(std::make_unique<Map::CRegionDescriptor>("gate", 3.0f, 6.0f, 6.0f));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->mOutline, CDynamicRegion::EOutline::WhileEditing);
    EXPECT_EQ(Find(L"gate"), gate);
    EXPECT_EQ(map->GetRegions().size(), 3u);
}

// The mirror of adding: removing by serial takes the descriptor out of the
// map and what it made out of the world, and hands the descriptor back.
TEST_F(CMapManagerTest, RemovalsFromTheCurrentMapLeaveTheWorldAtOnce)
{
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    CMap* map = manager->GetCurrentMap();
    CPhysicalQuadTree* tree = manager->GetQuadTree();

    const int objectSerial = map->GetObjects()[0]->mSerial;
    ASSERT_NE(tree->FindObjectNode(objectSerial), nullptr);
    CPhysical* wall = tree->FindObjectNode(objectSerial)->mPhysical.Get();
    ASSERT_NE(wall, nullptr);
    const std::unique_ptr<Map::CObjectDescriptor> object = map->RemoveObject(objectSerial);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->mSerial, objectSerial);
    EXPECT_EQ(map->FindObject(objectSerial), nullptr);
    EXPECT_EQ(tree->FindObjectNode(objectSerial), nullptr);
    EXPECT_TRUE(wall->mDead);

    const int spriteSerial = map->GetSprites()[0]->mSerial;
    ASSERT_NE(tree->FindSpriteNode(spriteSerial), nullptr);
    const size_t sprites = SpriteNodes();
    const std::unique_ptr<Map::CSpriteDescriptor> sprite = map->RemoveSprite(spriteSerial);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->mFile, "data/maps/doodahs/tree.png");
    EXPECT_EQ(map->FindSprite(spriteSerial), nullptr);
    EXPECT_EQ(tree->FindSpriteNode(spriteSerial), nullptr);
    EXPECT_EQ(SpriteNodes(), sprites - 1);

    // A region is found by its serial, whatever its physical is named.
    const int regionSerial = map->GetRegions()[0]->mSerial;
    auto* exit = dynamic_cast<CDynamicRegion*>(Find(L"exit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(tree->FindRegionNode(regionSerial), exit->mSceneNode.get());
    const std::unique_ptr<Map::CRegionDescriptor> region = map->RemoveRegion(regionSerial);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->mName, "exit");
    EXPECT_EQ(map->FindRegion(regionSerial), nullptr);
    EXPECT_EQ(tree->FindRegionNode(regionSerial), nullptr);
    EXPECT_TRUE(exit->mDead);
    EXPECT_NE(tree->FindPhysicalAt(sf::Vector2f(11.0f, 4.5f)), exit->mSceneNode.get());

    // Gone already: nothing more goes.
    const size_t physicals = PhysicalCount();
    EXPECT_EQ(map->RemoveObject(objectSerial), nullptr);
    EXPECT_EQ(map->RemoveSprite(spriteSerial), nullptr);
    EXPECT_EQ(map->RemoveRegion(regionSerial), nullptr);
    EXPECT_EQ(SpriteNodes(), sprites - 1);
    EXPECT_EQ(PhysicalCount(), physicals);

    // What a descriptor dropped by a resize made leaves the world all the
    // same when its serial is removed.
    const Map::CObjectDescriptor& gate = *map->GetObjects()[2];
    ASSERT_EQ(gate.mCode, "ca");
    const int gateSerial = gate.mSerial;
    ASSERT_TRUE(map->Resize(4, 8, ""));
    ASSERT_EQ(map->FindObject(gateSerial), nullptr);
    ASSERT_NE(tree->FindObjectNode(gateSerial), nullptr);
    CPhysical* door = tree->FindObjectNode(gateSerial)->mPhysical.Get();
    EXPECT_EQ(map->RemoveObject(gateSerial), nullptr);
    EXPECT_EQ(tree->FindObjectNode(gateSerial), nullptr);
    EXPECT_TRUE(door->mDead);
}

// Removing tells where in its list the descriptor stood; adding it at that
// place puts it back there, so the list is as it was. A place past the end,
// or none, adds it last.
TEST_F(CMapManagerTest, ARemovedDescriptorAddedAtItsPlaceStandsThereAgain)
{
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    CMap* map = manager->GetCurrentMap();
    const auto serials = [](const auto& list)
    {
        std::vector<int> result;
        for (const auto& descriptor : list)
            result.push_back(descriptor->mSerial);
        return result;
    };
    // Each list's middle one, then its first, then one placed past the end.
    struct Case
    {
        const char* name;
        std::function<std::vector<int>()> order;
        std::function<bool(int serial, int* place)> remove;
        std::function<void(int place)> addBack;
    };
    std::unique_ptr<Map::CObjectDescriptor> object;
    std::unique_ptr<Map::CSpriteDescriptor> sprite;
    std::unique_ptr<Map::CRegionDescriptor> region;
    const Case cases[] = {
        {"objects", [&] { return serials(map->GetObjects()); },
         [&](int serial, int* place) { return (object = map->RemoveObject(serial, place)) != nullptr; },
         [&](int place) { EXPECT_NE(map->AddObject(std::move(object), place), nullptr); }},
        {"sprites", [&] { return serials(map->GetSprites()); },
         [&](int serial, int* place) { return (sprite = map->RemoveSprite(serial, place)) != nullptr; },
         [&](int place) { EXPECT_NE(map->AddSprite(std::move(sprite), place), nullptr); }},
        {"regions", [&] { return serials(map->GetRegions()); },
         [&](int serial, int* place) { return (region = map->RemoveRegion(serial, place)) != nullptr; },
         [&](int place) { EXPECT_NE(map->AddRegion(std::move(region), place), nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<int> before = c.order();
        ASSERT_GE(before.size(), 2u);
        for (const size_t at : {before.size() / 2, size_t{0}})
        {
            int place = CMap::kLast;
            ASSERT_TRUE(c.remove(before[at], &place));
            EXPECT_EQ(place, static_cast<int>(at));
            c.addBack(place);
            EXPECT_EQ(c.order(), before);
        }
        int place = 0;
        EXPECT_FALSE(c.remove(-5, &place));
        EXPECT_EQ(place, -1) << "nothing removed";
        for (const int last : {CMap::kLast, static_cast<int>(before.size()) + 3})
        {
            ASSERT_TRUE(c.remove(before[0], nullptr));
            c.addBack(last);
            std::vector<int> moved(before.begin() + 1, before.end());
            moved.push_back(before[0]);
            EXPECT_EQ(c.order(), moved);
            // The first again, for the next round.
            ASSERT_TRUE(c.remove(before[0], nullptr));
            c.addBack(0);
            ASSERT_EQ(c.order(), before);
        }
    }
    EXPECT_EQ(MapTest::WorldSerials(*manager->GetQuadTree()), MapTest::MapSerials(*map));
}

TEST_F(CMapManagerTest, InvisibleWallsCanBeShownAndHiddenAgain)
{
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    CPhysical* invisible = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (physical->mTemplate && physical->mTemplate->mFileName == "data/physicals/invisible-wall.xml")
            invisible = physical;
    ASSERT_NE(invisible, nullptr);
    EXPECT_EQ(invisible->mDisplayable, nullptr);

    manager->GetCurrentMap()->SetInvisibleWallsVisible(true);
    ASSERT_NE(invisible->mDisplayable, nullptr);
    EXPECT_EQ(invisible->mDisplayable->GetStaticImageName(), "data/physicals/walls/invisible-wall.png");
    EXPECT_TRUE(invisible->mDisplayable->GetVisible());
    manager->GetCurrentMap()->SetInvisibleWallsVisible(false);
    EXPECT_FALSE(invisible->mDisplayable->GetVisible());
}

// A region's contact happens inside the collision sweep, which still walks
// the quadtree and the region itself: the switch waits for the next step.
TEST_F(CMapManagerTest, ARegionSwitchesMapsOnlyAfterTheSweep)
{
    CPhysical* player = AddPlayer(L"player0");
    ASSERT_TRUE(manager->LoadMap(kTest2, true, "entry"));
    auto* back = dynamic_cast<CDynamicRegion*>(Find(L"back"));
    ASSERT_NE(back, nullptr);

    RecordedDiagnostics diagnostics;
    EXPECT_TRUE(back->OnPlayerContact());
    EXPECT_NE(diagnostics.Text().find("scheduled set map for data/maps/test.xml from region back\n"),
              std::string::npos);
    // Nothing has been torn down under the sweep.
    EXPECT_EQ(manager->GetCurrentMap()->GetFileName(), kTest2);
    EXPECT_EQ(Find(L"back"), back);
    EXPECT_TRUE(back->IsEnabled());
    EXPECT_TRUE(manager->HasScheduledMapSwitch());

    CGame* game = CGame::GetSingleton();
    game->mFrozen = true;
    game->SetFrameTimeSource([] { return 0.03f; });
    game->Update();
    EXPECT_FALSE(manager->HasScheduledMapSwitch());
    EXPECT_EQ(manager->GetCurrentMap()->GetFileName(), kTest);
    EXPECT_EQ(Find(L"back"), nullptr);
    EXPECT_EQ(player->mPosition, sf::Vector2f(2.5f, 6.5f));

    // A load of its own cancels a switch still waiting.
    manager->ScheduleMapSwitch(kTest2, "entry");
    ASSERT_TRUE(manager->LoadMap(kTest, true, "exit"));
    game->Update();
    EXPECT_EQ(manager->GetCurrentMap()->GetFileName(), kTest);
}

// An exit to another map leaves the old map's blood, sparks and strikes
// behind, and what followed its dead; what follows a player comes along.
TEST_F(CMapManagerTest, AnExitLeavesTheOldMapsEffectsBehindAndThePlayersKeepTheirs)
{
    CPhysical* player = AddPlayer(L"player0");
    ASSERT_TRUE(manager->LoadMap(kTest2, true, "entry"));
    CPhysical* local = CPhysicalManager::GetSingleton()->Create<CActor>(L"local");
    local->SetPosition(sf::Vector2f(3.0f, 3.0f), true);
    // One particle picture, and sparks of it.
    const std::string dots = TestImages::WriteSolid(folder, "dots.png", 16, 16, sf::Color::White);
    ASSERT_TRUE(part::renderer::CSpriteRenderer::GetSingleton()->LoadConfig(
        folder.Write("renderer.xml", ParticleTest::RendererConfig(dots, 1))));
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    ASSERT_TRUE(particles->LoadTemplates(folder.Write(
        "particles.xml", "<root type=\"particles\"><emiter name=\"e\"><life min=\"1\" max=\"1\"/>"
                         "<textures start=\"0\" end=\"1\"/></emiter>"
                         "<particlesystem name=\"frost\" affector=\"foo\" emiter=\"e\" "
                         "count=\"4\"/></root>")));
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    {
        // The fixture game has no pictures of effects.
        RecordedDiagnostics quiet;
        effects->ShowEffect(CGraphicalEffect::Setup("blood-splat"), local->mPosition, nullptr, nullptr);
        effects->ShowEffect(CGraphicalEffect::Setup("lightning"), local->mPosition, player, nullptr);
        effects->ShowEffectOn(CGraphicalEffect::Setup("entangle"), local, nullptr);
        effects->ShowEffect(CGraphicalEffect::Setup("frost"), local->mPosition, nullptr, nullptr);
        effects->ShowEffectOn(CGraphicalEffect::Setup("frost"), local, nullptr);
        effects->ShowEffectOn(CGraphicalEffect::Setup("frost"), player, nullptr);
    }
    const CGraphicalEffect* tint =
        effects->ShowEffectOn(CGraphicalEffect::Setup("colorize-green"), player, nullptr);
    ASSERT_EQ(effects->GetEffects().size(), 4u);
    ASSERT_EQ(particles->GetSystems().size(), 3u);

    auto* back = dynamic_cast<CDynamicRegion*>(Find(L"back"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->OnPlayerContact());
    CGame* game = CGame::GetSingleton();
    game->mFrozen = true;
    game->SetFrameTimeSource([] { return 0.03f; });
    game->Update();
    ASSERT_EQ(manager->GetCurrentMap()->GetFileName(), kTest);
    ASSERT_EQ(effects->GetEffects().size(), 1u);
    EXPECT_EQ(effects->GetEffects()[0].get(), tint);
    EXPECT_EQ(tint->GetFollowed(), player);
    ASSERT_EQ(particles->GetSystems().size(), 1u);
    EXPECT_EQ(particles->GetSystems().front()->GetEmiter()->GetPhysical(), player);
    effects->ClearEffects();
}

TEST_F(CMapManagerTest, EnteringTheEditorClearsTheWorld)
{
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    CLogic* logic = CLogic::GetSingleton();
    logic->EnterEditor();
    EXPECT_EQ(manager->GetCurrentMap(), nullptr);
    EXPECT_EQ(PhysicalCount(), 0u);
    EXPECT_EQ(logic->GetState(), L"editor");
    EXPECT_EQ(logic->mGameScreens.GetLastShown(), L"editor");
    EXPECT_TRUE(CGame::GetSingleton()->mFrozen);
    EXPECT_TRUE(CEditor::GetSingleton()->IsActive());
}

// The sample map holds one object of every kind the palette places. In the
// editor each of them is drawn (the invisible wall only on request), and the
// map saves back exactly as it was read.
TEST_F(CMapManagerTest, TheSampleMapShowsEveryKindOfObjectAndSavesBackUnchanged)
{
    GameWindow window(12 * 64, 8 * 64);
    CLogic::GetSingleton()->EnterEditor();
    ASSERT_TRUE(manager->LoadMap(kTest, true, ""));
    CMap* map = manager->GetCurrentMap();
    window.Window().setView(sf::View(sf::FloatRect(0.0f, 0.0f, 12 * 64.0f, 8 * 64.0f)));
    manager->FrameStarted(0.025f);

    auto capture = [&window]
    {
        window.Clear();
        CDrawableManager::GetSingleton()->DrawAll(&window.Window());
        return window.Capture();
    };
    const sf::Image all = capture();
    std::vector<CPhysical*> objects;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
    {
        // The lair's spawn detector is no object of the map.
        if (dynamic_cast<CDynamicRegion*>(physical) || dynamic_cast<CDetector*>(physical))
            continue;
        objects.push_back(physical);
        for (CDisplayable* sprite : {physical->mDisplayable, physical->mShadow})
            if (sprite)
                sprite->SetVisible(false);
    }
    const sf::Image tilesOnly = capture();

    std::set<std::string> kinds;
    ASSERT_EQ(objects.size(), 9u);
    for (const CPhysical* physical : objects)
    {
        ASSERT_NE(physical->mTemplate, nullptr);
        const std::string& file = physical->mTemplate->mFileName;
        kinds.insert(file);
        SCOPED_TRACE(file);
        if (physical->mTemplate->IsInvisibleWall())
        {
            EXPECT_EQ(physical->mDisplayable, nullptr);
            continue;
        }
        const unsigned x = static_cast<unsigned>(physical->mPosition.x * 64.0f);
        const unsigned y = static_cast<unsigned>(physical->mPosition.y * 64.0f);
        EXPECT_NE(all.getPixel(x, y).toInteger(), tilesOnly.getPixel(x, y).toInteger());
    }
    EXPECT_EQ(kinds,
              (std::set<std::string>{"data/physicals/walls/wall.xml", "data/physicals/invisible-wall.xml",
                                     "data/physicals/doors/gate.xml", "data/physicals/hooks/hook.xml",
                                     "data/physicals/obstacles/crate.xml", "data/items/potion.xml",
                                     "data/physicals/monsters/walker.xml", "data/physicals/lairs/nest.xml"}));

    const std::string saved = folder / "saved.xml";
    ASSERT_TRUE(map->SaveToFile(saved));
    EXPECT_EQ(ReadWholeFile(saved), ReadWholeFile(kTest));
}

namespace
{
// A template that notes, as it goes, whether the map manager was still there.
class CWitnessTemplate : public CPhysicalTemplate
{
public:
    ~CWitnessTemplate() override
    {
        msWentWithMapManager.push_back(CMapManager::GetSingletonIfExists() != nullptr);
    }
    const char* GetTypeName() const override { return "CWitnessTemplate"; }
    CPhysical* CreatePhysical(const std::wstring&) override { return nullptr; }
    bool AlwaysSpawn() const override { return false; }
    static inline std::vector<bool> msWentWithMapManager;
};
} // namespace

// The maps the manager read go with it when the engine stops, current and
// visited alike, while what their parts were given to is still there, and
// with them what only they held: a template the resource manager forgot.
TEST_F(CMapManagerTest, ItsMapsGoWithTheManager)
{
    CResourceManager* resources = CResourceManager::GetSingleton();
    resources->RegisterTemplateClass("witness",
                                     []() -> System::Resource::IResource* { return new CWitnessTemplate(); });
    CWitnessTemplate::msWentWithMapManager.clear();
    ConsoleTest::WriteFile("witness.xml", "<root type=\"witness\"/>");
    for (const char* map : {"data/maps/visited.xml", "data/maps/current.xml"})
        ConsoleTest::WriteFile(map, MapTest::SmallMap("\t<objtype code=\"aa\" file=\"witness.xml\"/>\n"));
    ASSERT_TRUE(manager->LoadMap("data/maps/visited.xml", true, ""));
    ASSERT_TRUE(manager->LoadMap("data/maps/current.xml", true, ""));
    // Held by the two maps alone.
    resources->UnloadResource("witness.xml");
    ASSERT_TRUE(CWitnessTemplate::msWentWithMapManager.empty());

    TestEnvironment::RestartEngine();
    EXPECT_EQ(CWitnessTemplate::msWentWithMapManager, std::vector<bool>{true});
}
