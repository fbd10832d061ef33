/*
 * Drives the map editor with simulated keys, clicks and mouse moves and checks what it leaves in
 * the map's descriptors, the live physicals, the scene nodes and the undo history. The first tests
 * call the CEditor singleton directly; the others build an EditorWorld, queue input on it and call
 * Step so that the engine takes it. Since editor, camera, history and map manager are singletons,
 * a test sets up or clears the state it compares. Written map text serves for whole-element
 * comparisons, where a lost attribute would show.
 */
#include "editor/CEditor.h"

#include "Logic/CDoor.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CObjectDescriptor.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/CSpriteDescriptor.h"
#include "Rendering/CDisplayable.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "editor/CActionExecutor.h"
#include "editor/CActionsList.h"
#include "editor/CDoodahResource.h"
#include "editor/CPhysicalResource.h"
#include "editor/CTileResource.h"
#include "editor/EditorActionBuilders.h"
#include "input/Keys.h"
#include "support/EditorWorld.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// Google Test builds a new fixture object for every test, so no test sees a map edited by another.
// The lookups compare positions with ==, so they need coordinates that survive the way from tile
// to pixel and back exactly: at 64 pixels to a tile, 8.25 is pixel 528 and comes back as 8.25.
class CEditorWorldTest : public testing::Test
{
protected:
    // Gives the whole element as text, so that comparing before and after covers attributes and
    // children the test does not name.
    static std::string Text(const Map::CObjectDescriptor& object)
    {
        std::ostringstream out;
        object.WriteXml(out, 1);
        return out.str();
    }
    static std::string Text(const Map::CSpriteDescriptor& sprite)
    {
        std::ostringstream out;
        sprite.WriteXml(out, 1);
        return out.str();
    }
    // Swaps the first occurrence. When the text is missing, the failure is recorded and the text
    // comes back unchanged, so the caller's own comparison still runs.
    static std::string Replace(std::string text, const std::string& from, const std::string& to)
    {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from << " not in " << text;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
    // The lines of a written map, sorted: what was put back at the end of
    // its list gives the same lines.
    static std::vector<std::string> SortedLines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    static Map::CMapManager* Maps() { return Map::CMapManager::GetSingleton(); }
    // Searches the live physicals, not the map's descriptors. Dead ones are passed over, because
    // an erased physical can still be in the manager's list with mDead set. Null means that
    // nothing living stands there.
    static CPhysical* PhysicalAt(float x, float y)
    {
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (!physical->mDead && physical->mPosition == sf::Vector2f(x, y))
                return physical;
        return nullptr;
    }
    // Searches the map's own descriptors. The pointer belongs to the map and must not be followed
    // after the object has been erased or lifted.
    const Map::CObjectDescriptor* ObjectAt(float x, float y) const
    {
        for (const auto& object : world.Map()->GetObjects())
            if (object->mX == x && object->mY == y)
                return object.get();
        return nullptr;
    }
    const Map::CSpriteDescriptor* SpriteAt(float x, float y) const
    {
        for (const auto& sprite : world.Map()->GetSprites())
            if (sprite->mX == x && sprite->mY == y)
                return sprite.get();
        return nullptr;
    }

    // Must stay declared before the editor pointer, which is initialised from it: members are
    // initialised in the order of their declaration.
    EditorWorld world;
    CEditor* editor = world.editor;
};
} // namespace

TEST(CEditor, SetModeReportsOnlyAChangeOfMode)
{
    CEditor* editor = CEditor::GetSingleton();
    // The log below depends on this start: from MODIFYING_MODE the first call would be no change
    // and would print nothing.
    ASSERT_EQ(editor->mMode, PLACEMENT_MODE);

    RecordedDiagnostics diagnostics;
    editor->SetMode(MODIFYING_MODE, false);
    // Same mode with another flag: no line may be printed, which is why three calls give two
    // lines.
    editor->SetMode(MODIFYING_MODE, true);
    editor->SetMode(DOODAHS_ERASING_MODE, false);
    EXPECT_EQ(diagnostics.Text(),
              "Editor mode set to MODIFYING_MODE\nEditor mode set to DOODAHS_ERASING_MODE\n");
    EXPECT_EQ(editor->mMode, DOODAHS_ERASING_MODE);
    EXPECT_FALSE(editor->mBackToModify);
    editor->SetMode(PLACEMENT_MODE, true);
    // The flag follows the second argument of the call that changed the mode: false with the
    // erasing mode above, true here.
    EXPECT_TRUE(editor->mBackToModify);
}

TEST(CEditor, ChoosingAnItemResetsThePlacementSettings)
{
    CEditor* editor = CEditor::GetSingleton();
    for (int choice = 0; choice < 3; ++choice)
    {
        // Set again in every round, so that a reset made by an earlier choice cannot pass for one
        // made by this choice. The three rounds cover a file item, the region and no item at all.
        editor->mRotation = 45.0f;
        editor->mScale = 2.5f;
        editor->mForeground = true;
        if (choice == 0)
            editor->SelectItem("data/maps/doodahs/rock.png");
        else if (choice == 1)
            editor->SelectItem("region");
        else
            editor->SetResource(nullptr);
        EXPECT_EQ(editor->mRotation, 0.0f) << choice;
        EXPECT_EQ(editor->mScale, 1.0f) << choice;
        EXPECT_FALSE(editor->mForeground) << choice;
    }
    // The last round chose no item. Selecting one afterwards must work again, which the next lines
    // check.
    EXPECT_EQ(editor->mCurrentResource, nullptr);
    editor->SelectItem("data/maps/doodahs/rock.png");
    ASSERT_NE(editor->mCurrentResource, nullptr);
    EXPECT_EQ(editor->mCurrentResource->GetPath(), "data/maps/doodahs/rock.png");
}

TEST(CEditor, DoesNothingUntilActivated)
{
    CEditor* editor = CEditor::GetSingleton();
    const System::Event::KeyEvent z{Key::Z, false, false, false};
    editor->KeyPressed(z);
    EXPECT_FALSE(editor->mForeground);
    EXPECT_FALSE(CGame::GetSingleton()->mFrozen);

    // Set to half first, so that the 1.0 expected below can only come from Activate.
    CCamera::GetSingleton()->mViewport.right = 0.5f;
    editor->Activate();
    EXPECT_TRUE(editor->IsActive());
    EXPECT_TRUE(CGame::GetSingleton()->mFrozen);
    EXPECT_EQ(CCamera::GetSingleton()->mViewport.right, 1.0f);
    // The very event that was ignored before now has its effect; activation is the one difference
    // between the two calls.
    editor->KeyPressed(z);
    EXPECT_TRUE(editor->mForeground);
    // It works in every run state, the frozen one above all.
    for (int state : {CGame::RunPaused, CGame::RunConsoleOpen, CGame::RunFrozen, CGame::RunPauseMenu})
        EXPECT_TRUE(editor->RunsInState(state));
}

TEST_F(CEditorWorldTest, ItemsAreFoundByTheirFolderAndMadeOnce)
{
    struct Case
    {
        const char* path;
        const std::type_info* kind; // null: not an item
    };
    // Both folders of tiles give a tile resource, and items count as physicals. The entry
    // "regions" shows that "region" is matched as a whole word and not as a prefix.
    const Case cases[] = {
        {"data/maps/themes/test/dirt.png", &typeid(CTileResource)},
        {"data/maps/generated_tiles/t-0.png", &typeid(CTileResource)},
        {"data/maps/doodahs/bush.png", &typeid(CDoodahResource)},
        {"data/physicals/walls/wall.xml", &typeid(CPhysicalResource)},
        {"data/items/potion.xml", &typeid(CPhysicalResource)},
        {"region", &typeid(CRegionResource)},
        {"data/sounds/click.wav", nullptr},
        {"regions", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Gives the editor a known resource first: a path that is no item must leave this one
        // selected.
        editor->SelectItem("data/maps/doodahs/rock.png");
        IEditorResource* before = editor->mCurrentResource;
        RecordedDiagnostics diagnostics;
        editor->SelectItem(c.path);
        const std::string err = diagnostics.Text();
        if (!c.kind)
        {
            EXPECT_NE(err.find(std::string("ERROR: couldn't select item: ") + c.path + "\n"),
                      std::string::npos);
            EXPECT_EQ(editor->mCurrentResource, before);
            continue;
        }
        IEditorResource* resource = editor->mCurrentResource;
        ASSERT_NE(resource, nullptr);
        // The dereferenced pointer makes typeid report the object's real class and not the
        // interface it is held by.
        EXPECT_EQ(typeid(*resource), *c.kind);
        EXPECT_EQ(resource->GetPath(), c.path);
        // The region previews as its square, everything else on the cursor.
        EXPECT_EQ(editor->GetCursor()->GetVisible(), *c.kind != typeid(CRegionResource));
        // Going to another item and back must give the same object, so a resource is kept for its
        // path and not made again.
        editor->SelectItem("data/maps/doodahs/rock.png");
        editor->SelectItem(c.path);
        EXPECT_EQ(editor->mCurrentResource, resource);
    }
}

TEST_F(CEditorWorldTest, TheCursorShowsOnlyInPlacementUntilAnItemIsChosenAgain)
{
    editor->SelectItem("data/maps/doodahs/bush.png");
    EXPECT_TRUE(editor->GetCursor()->GetVisible());
    editor->SetMode(PHYSICALS_ERASING_MODE, false);
    EXPECT_FALSE(editor->GetCursor()->GetVisible());
    // Choosing an item shows it whatever the mode; the next mode hides it.
    editor->SelectItem("data/maps/doodahs/rock.png");
    EXPECT_TRUE(editor->GetCursor()->GetVisible());
    editor->SetMode(DOODAHS_ERASING_MODE, false);
    EXPECT_FALSE(editor->GetCursor()->GetVisible());
    editor->SetMode(PLACEMENT_MODE, false);
    EXPECT_TRUE(editor->GetCursor()->GetVisible());
    editor->SelectItem("region");
    EXPECT_FALSE(editor->GetCursor()->GetVisible());
    // Placement mode alone does not bring the cursor up: with the region selected it stays hidden,
    // since the region has its own preview.
    editor->SetMode(PLACEMENT_MODE, false);
    EXPECT_FALSE(editor->GetCursor()->GetVisible());
    // Without an item there is nothing to preview.
    editor->SelectItem("data/maps/doodahs/rock.png");
    editor->SetResource(nullptr);
    EXPECT_FALSE(editor->GetCursor()->GetVisible());
}

// Arrow keys turn and scale while they are held, at 90 degrees and 0.5 per
// second, the scale kept within 0.1 and 10; the release stops them.
TEST_F(CEditorWorldTest, HeldArrowsTurnAndScaleWithinLimits)
{
    struct Case
    {
        int key;
        int steps; // of 0.025 s
        float rotation;
        float scale;
    };
    // At 0.025 s a step, 80 steps are 2 s: 2 * 90 = 180 degrees. 200 steps are 5 s, or 450
    // degrees, which wraps to 90, while -180 is kept as it is. For the scale, 80 steps down give 1
    // - 2 * 0.5 = 0, held at 0.1, and 800 steps up give 1 + 20 * 0.5 = 11, held at 10.
    const Case cases[] = {
        {Key::Left, 80, 180.0f, 1.0f}, {Key::Right, 80, -180.0f, 1.0f}, {Key::Left, 200, 90.0f, 1.0f},
        {Key::Up, 40, 0.0f, 1.5f},     {Key::Down, 80, 0.0f, 0.1f},     {Key::Up, 800, 0.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.steps);
        editor->mRotation = 0.0f;
        editor->mScale = 1.0f;
        // The press is handed out after the step's frame listeners, the
        // release after them too: the key counts for c.steps steps.
        world.Key(c.key, true);
        world.Step();
        // The step above hands out the press too late for it to count. With 80 steps, the loop
        // gives 79 and the step that takes the release gives the last one.
        for (int i = 1; i < c.steps; ++i)
            world.Step();
        world.Key(c.key, false);
        world.Step();
        EXPECT_NEAR(editor->mRotation, c.rotation, 0.01f);
        EXPECT_NEAR(editor->mScale, c.scale, 0.001f);
        // One more step with no key held must change nothing, or the release was not taken.
        world.Step();
        EXPECT_NEAR(editor->mRotation, c.rotation, 0.01f);
        EXPECT_NEAR(editor->mScale, c.scale, 0.001f);
    }
}

TEST_F(CEditorWorldTest, KeysToggleInvisibleWallsModifyingAndTheLayer)
{
    CPhysical* invisible = PhysicalAt(11.5f, 3.5f);
    ASSERT_NE(invisible, nullptr);
    // An invisible wall has no displayable until it is first shown. Hiding it again keeps the
    // displayable and makes it invisible, so the later check can follow the pointer.
    EXPECT_EQ(invisible->mDisplayable, nullptr);

    world.TapKey(Key::I);
    EXPECT_TRUE(editor->mShowInvisibleWalls);
    ASSERT_NE(invisible->mDisplayable, nullptr);
    EXPECT_TRUE(invisible->mDisplayable->GetVisible());
    world.TapKey(Key::I);
    EXPECT_FALSE(editor->mShowInvisibleWalls);
    EXPECT_FALSE(invisible->mDisplayable->GetVisible());

    world.TapKey(Key::Z);
    EXPECT_TRUE(editor->mForeground);
    world.TapKey(Key::Z);
    EXPECT_FALSE(editor->mForeground);

    RecordedDiagnostics diagnostics;
    world.TapKey(Key::M);
    // The second M finds the editor already in modifying mode: it does not switch back and prints
    // no second line.
    world.TapKey(Key::M);
    EXPECT_EQ(diagnostics.Text(), "Editor mode set to MODIFYING_MODE\n");
    EXPECT_EQ(editor->mMode, MODIFYING_MODE);
    EXPECT_FALSE(editor->mBackToModify);
}

// Letters typed into the open console are a command line, not editor keys.
TEST_F(CEditorWorldTest, TheEditorTakesNoKeysWhileTheConsoleIsOpen)
{
    CConsole* console = CConsole::GetSingleton();
    world.TapKey(Key::F11);
    ASSERT_TRUE(console->IsShown());
    for (int key : {Key::M, Key::I, Key::Z})
        world.TapKey(key);
    // A tap would not show whether held keys work, because turning takes time. Left is therefore
    // held across several steps, and the rotation must still be 0.
    world.Key(Key::Left, true);
    world.Step();
    world.Step();
    world.Key(Key::Left, false);
    world.Step();
    EXPECT_EQ(editor->mMode, PLACEMENT_MODE);
    EXPECT_FALSE(editor->mShowInvisibleWalls);
    EXPECT_FALSE(editor->mForeground);
    EXPECT_EQ(editor->mRotation, 0.0f);

    world.TapKey(Key::F11);
    ASSERT_FALSE(console->IsShown());
    // The same key works once the console is closed, so it was the open console that held it back.
    world.TapKey(Key::Z);
    EXPECT_TRUE(editor->mForeground);
}

// Ctrl+Z and the like are the frame's menu shortcuts: the editor's keys
// ignore them, but a release always ends a turn or a scaling.
TEST_F(CEditorWorldTest, KeysWithControlOrAltAreLeftToTheMenus)
{
    world.TapKey(Key::Z, true, false);
    world.TapKey(Key::I, false, true);
    world.TapKey(Key::M, true, false);
    world.Key(Key::Left, true, true, false);
    world.Step();
    world.Step();
    EXPECT_FALSE(editor->mForeground);
    EXPECT_FALSE(editor->mShowInvisibleWalls);
    EXPECT_EQ(editor->mMode, PLACEMENT_MODE);
    EXPECT_EQ(editor->mRotation, 0.0f);

    // A plain press starts the scaling; the release then comes with a modifier down and must still
    // end it.
    world.Key(Key::Up, true);
    world.Step();
    world.Key(Key::Up, false, true, false);
    world.Step();
    const float scale = editor->mScale;
    // The frame listeners run before the release is handed out, so one step of scaling counts: 1 +
    // 0.5 * 0.025 = 1.0125.
    EXPECT_GT(scale, 1.0f);
    world.Step();
    EXPECT_EQ(editor->mScale, scale);
}

// The frame stores the position of the click it has seen; the engine's
// handling of that click places there, once.
TEST_F(CEditorWorldTest, AStoredClickIsUsedByOnePlacement)
{
    editor->SelectItem("data/maps/doodahs/bush.png");
    const size_t sprites = world.Map()->GetSprites().size();
    world.MoveToTile(2.0f, 3.0f);
    // Keeps tile (2, 3) as the place of the next placement, while the click that follows is made
    // elsewhere.
    editor->StoreClickPosition();
    EXPECT_TRUE(editor->HasPendingPress());
    // This click places at the stored (2, 3) and uses the stored position up, so nothing appears
    // at (6, 4). The next click finds nothing stored and places where it is made.
    world.ClickTile(6.0f, 4.0f);
    EXPECT_FALSE(editor->HasPendingPress());
    world.ClickTile(7.0f, 5.0f);
    ASSERT_EQ(world.Map()->GetSprites().size(), sprites + 2);
    EXPECT_NE(SpriteAt(2.0f, 3.0f), nullptr);
    EXPECT_EQ(SpriteAt(6.0f, 4.0f), nullptr);
    EXPECT_NE(SpriteAt(7.0f, 5.0f), nullptr);
}

TEST_F(CEditorWorldTest, ClicksOutsideTheWindowAndReleasesPlaceNothing)
{
    editor->SelectItem("data/maps/doodahs/bush.png");
    const size_t sprites = world.Map()->GetSprites().size();
    // One pixel past each of the four edges: -1 on the left and top, width or height plus 1 on the
    // right and bottom.
    for (const sf::Vector2i& pixel :
         {sf::Vector2i(-1, 10), sf::Vector2i(10, -1), sf::Vector2i(EditorWorld::kWidth + 1, 10),
          sf::Vector2i(10, EditorWorld::kHeight + 1)})
    {
        world.MoveTo(pixel.x, pixel.y);
        world.Button(0, true, pixel.x, pixel.y);
        world.Step();
        // A press outside does not even count as held, so no release has to follow before the next
        // round.
        EXPECT_FALSE(editor->mLeftHeld);
    }
    // A doodah is placed on the press only: holding and dragging adds none.
    const sf::Vector2i at = world.PixelOf(3.0f, 3.0f);
    world.MoveTo(at.x, at.y);
    world.Button(0, true, at.x, at.y);
    world.Step();
    EXPECT_TRUE(editor->mLeftHeld);
    // Five moves of 20 pixels drag the mouse 100 pixels, more than one 64-pixel tile, so a tool
    // that places while dragging would have reached another tile.
    for (int i = 1; i <= 5; ++i)
        world.MoveTo(at.x + 20 * i, at.y);
    world.Button(0, false, at.x + 100, at.y);
    world.Step();
    EXPECT_FALSE(editor->mLeftHeld);
    EXPECT_EQ(world.Map()->GetSprites().size(), sprites + 1);
    EXPECT_NE(SpriteAt(3.0f, 3.0f), nullptr);
}

TEST_F(CEditorWorldTest, TheHighlightFollowsTheMouseAndGivesColoursBack)
{
    CPhysical* crate = PhysicalAt(7.5f, 5.5f);
    ASSERT_NE(crate, nullptr);
    // A copy, taken before the highlight overwrites the colour; it is what the crate must get
    // back.
    const std::array<float, 4> own = crate->mColor;
    editor->SetMode(PHYSICALS_ERASING_MODE, false);
    world.MoveToTile(7.5f, 5.5f);
    world.Step();
    EXPECT_EQ(editor->GetSelectedObject(), crate->mSceneNode.get());
    EXPECT_EQ(crate->mColor, (std::array<float, 4>{1.0f, 0.5f, 0.5f, 0.7f}));

    // A region is outlined instead.
    auto* shrine = dynamic_cast<CDynamicRegion*>(PhysicalAt(2.5f, 6.5f));
    ASSERT_NE(shrine, nullptr);
    world.MoveToTile(2.5f, 6.5f);
    world.Step();
    // Selecting the region has to restore the crate's colour in the same step, or the crate would
    // stay tinted after the mouse left it.
    EXPECT_EQ(crate->mColor, own);
    EXPECT_EQ(editor->GetSelectedObject(), shrine->mSceneNode.get());
    EXPECT_TRUE(shrine->mHighlighted);

    // Doodahs are picked in their own mode.
    editor->SetMode(DOODAHS_ERASING_MODE, false);
    world.MoveToTile(5.0f, 2.0f);
    world.Step();
    EXPECT_FALSE(shrine->mHighlighted);
    SceneNode* flower = editor->GetSelectedObject();
    ASSERT_NE(flower, nullptr);
    ASSERT_NE(flower->mDisplayable, nullptr);
    EXPECT_EQ(flower->mSpriteSerial, SpriteAt(5.0f, 2.0f)->mSerial);
    // The highlight halves this component. The tolerance leaves room for a colour kept in bytes,
    // where a half is 127 / 255, about 0.498.
    EXPECT_NEAR(flower->mDisplayable->GetColor()[1], 0.5f, 0.01f);

    // Placement clears the selection.
    editor->SetMode(PLACEMENT_MODE, false);
    // Checked without a Step in between: the mode change itself drops the selection and gives the
    // colour back.
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
    EXPECT_NEAR(flower->mDisplayable->GetColor()[1], 1.0f, 0.01f);
}

TEST_F(CEditorWorldTest, ErasingModesEraseWhatIsUnderTheMouse)
{
    const Map::CMap* original = world.Map();
    // The counts are taken before any edit, and the later checks are relative to them, so the test
    // does not depend on how many things the sample map holds.
    const size_t sprites = original->GetSprites().size();
    const size_t objects = original->GetObjects().size();
    const size_t regions = original->GetRegions().size();

    editor->SetMode(DOODAHS_ERASING_MODE, false);
    world.ClickTile(5.0f, 2.0f);
    EXPECT_EQ(world.Map()->GetSprites().size(), sprites - 1);
    EXPECT_EQ(SpriteAt(5.0f, 2.0f), nullptr);
    EXPECT_EQ(world.Written().find("flower.png"), std::string::npos);
    // Nothing is under the mouse any more.
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
    // The scene node must go together with the descriptor, or the erased sprite could still be
    // drawn and picked.
    EXPECT_EQ(Maps()->GetQuadTree()->FindSpriteAt(sf::Vector2f(5.0f, 2.0f)), nullptr);

    editor->SetMode(PHYSICALS_ERASING_MODE, false);
    world.ClickTile(7.5f, 5.5f);
    world.Step();
    EXPECT_EQ(world.Map()->GetObjects().size(), objects - 1);
    EXPECT_EQ(ObjectAt(7.5f, 5.5f), nullptr);
    EXPECT_EQ(PhysicalAt(7.5f, 5.5f), nullptr);
    // This holds because the crate is the sample's one object with this code; a second one in the
    // map would make the search succeed.
    EXPECT_EQ(world.Written().find("<obj code=\"ea\""), std::string::npos);

    // Regions are the frame's to erase.
    editor->SetMode(REGIONS_ERASING_MODE, false);
    // The click must leave both the region's descriptor and the live region alone. The sprite
    // count is checked again as well, to show that the click fell through to nothing else.
    world.ClickTile(2.5f, 6.5f);
    EXPECT_EQ(world.Map()->GetRegions().size(), regions);
    EXPECT_NE(PhysicalAt(2.5f, 6.5f), nullptr);
    EXPECT_EQ(world.Map()->GetSprites().size(), sprites - 1);
}

// A press the frame never saw (no share of it waits) acts where it was made,
// though the mouse moved on before the engine's step took it: it places
// there, or erases what lies there and leaves what lies under the mouse.
TEST_F(CEditorWorldTest, APressNoFrameSawActsWhereItWasMade)
{
    struct Case
    {
        const char* what;
        int mode;
        // The palette item placed; none for an erasure.
        const char* item;
        bool doodah;
        sf::Vector2f pressed;
        sf::Vector2f movedTo;
    };
    const Case cases[] = {
        {"a doodah placed", PLACEMENT_MODE, "data/maps/doodahs/bush.png", true, {6.0f, 4.0f}, {2.0f, 6.0f}},
        {"a physical placed",
         PLACEMENT_MODE,
         "data/physicals/obstacles/crate.xml",
         false,
         {6.5f, 3.5f},
         {10.5f, 6.5f}},
        {"a doodah erased", DOODAHS_ERASING_MODE, nullptr, true, {5.0f, 2.0f}, {8.25f, 6.5f}},
        {"a physical erased", PHYSICALS_ERASING_MODE, nullptr, false, {7.5f, 5.5f}, {9.5f, 5.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.item)
            editor->SelectItem(c.item);
        editor->SetMode(c.mode, false);
        // Turns either kind of descriptor into a plain pointer, so that the same checks for
        // presence serve doodahs and physicals.
        const auto at = [&](const sf::Vector2f& point)
        {
            return c.doodah ? static_cast<const void*>(SpriteAt(point.x, point.y))
                            : static_cast<const void*>(ObjectAt(point.x, point.y));
        };
        // Remembered before the press, since the place under the mouse may be empty or taken, and
        // either state has to last.
        const bool underMouse = at(c.movedTo) != nullptr;
        // Makes sure the case can show something: a placement needs an empty spot and an erasure
        // needs something to erase.
        ASSERT_EQ(at(c.pressed) != nullptr, !c.item);
        // A stored click position would decide where the press acts and hide what is tested here.
        ASSERT_FALSE(editor->HasPendingPress());

        const sf::Vector2i pressed = world.PixelOf(c.pressed.x, c.pressed.y);
        const sf::Vector2i movedTo = world.PixelOf(c.movedTo.x, c.movedTo.y);
        // Press and move are both queued before the one Step, so by the time the engine handles
        // the press the mouse is already at the second point.
        world.Button(0, true, pressed.x, pressed.y);
        world.MoveTo(movedTo.x, movedTo.y);
        world.Step();
        world.Button(0, false, movedTo.x, movedTo.y);
        world.Step();

        EXPECT_EQ(at(c.pressed) != nullptr, c.item != nullptr);
        EXPECT_EQ(at(c.movedTo) != nullptr, underMouse) << "what lies under the mouse stays as it was";
        if (!c.doodah)
        {
            // For physicals the descriptor is half of the result: the live object has to appear or
            // vanish with it.
            EXPECT_EQ(PhysicalAt(c.pressed.x, c.pressed.y) != nullptr, c.item != nullptr);
            EXPECT_EQ(PhysicalAt(c.movedTo.x, c.movedTo.y) != nullptr, underMouse);
        }
    }
}

TEST_F(CEditorWorldTest, InvisibleWallsAreModifiedOnlyWhileShown)
{
    // One standing alone, away from the sample's exit region. Picking the
    // invisible wall shows the invisible walls.
    editor->SelectItem("data/physicals/invisible-wall.xml");
    EXPECT_TRUE(editor->mShowInvisibleWalls);
    world.ClickTile(10.5f, 6.5f);
    CPhysical* invisible = PhysicalAt(10.5f, 6.5f);
    ASSERT_NE(invisible, nullptr);

    editor->SetMode(MODIFYING_MODE, false);
    world.MoveToTile(10.5f, 6.5f);
    world.Step();
    EXPECT_EQ(editor->GetSelectedObject(), invisible->mSceneNode.get());
    // Hidden by I, it is not taken; shown again, it is.
    for (const bool shown : {false, true})
    {
        // The walls are shown when the loop starts, so the first tap hides them and the second
        // shows them. The order of the loop's values depends on that.
        world.TapKey(Key::I);
        world.Step();
        EXPECT_EQ(editor->mShowInvisibleWalls, shown);
        EXPECT_EQ(editor->GetSelectedObject(), shown ? invisible->mSceneNode.get() : nullptr);
    }

    // A physical wins over a sprite under it; with none, the sprite is taken.
    world.MoveToTile(9.5f, 1.5f);
    world.Step();
    ASSERT_NE(editor->GetSelectedObject(), nullptr);
    // The torch is a sprite with no physical over it, so modifying mode falls back to the sprite,
    // known here by its serial.
    EXPECT_EQ(editor->GetSelectedObject()->mSpriteSerial, SpriteAt(9.5f, 1.5f)->mSerial);
}

// Lifting an object in modifying mode and putting it down elsewhere moves it
// with everything it was placed with; only where it stands (and, for
// physicals, how it is turned) changes.
TEST_F(CEditorWorldTest, ALiftedObjectComesDownWithItsWholeDescriptor)
{
    struct Case
    {
        const char* name;
        sf::Vector2f from;
        sf::Vector2f to;
        // This and the next three fields are what the placement settings must read while the
        // object is in hand.
        const char* item;
        float rotation;
        float scale;
        bool foreground;
        // The position as the written element holds it. Swapping it for the new one in the text
        // from before the move gives the expected text; whole numbers are written without a
        // fraction, as in x="2".
        const char* oldPlace;
        const char* newPlace;
    };
    const Case cases[] = {
        {"door with a condition",
         {5.5f, 1.5f},
         {6.5f, 4.5f},
         "data/physicals/doors/gate.xml",
         0.0f,
         1.0f,
         false,
         "x=\"5.5\" y=\"1.5\"",
         "x=\"6.5\" y=\"4.5\""},
        {"lair with a monster count",
         {3.5f, 2.5f},
         {1.5f, 3.5f},
         "data/physicals/lairs/nest.xml",
         0.0f,
         1.0f,
         false,
         "x=\"3.5\" y=\"2.5\"",
         "x=\"1.5\" y=\"3.5\""},
        {"turned monster",
         {8.5f, 2.5f},
         {9.5f, 3.5f},
         "data/physicals/monsters/walker.xml",
         180.0f,
         1.0f,
         false,
         "x=\"8.5\" y=\"2.5\"",
         "x=\"9.5\" y=\"3.5\""},
        {"animated foreground sprite",
         {9.5f, 1.5f},
         {2.0f, 3.0f},
         "data/physicals/sample/torch.png",
         0.0f,
         1.0f,
         true,
         "x=\"9.5\" y=\"1.5\"",
         "x=\"2\" y=\"3\""},
        {"scaled and turned background sprite",
         {8.25f, 6.5f},
         {6.0f, 6.0f},
         "data/maps/doodahs/rock.png",
         45.0f,
         0.75f,
         false,
         "x=\"8.25\" y=\"6.5\"",
         "x=\"6\" y=\"6\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Map::CObjectDescriptor* object = ObjectAt(c.from.x, c.from.y);
        // Looked up only when no object stands there, the same precedence the editor gives
        // physicals over sprites.
        const Map::CSpriteDescriptor* sprite = object ? nullptr : SpriteAt(c.from.x, c.from.y);
        ASSERT_TRUE(object || sprite);
        // Saved as text now, because the lift takes the descriptor out of the map.
        const std::string before = object ? Text(*object) : Text(*sprite);

        // Passing false means that mBackToModify, found true after the click, was set by the lift.
        editor->SetMode(MODIFYING_MODE, false);
        world.ClickTile(c.from.x, c.from.y);
        // Lifting is a switch to placement with the object's own item, turn, scale and layer
        // loaded, so the next click can put it down as an ordinary placement.
        EXPECT_EQ(editor->mMode, PLACEMENT_MODE);
        EXPECT_TRUE(editor->mBackToModify);
        ASSERT_NE(editor->mCurrentResource, nullptr);
        EXPECT_EQ(editor->mCurrentResource->GetPath(), c.item);
        EXPECT_EQ(editor->mRotation, c.rotation);
        EXPECT_EQ(editor->mScale, c.scale);
        EXPECT_EQ(editor->mForeground, c.foreground);
        EXPECT_EQ(world.Written().find(before), std::string::npos);

        world.ClickTile(c.to.x, c.to.y);
        // The put-down returns to modifying mode because the lift had set mBackToModify.
        EXPECT_EQ(editor->mMode, MODIFYING_MODE);
        // The lift has removed the descriptor this pointer named, so it is compared with null and
        // not followed.
        if (object)
        {
            const Map::CObjectDescriptor* moved = ObjectAt(c.to.x, c.to.y);
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(Text(*moved), Replace(before, c.oldPlace, c.newPlace));
        }
        else
        {
            const Map::CSpriteDescriptor* moved = SpriteAt(c.to.x, c.to.y);
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(Text(*moved), Replace(before, c.oldPlace, c.newPlace));
            // The scene node at the new place must carry the new descriptor's serial; with another
            // one, a later pick or erasure there would not find its sprite.
            EXPECT_EQ(Maps()->GetQuadTree()->FindSpriteAt(c.to)->mSpriteSerial, moved->mSerial);
        }
    }
    // The parameters are applied to what was spawned again.
    auto* lair = dynamic_cast<CLair*>(PhysicalAt(1.5f, 3.5f));
    ASSERT_NE(lair, nullptr);
    // The count comes from the placed object's parameters, so a lair spawned from its item file
    // alone would fail here.
    EXPECT_EQ(lair->mMonsterCount, 3);
    auto* door = dynamic_cast<CDoor*>(PhysicalAt(6.5f, 4.5f));
    ASSERT_NE(door, nullptr);
    EXPECT_NE(door->mCondition.Get(), nullptr);
}

// A move given up (the M key, or the host's put-back before a command on the
// map) puts the lifted object back where it stood, as it was: the map is as
// before, and the history is untouched, its redo list too. The lift's record
// never reached the history; it comes with a put-down only.
TEST_F(CEditorWorldTest, AMoveGivenUpLeavesTheMapAndTheHistoryAsTheyWere)
{
    // Both ways out run on the same world one after the other, so the second round also shows that
    // a door put back can be lifted again.
    const std::function<void()> abandon[] = {
        [&] { world.TapKey(Key::M); },
        [&] { EXPECT_TRUE(editor->CancelLift()); },
    };
    CActionsList* history = CActionsList::GetSingleton();
    for (const auto& abandonLift : abandon)
    {
        // Something to redo.
        history->Clear();
        // Pushed and undone, this leaves one entry to redo. A push after an undo ends the redo
        // chain, so finding the entry at the end proves that neither lift nor put-back recorded
        // anything.
        history->Push(MakeSetTileAction(0.5f, 0.5f, "aa", "aa"));
        ASSERT_TRUE(history->Undo(CActionExecutor(*world.Map())));
        // Taken after the undo, so that the comparison covers the lift and the put-back and
        // nothing else.
        const std::vector<std::string> before = SortedLines(world.Written());
        const size_t objects = world.Map()->GetObjects().size();
        editor->SetMode(MODIFYING_MODE, false);
        world.MoveToTile(5.5f, 1.5f);
        world.Step();
        ASSERT_NE(editor->GetSelectedObject(), nullptr);
        world.ClickTile(5.5f, 1.5f);
        ASSERT_TRUE(editor->HasLifted());
        ASSERT_EQ(world.Map()->GetObjects().size(), objects - 1);
        EXPECT_FALSE(history->CanUndo()) << "the lift waits for its put-down";

        abandonLift();
        EXPECT_FALSE(editor->HasLifted());
        // Giving up returns to modifying mode by either way, ready for another lift.
        EXPECT_EQ(editor->mMode, MODIFYING_MODE);
        EXPECT_EQ(world.Map()->GetObjects().size(), objects);
        // Put back at the end of its list, the same element.
        EXPECT_EQ(SortedLines(world.Written()), before);
        EXPECT_FALSE(history->CanUndo());
        EXPECT_EQ(history->GetRedoList().size(), 1u);
    }
    // Choosing another item is the host's to handle: the object stays in hand.
    editor->SetMode(MODIFYING_MODE, false);
    world.MoveToTile(5.5f, 1.5f);
    world.Step();
    ASSERT_NE(editor->GetSelectedObject(), nullptr);
    world.ClickTile(5.5f, 1.5f);
    ASSERT_TRUE(editor->HasLifted());
    // Neither another item nor another mode lets go of the object, though both change what the
    // editor would place or erase.
    editor->SelectItem("data/physicals/doors/gate.xml");
    editor->SetMode(PHYSICALS_ERASING_MODE, false);
    EXPECT_TRUE(editor->HasLifted());
    // True shows that there was still something to put back, after both the item and the mode had
    // changed.
    EXPECT_TRUE(editor->CancelLift());
}

// Another map is another history: nothing recorded on the old one is undone
// or redone on it.
TEST_F(CEditorWorldTest, OpeningAnotherMapForgetsTheOldMapsEdits)
{
    editor->SelectItem("data/maps/themes/test/dirt.png");
    world.ClickTile(1.5f, 1.5f);
    world.ClickTile(2.5f, 1.5f);
    CActionsList* history = CActionsList::GetSingleton();
    ASSERT_EQ(history->GetUndoList().size(), 2u);
    // Undoing one of the two edits leaves one entry in each list, so the load has something to
    // clear in both.
    ASSERT_TRUE(history->Undo(CActionExecutor(*world.Map())));
    ASSERT_EQ(history->GetRedoList().size(), 1u);
    editor->SetMode(DOODAHS_ERASING_MODE, false);
    world.MoveToTile(5.0f, 2.0f);
    world.Step();
    ASSERT_NE(editor->GetSelectedObject(), nullptr);
    // A selection and a stored click are set up as well; both refer to the old map and must not
    // carry over to the new one.
    editor->StoreClickPosition();

    {
        // The frame opens it, having asked about the edits.
        const CEditor::CHostReplacesMap opening;
        // The named guard lasts until the closing brace and so covers the whole load; an unnamed
        // one would be gone before LoadMap was called.
        ASSERT_TRUE(Maps()->LoadMap("data/maps/test2.xml", true, ""));
    }
    EXPECT_TRUE(history->GetUndoList().empty());
    EXPECT_TRUE(history->GetRedoList().empty());
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
    EXPECT_FALSE(editor->HasPendingPress());

    // A new blank map goes the same way.
    history->Push(MakeSetTileAction(1.0f, 1.0f, "aa", "ba"));
    TempFolder folder;
    const std::string blank = folder / "blank.xml";
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(4, 3, blank));
    // Here no CHostReplacesMap is in scope, and the history has to be emptied all the same.
    ASSERT_TRUE(Maps()->LoadMap(blank, true, ""));
    EXPECT_TRUE(history->GetUndoList().empty());
}

TEST(CEditorDrag, TheRightButtonDragsTheViewWithTheMouse)
{
    // Declared before the world, so it is destroyed after it and the map file outlasts the world
    // that loaded it.
    TempFolder folder;
    const std::string big = folder / "big.xml";
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(40, 30, big));
    EditorWorld world(big);
    CCamera* camera = CCamera::GetSingleton();
    const sf::Vector2f start = camera->GetPositionInTiles();

    world.MoveTo(400, 300);
    world.Button(1, true, 400, 300);
    world.Step();
    EXPECT_TRUE(world.editor->mRightDrag);
    // The map point taken hold of. The drag is right when this point is still under the mouse
    // afterwards, wherever the view has gone.
    const sf::Vector2f grabbed = world.editor->GetMouseMapPosition();
    // The mouse goes 64 pixels left and 32 up. The view moves the opposite way, by 64 / 64 = 1
    // tile right and 32 / 64 = 0.5 down.
    world.MoveTo(336, 268);
    world.Step();
    world.Step();
    EXPECT_EQ(camera->mMode, CCamera::ModePoint);
    // With no glide the camera is at its target at once; otherwise the position checked below
    // would lag behind the mouse.
    EXPECT_EQ(camera->mGlideTime, 0.0f);
    EXPECT_EQ(camera->mTargetPoint, start + sf::Vector2f(1.0f, 0.5f));
    EXPECT_EQ(camera->GetPositionInTiles(), start + sf::Vector2f(1.0f, 0.5f));
    // The map point under the mouse stays under it.
    EXPECT_EQ(world.editor->GetMouseMapPosition(), grabbed);

    world.Button(1, false, 336, 268);
    world.Step();
    EXPECT_FALSE(world.editor->mRightDrag);
    // Once the button is up, a further mouse move must leave the target where the drag put it.
    world.MoveTo(100, 100);
    world.Step();
    EXPECT_EQ(camera->mTargetPoint, start + sf::Vector2f(1.0f, 0.5f));
}

// A game started in the canvas has it: the editor shows no preview, and the
// game's clicks and keys edit nothing, until the logic is back in "editor".
TEST_F(CEditorWorldTest, OutsideTheEditorStateTheEditorEditsNothing)
{
    editor->SelectItem("data/maps/doodahs/bush.png");
    world.MoveToTile(3.0f, 3.0f);
    world.Step();
    // The preview has to be visible first, or finding it hidden in the other states would prove
    // nothing.
    ASSERT_TRUE(editor->GetCursor()->GetVisible());
    const size_t sprites = world.Map()->GetSprites().size();

    for (const wchar_t* state : {L"playing", L"pause-menu", L"main-menu"})
    {
        SCOPED_TRACE(WStringToUtf8(state));
        CLogic::GetSingleton()->SetState(state, L"set-logic-state");
        world.Step();
        EXPECT_FALSE(editor->IsEditing());
        EXPECT_FALSE(editor->GetCursor()->GetVisible());
        // Both ways to a placement are tried, the stored position and the click itself; the first
        // must not stay waiting for the return to the editor.
        editor->StoreClickPosition();
        world.ClickTile(4.0f, 2.0f);
        EXPECT_FALSE(editor->HasPendingPress());
        world.TapKey(Key::Z);
        world.Key(Key::Left, true);
        world.Step();
        EXPECT_FALSE(editor->mForeground);
        EXPECT_EQ(editor->mRotation, 0.0f);
        // Released before the next state is set, so a held key cannot run on into the next round.
        world.Key(Key::Left, false);
        EXPECT_EQ(world.Map()->GetSprites().size(), sprites);
    }

    // The world the editor left stands: only the editor's own return, which
    // clears it, brings the editor back.
    EXPECT_FALSE(CLogic::GetSingleton()->SetState(L"editor", L"set-logic-state"));
    EXPECT_FALSE(editor->IsEditing());
    // This clears the world, so a map has to be loaded before there is anything to edit.
    CLogic::GetSingleton()->EnterEditor();
    ASSERT_TRUE(Maps()->LoadMap("data/maps/test.xml", true, ""));
    world.MoveToTile(3.0f, 3.0f);
    world.Step();
    EXPECT_TRUE(editor->IsEditing());
    EXPECT_TRUE(editor->GetCursor()->GetVisible());
    world.ClickTile(4.0f, 2.0f);
    // The reloaded sample has its first sprite count, and the click adds one. The bush is not
    // selected again, so the chosen item outlasts the time spent outside the editor.
    EXPECT_EQ(world.Map()->GetSprites().size(), sprites + 1);
}
