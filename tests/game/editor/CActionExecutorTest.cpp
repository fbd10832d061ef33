// Undo and redo of every kind of edit at the engine level: the edits are made
// on the in-world editor (records pushed as the main frame pushes them), and
// carried back and forth by the history and the executor. Every state is
// compared in the map as it saves, and the world must show exactly what the
// map holds.
#include "editor/CActionExecutor.h"

#include "Logic/CPhysical.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "editor/CActionsList.h"
#include "editor/EditorActionBuilders.h"
#include "input/Event.h"
#include "support/EditorWorld.h"
#include "support/FixtureData.h"
#include "support/MapWorldSerials.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A working folder with the fixture game in it, where the saved maps land.
std::filesystem::path WorkingFolderWithData(const TempFolder& folder)
{
    FixtureData::InstallGame(folder.Path());
    return folder.Path();
}

// A copy of the sample map under a name of the test's own, so no edit made
// by another test in the same process is seen.
std::string CopyOfSampleMap(const TempFolder& folder)
{
    return folder.Write("level.xml", ReadWholeFile("data/maps/test.xml"));
}

class CActionExecutorTest : public testing::Test
{
protected:
    CActionExecutorTest() { History()->Clear(); }

    static CActionsList* History() { return CActionsList::GetSingleton(); }
    Map::CMap& Map() { return *world.Map(); }
    CPhysicalQuadTree& Tree() { return *Map::CMapManager::GetSingleton()->GetQuadTree(); }

    std::string Saved()
    {
        EXPECT_TRUE(Map().SaveToFile("saved.xml"));
        return folder.Read("saved.xml");
    }

    bool Undo() { return History()->Undo(CActionExecutor(Map())); }
    bool Redo() { return History()->Redo(CActionExecutor(Map())); }

    std::set<std::string> WorldSerials() { return MapTest::WorldSerials(Tree()); }
    std::set<std::string> MapSerials() { return MapTest::MapSerials(Map()); }

    // The mouse over the map point, and the editor's highlight under it.
    void Hover(float x, float y)
    {
        world.MoveToTile(x, y);
        world.Step();
        world.Step();
    }
    // A left click where the mouse is.
    void Press()
    {
        const sf::Vector2i mouse = world.game->GetMousePosition();
        world.Button(0, true, mouse.x, mouse.y);
        world.Step();
        world.Button(0, false, mouse.x, mouse.y);
        world.Step();
    }

    // The clicks of the main frame: a placement stores its position and says
    // which kind it places. Erasures and lifts are recorded by the editor
    // itself, from what they remove.
    void PlaceWithRecord(float x, float y, EditorAction record)
    {
        Hover(x, y);
        const sf::Vector2f point = editor->GetMouseMapPosition();
        record.x = point.x;
        record.y = point.y;
        editor->StoreClickPosition();
        editor->ExpectPlacement(record.kind);
        Press();
    }
    void PlaceDoodah(float x, float y)
    {
        editor->SelectItem("data/maps/doodahs/bush.png");
        editor->SetMode(PLACEMENT_MODE, false);
        PlaceWithRecord(x, y,
                        MakeRemoveDoodahAction(0.0f, 0.0f, Map::CSpriteDescriptor::kBackgroundLayer,
                                               editor->mRotation, editor->mScale,
                                               "data/maps/doodahs/bush.png"));
    }
    void PlacePhysical(float x, float y)
    {
        editor->SelectItem("data/physicals/obstacles/crate.xml");
        editor->SetMode(PLACEMENT_MODE, false);
        PlaceWithRecord(x, y, MakeRemovePhysicalAction(0.0f, 0.0f, editor->mRotation, "ea"));
    }
    void Erase(int mode, float x, float y)
    {
        editor->SetMode(mode, false);
        Hover(x, y);
        ASSERT_NE(editor->GetSelectedObject(), nullptr);
        Press();
    }
    // Lifted in modifying mode, put down at the second point.
    void Lift(float x, float y, float toX, float toY)
    {
        editor->SetMode(MODIFYING_MODE, false);
        Hover(x, y);
        const SceneNode* node = editor->GetSelectedObject();
        ASSERT_NE(node, nullptr);
        const bool sprite = node->mSpriteSerial > 0;
        // The lift's record goes to the history with the put-down.
        Press();
        ASSERT_EQ(editor->mMode, PLACEMENT_MODE);
        const std::string item = editor->mCurrentResource ? editor->mCurrentResource->GetPath() : "";
        if (sprite)
            PlaceWithRecord(toX, toY,
                            MakeRemoveDoodahAction(0.0f, 0.0f, Map::CSpriteDescriptor::kBackgroundLayer,
                                                   editor->mRotation, editor->mScale, item));
        else
            PlaceWithRecord(toX, toY, MakeRemovePhysicalAction(0.0f, 0.0f, editor->mRotation, item));
    }
    // Regions are placed and erased by the frame itself.
    void PlaceRegion(float x, float y)
    {
        editor->mRegion->Place(x, y, 0.0f, 1.5f, false);
        const Map::CRegionDescriptor& placed = *Map().GetRegions().back();
        EditorAction record = MakeRemoveRegionAction(x, y, 1.5f, placed.mName, "");
        record.serial = placed.mSerial;
        History()->Push(record);
    }
    void EraseRegion(const std::string& name)
    {
        for (const auto& region : Map().GetRegions())
            if (region->mName == name)
            {
                int place = Map::CMap::kLast;
                const std::unique_ptr<Map::CRegionDescriptor> removed =
                    Map().RemoveRegion(region->mSerial, &place);
                History()->Push(MakeAddRegionAction(*removed, place));
                return;
            }
        ADD_FAILURE() << "no region " << name;
    }

    TempFolder folder;
    ScopedWorkingDir cwd{WorkingFolderWithData(folder)};
    EditorWorld world{CopyOfSampleMap(folder)};
    CEditor* editor = world.editor;
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

// Each edit is made, undone, redone, undone and redone again. Undone, the
// map saves as before, byte for byte: what comes back stands at its place in
// its list again; redone, exactly as after the edit; and the world always
// shows what the map holds.
TEST_F(CActionExecutorTest, EveryKindOfEditIsUndoneAndRedoneExactly)
{
    struct Case
    {
        const char* name;
        std::function<void()> edit;
        size_t records;
        // Steps of the history: a move's lift and put-down are one.
        size_t steps;
        // A text the edit takes from or adds to the saved map.
        const char* changed;
    };
    const Case cases[] = {
        {"tile paint",
         [&]
         {
             editor->SelectItem("data/maps/themes/test/water.png");
             editor->SetMode(PLACEMENT_MODE, false);
             world.ClickTile(1.5f, 1.5f);
         },
         1, 1, "\t\tca da aa"},
        {"doodah place", [&] { PlaceDoodah(6.0f, 3.0f); }, 1, 1, "doodahs/bush.png\" x=\"6\" y=\"3\""},
        {"doodah erase", [&] { Erase(DOODAHS_ERASING_MODE, 9.5f, 1.5f); }, 1, 1, "animname=\"torch-flame\""},
        {"doodah lift", [&] { Lift(1.5f, 1.5f, 6.0f, 6.0f); }, 2, 1, "tree.png\" x=\"6\" y=\"6\""},
        {"physical place", [&] { PlacePhysical(9.5f, 3.5f); }, 1, 1, "<obj code=\"ea\" x=\"9.5\" y=\"3.5\""},
        {"physical erase", [&] { Erase(PHYSICALS_ERASING_MODE, 5.5f, 1.5f); }, 1, 1,
         "<obj code=\"ca\" x=\"5.5\" y=\"1.5\">\n\t\t<cond"},
        {"physical lift", [&] { Lift(3.5f, 2.5f, 1.5f, 3.5f); }, 2, 1,
         "<obj code=\"ha\" x=\"1.5\" y=\"3.5\">\n<monster-count>3"},
        {"region place", [&] { PlaceRegion(6.5f, 6.5f); }, 1, 1,
         "x=\"6.5\" y=\"6.5\" rot=\"0\" scale=\"1.5\""},
        // The physicals' eraser takes the region it highlights off the map.
        {"region erased as a physical", [&] { Erase(PHYSICALS_ERASING_MODE, 6.5f, 6.5f); }, 1, 1,
         "x=\"6.5\" y=\"6.5\" rot=\"0\" scale=\"1.5\""},
        // Erased, then placed elsewhere: two edits.
        {"region lift",
         [&]
         {
             EraseRegion("shrine");
             PlaceRegion(4.5f, 6.5f);
         },
         2, 2, "set-camera-position $X $Y"},
        {"region erase", [&] { EraseRegion("exit"); }, 1, 1, "<next-map>data/maps/test2.xml</next-map>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        History()->Clear();
        const std::string before = Saved();
        ASSERT_EQ(WorldSerials(), MapSerials());
        c.edit();
        const std::string after = Saved();
        ASSERT_NE(Has(before, c.changed), Has(after, c.changed)) << after;
        ASSERT_EQ(History()->GetUndoList().size(), c.records);
        EXPECT_EQ(WorldSerials(), MapSerials());

        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round == 0 ? "first round" : "second round");
            for (size_t i = 0; i < c.steps; ++i)
                ASSERT_TRUE(Undo());
            EXPECT_EQ(Saved(), before);
            EXPECT_EQ(WorldSerials(), MapSerials());
            EXPECT_FALSE(History()->CanUndo());

            for (size_t i = 0; i < c.steps; ++i)
                ASSERT_TRUE(Redo());
            EXPECT_EQ(Saved(), after);
            EXPECT_EQ(WorldSerials(), MapSerials());
            EXPECT_FALSE(History()->CanRedo());
        }
        // The next case starts from the map as this one left it.
    }
}

// Objects are found by serial, never by what lies at the point: undoing
// removes what was placed last, though others lie at the same point.
TEST_F(CActionExecutorTest, StackedObjectsAreUndoneByTheirSerial)
{
    std::vector<std::string> states{Saved()};
    PlacePhysical(8.5f, 2.5f); // on the walker
    states.push_back(Saved());
    PlaceDoodah(6.0f, 3.0f);
    states.push_back(Saved());
    PlaceDoodah(6.0f, 3.0f);
    states.push_back(Saved());
    PlaceRegion(2.5f, 6.5f); // on the shrine
    states.push_back(Saved());
    ASSERT_EQ(History()->GetUndoList().size(), 4u);

    for (size_t i = states.size() - 1; i-- > 0;)
    {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Saved(), states[i]) << "after undoing edit " << i + 1;
    }
    for (size_t i = 1; i < states.size(); ++i)
    {
        ASSERT_TRUE(Redo());
        EXPECT_EQ(Saved(), states[i]) << "after redoing edit " << i;
    }
    EXPECT_EQ(WorldSerials(), MapSerials());
}

// An action that finds nothing to change changes nothing and gives None, so
// nothing is kept to redo: a redo would otherwise add what never was.
TEST_F(CActionExecutorTest, AnActionThatChangesNothingGivesNone)
{
    EditorAction missingDoodah =
        MakeRemoveDoodahAction(5.0f, 2.0f, 52, 0.0f, 1.0f, "data/maps/doodahs/flower.png");
    missingDoodah.serial = 999999;
    EditorAction missingPhysical = MakeRemovePhysicalAction(7.5f, 5.5f, 0.0f, "ea");
    missingPhysical.serial = 999999;
    EditorAction missingRegion = MakeRemoveRegionAction(11.0f, 4.5f, 2.0f, "exit", "");
    missingRegion.serial = 999999;
    // A removal recorded without a serial finds nothing either, whatever
    // lies at its point.
    const EditorAction unnamed = MakeRemovePhysicalAction(7.5f, 5.5f, 0.0f, "ea");
    struct Case
    {
        const char* name;
        EditorAction action;
    };
    const Case cases[] = {
        {"nothing", MakeEmptyAction()},
        {"a doodah that is not there", missingDoodah},
        {"a physical that is not there", missingPhysical},
        {"a region that is not there", missingRegion},
        {"a removal without a serial", unnamed},
        {"an object of no type of the map", MakeAddPhysicalAction(2.0f, 2.0f, 0.0f, "zz", "")},
        {"a cell outside the grid", MakeSetTileAction(12.0f, 0.0f, "aa", "ca")},
        {"a cell that is no number", MakeSetTileAction(std::nanf(""), 1.0f, "aa", "ca")},
    };
    const std::string before = Saved();
    const std::set<std::string> world = WorldSerials();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CActionExecutor(Map()).Execute(c.action), MakeEmptyAction());
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(WorldSerials(), world);
    }

    // Undone, such an action leaves nothing to redo.
    History()->Push(missingPhysical);
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(History()->CanRedo());
}

// A removal gives the record that adds the element back as it was, under its
// serial; adding it back gives the removal of that serial.
TEST_F(CActionExecutorTest, ARemovalGivesTheWholeElementBack)
{
    const auto found = std::find_if(Map().GetObjects().begin(), Map().GetObjects().end(),
                                    [](const auto& object) { return object->mCode == "ca"; });
    ASSERT_NE(found, Map().GetObjects().end());
    const Map::CObjectDescriptor& gate = **found;
    const int serial = gate.mSerial;
    const std::string element = gate.ToXmlString();
    EditorAction remove = MakeRemovePhysicalAction(0.0f, 0.0f, 0.0f, "");
    remove.serial = serial;

    const EditorAction addBack = CActionExecutor(Map()).Execute(remove);
    EXPECT_EQ(addBack.kind, EditorActionKind::AddPhysical);
    EXPECT_EQ(addBack.serial, serial);
    EXPECT_EQ(addBack.xml, element);
    EXPECT_EQ(addBack.s1, "ca");
    EXPECT_EQ(addBack.x, 5.5f);
    EXPECT_EQ(Map().FindObject(serial), nullptr);
    EXPECT_EQ(Tree().FindObjectNode(serial), nullptr);

    const EditorAction removeAgain = CActionExecutor(Map()).Execute(addBack);
    EXPECT_EQ(removeAgain.kind, EditorActionKind::RemovePhysical);
    EXPECT_EQ(removeAgain.serial, serial);
    ASSERT_NE(Map().FindObject(serial), nullptr);
    EXPECT_EQ(Map().FindObject(serial)->ToXmlString(), element);
    const SceneNode* node = Tree().FindObjectNode(serial);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->mPhysical.Get(), nullptr);
    EXPECT_FALSE(node->mPhysical.Get()->mDead);
}
