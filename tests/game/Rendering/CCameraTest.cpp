/*
 * Drives the camera singleton without a window and checks the view it computes, first for
 * placement and then for zoom. Targets are given in tiles and view centres in pixels, 64 to a
 * tile, so most expected values are a tile position times 64, clamped so that the view stays
 * inside the map. The fixture fixes the video size and zoom, a test picks a mode and target, and
 * nothing moves until Update runs. The zoom tests go another way: they put a camera.xml in place
 * before the singleton is first asked for, then read the zoom or the printed refusal.
 */
#include "Rendering/CCamera.h"
#include "CGameOptions.h"
#include "Rendering/IPlayerPositions.h"
#include "Rendering/IWorldBounds.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace
{
// The size is in tiles. Clearing loaded makes GetWorldBounds return false, which tells the camera
// that there is no map, even though the rectangle has been filled in.
struct MapBounds : IWorldBounds
{
    MapBounds(float width, float height) : rect(0.0f, 0.0f, width, height) {}
    bool GetWorldBounds(sf::FloatRect& tiles) const override
    {
        tiles = rect;
        return loaded;
    }
    sf::FloatRect rect;
    bool loaded = true;
};

struct Players : IPlayerPositions
{
    std::vector<sf::Vector2f> GetPlayerPositions() const override { return positions; }
    std::vector<sf::Vector2f> positions;
};

struct Mover : ICameraTarget
{
    sf::Vector2f GetCameraTargetPosition() const override { return position; }
    sf::Vector2f position;
};

// An 800 x 600 video mode at zoom 1, no window: the camera's own view.
class CCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The video size comes before the zoom because the view measures video size divided by
        // zoom, here 800 x 600.
        CGameOptions::GetSingleton()->SetVideoSize(800, 600);
        camera = CCamera::GetSingleton();
        camera->SetZoom(1.0f);
    }
    void UseMap(float width, float height)
    {
        map = std::make_unique<MapBounds>(width, height);
        // The camera gets a plain pointer while the fixture keeps ownership, so the bounds live
        // until the test resets map or ends.
        camera->SetWorldBounds(map.get());
    }
    // Zero seconds are enough for a jump: without a glide time the camera reaches its target in a
    // single Update.
    sf::Vector2f CenterAfterUpdate(float seconds = 0.0f)
    {
        camera->Update(seconds);
        return camera->GetView().getCenter();
    }

    CCamera* camera = nullptr;
    std::unique_ptr<MapBounds> map;
};

// A camera whose "data/camera.xml" holds `expression`, evaluated for 800 x 600.
float ZoomFor(const std::string& expression, std::string& err)
{
    TempFolder folder;
    folder.Write("data/camera.xml", "<root type=\"camera\"><zoom>" + expression + "</zoom></root>");
    CGameOptions::GetSingleton()->SetVideoSize(800, 600);
    CCamera* camera = nullptr;
    {
        // The configuration path is relative, so the working directory has to be the temporary
        // folder while the first GetSingleton call creates the camera. The inner block restores
        // the directory before anything is evaluated.
        ScopedWorkingDir inFolder(folder.Path());
        camera = CCamera::GetSingleton();
    }
    // Recording starts after the camera exists, so err holds only what EvaluateZoom prints.
    RecordedDiagnostics diagnostics;
    camera->EvaluateZoom();
    err = diagnostics.Text();
    return camera->GetZoom();
}
} // namespace

TEST_F(CCameraTest, AMapSmallerThanTheViewIsCentredWhateverTheTarget)
{
    // 10 x 8 tiles are 640 x 512 pixels, less than the 800 x 600 view on both axes. No clamping
    // range is left, so each axis takes the middle of the map: 320 and 256.
    UseMap(10.0f, 8.0f);
    camera->mMode = CCamera::ModePoint;
    for (const sf::Vector2f target : {sf::Vector2f(0, 0), sf::Vector2f(9, 7), sf::Vector2f(-50, 80)})
    {
        camera->mTargetPoint = target;
        EXPECT_EQ(CenterAfterUpdate(), sf::Vector2f(320.0f, 256.0f));
    }
    EXPECT_EQ(camera->mPosition, sf::Vector2f(320.0f, 256.0f));
    EXPECT_EQ(camera->GetPositionInTiles(), sf::Vector2f(5.0f, 4.0f));
}

TEST_F(CCameraTest, AMapLargerThanTheViewKeepsTheViewInside)
{
    // 50 tiles are 3200 pixels. With half a view of 400 x 300, the centre may run from 400 to 2800
    // across and from 300 to 2900 down. Tile 1 (pixel 64) is pushed up to the lower limits and
    // tile 49 (pixel 3136) down to the upper ones, while (20, 30) lies inside and stays at (1280,
    // 1920).
    UseMap(50.0f, 50.0f);
    camera->mMode = CCamera::ModePoint;
    camera->mTargetPoint = sf::Vector2f(1.0f, 1.0f);
    EXPECT_EQ(CenterAfterUpdate(), sf::Vector2f(400.0f, 300.0f));
    camera->mTargetPoint = sf::Vector2f(49.0f, 49.0f);
    EXPECT_EQ(CenterAfterUpdate(), sf::Vector2f(2800.0f, 2900.0f));
    camera->mTargetPoint = sf::Vector2f(20.0f, 30.0f);
    EXPECT_EQ(CenterAfterUpdate(), sf::Vector2f(1280.0f, 1920.0f));
    // The centre less half the view: 1280 - 400 and 1920 - 300.
    EXPECT_EQ(camera->GetViewTopLeft(), sf::Vector2f(880.0f, 1620.0f));
    EXPECT_EQ(camera->WorldToScreenPercent(20.0f, 30.0f), sf::Vector2f(50.0f, 50.0f));
    // Points outside the view are clamped to its edges. Tile 0 is 880 pixels left of the view and
    // gives 0, not -110; tile 100 lies far below it and gives 100.
    EXPECT_EQ(camera->WorldToScreenPercent(0.0f, 100.0f), sf::Vector2f(0.0f, 100.0f));

    // Zoom 2 shows half the world: the same target clamps differently.
    camera->SetZoom(2.0f);
    EXPECT_EQ(camera->GetView().getSize(), sf::Vector2f(400.0f, 300.0f));
    camera->mTargetPoint = sf::Vector2f(1.0f, 1.0f);
    // Half the view is now 200 x 150, so the nearest allowed centre moves closer to the map's
    // corner.
    EXPECT_EQ(CenterAfterUpdate(), sf::Vector2f(200.0f, 150.0f));
}

TEST_F(CCameraTest, WithoutAMapTheViewStays)
{
    UseMap(50.0f, 50.0f);
    map->loaded = false;
    // (7, 9) is a centre no clamping to this map would allow, so finding it again proves that
    // Update left the view alone.
    camera->SetViewCenter(sf::Vector2f(7.0f, 9.0f));
    camera->mMode = CCamera::ModePoint;
    camera->mTargetPoint = sf::Vector2f(20.0f, 20.0f);
    EXPECT_EQ(CenterAfterUpdate(), sf::Vector2f(7.0f, 9.0f));
    map.reset();
    EXPECT_EQ(camera->GetWorldBounds(), nullptr) << "a source that goes leaves the camera";
    EXPECT_EQ(CenterAfterUpdate(), sf::Vector2f(7.0f, 9.0f));
}

TEST_F(CCameraTest, ANarrowViewportWidensTheRange)
{
    UseMap(5.0f, 5.0f);
    // A quarter of the 800 pixels is 200 pixels or 3.125 tiles, and the range grows by that much
    // on the left. It runs from -200 to 320 pixels, whose middle is 60. The vertical axis is
    // untouched: 320 pixels of map, middle 160.
    camera->mViewport.left = 0.25f;
    camera->mMode = CCamera::ModePoint;
    // Range x: -3.125 .. 5 tiles, narrower than 800 pixels: its middle.
    EXPECT_EQ(CenterAfterUpdate(), sf::Vector2f(60.0f, 160.0f));
}

TEST_F(CCameraTest, GlidingMovesAlongALineAtConstantSpeed)
{
    UseMap(100.0f, 100.0f);
    // CenterOn sets the start of the glide. Both ends lie far enough from the map's edges that
    // clamping does not bend the path.
    camera->CenterOn(20.0f, 20.0f);
    camera->mMode = CCamera::ModePoint;
    camera->mTargetPoint = sf::Vector2f(30.0f, 20.0f);
    camera->mGlideTime = 1.0f;
    // 20 steps of 0.025 s are half the glide time, so half of the 10 tiles is covered: x = 25. An
    // easing curve that is not symmetric, or a restart of the glide on each Update, would miss
    // this value.
    for (int step = 0; step < 20; ++step)
        camera->Update(0.025f);
    EXPECT_NEAR(camera->GetPositionInTiles().x, 25.0f, 1e-3f);
    EXPECT_NEAR(camera->GetPositionInTiles().y, 20.0f, 1e-3f);
    for (int step = 0; step < 20; ++step)
        camera->Update(0.025f);
    EXPECT_NEAR(camera->GetPositionInTiles().x, 30.0f, 1e-3f);

    // No glide time (0, or -1 when none was given) jumps at once.
    camera->mTargetPoint = sf::Vector2f(40.0f, 20.0f);
    camera->mGlideTime = -1.0f;
    camera->Update(0.025f);
    EXPECT_EQ(camera->GetPositionInTiles(), sf::Vector2f(40.0f, 20.0f));
}

TEST_F(CCameraTest, PlayersAndFollowedPhysicals)
{
    UseMap(100.0f, 100.0f);
    camera->CenterOn(20.0f, 20.0f);
    camera->mMode = CCamera::ModePlayers;
    EXPECT_EQ(camera->GetPositionInTiles(), sf::Vector2f(20.0f, 20.0f)) << "no players: stay";
    Players players;
    // The expected (14, 13) is the midpoint of the two. With two players the average and the
    // middle of their bounding box coincide, so this does not tell them apart.
    players.positions = {sf::Vector2f(12, 12), sf::Vector2f(16, 14)};
    camera->SetPlayerPositions(&players);
    camera->Update(0.0f);
    EXPECT_EQ(camera->GetPositionInTiles(), sf::Vector2f(14.0f, 13.0f));

    auto mover = std::make_unique<Mover>();
    mover->position = sf::Vector2f(30.0f, 40.0f);
    camera->mMode = CCamera::ModePhysical;
    camera->mTargetPhysical = mover.get();
    camera->Update(0.0f);
    EXPECT_EQ(camera->GetPositionInTiles(), sf::Vector2f(30.0f, 40.0f));
    // The target is read again on each Update, so moving the object is enough and the pointer need
    // not be set anew.
    mover->position = sf::Vector2f(31.0f, 40.0f);
    camera->Update(0.0f);
    EXPECT_EQ(camera->GetPositionInTiles(), sf::Vector2f(31.0f, 40.0f));

    // The followed physical is deleted: the camera stays and leaves mode 2.
    mover.reset();
    EXPECT_EQ(camera->mTargetPhysical.Get(), nullptr);
    // The handle reads null as soon as the object is gone, but the mode changes only in the next
    // Update.
    camera->Update(0.0f);
    EXPECT_EQ(camera->mMode, CCamera::ModeStay);
    EXPECT_EQ(camera->GetPositionInTiles(), sf::Vector2f(31.0f, 40.0f));

    camera->mMode = 7;
    camera->Update(0.0f);
    // (0, 0) is then clamped like any other target, which gives half a view: (400, 300).
    EXPECT_EQ(camera->GetView().getCenter(), sf::Vector2f(400.0f, 300.0f))
        << "an unknown mode aims at (0, 0)";
}

// A refused expression leaves the zoom at 1 and prints a reason. The resolution is 800 x 600, so
// resY is 600 and the first case gives 600 / 300 = 2. The square root of -600 is not a number and
// fails the comparison with 0; 1e300 fits a double but is too large for a float.
TEST(CCameraZoom, TheExpressionOfTheConfigurationGivesTheZoomOrIsRefused)
{
    struct Case
    {
        const char* expression;
        float zoom;
        std::vector<std::string> printed; // none: nothing is printed
    };
    const Case cases[] = {
        {"resY / 300", 2.0f, {}},
        {"", 1.0f, {"error - parsing of expresion  failed: "}},
        {"resY / (600", 1.0f, {"error - parsing of expresion resY / (600 failed: ", "parenthes"}},
        {"resY * 0",
         1.0f,
         {"error: CCamera::EvaluateZoom - expression resY * 0 gives 0, not a zoom above 0"}},
        {"-resY / 600", 1.0f, {"gives -1, not a zoom above 0"}},
        {"resY / 0", 1.0f, {"gives inf, not a zoom above 0"}},
        {"sqrt(-resY)", 1.0f, {"not a zoom above 0"}},
        {"1e300", 1.0f, {"not a zoom above 0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        // A camera of its own for every configuration.
        TestEnvironment::RestartEngine();
        std::string err;
        EXPECT_FLOAT_EQ(ZoomFor(c.expression, err), c.zoom);
        if (c.printed.empty())
        {
            EXPECT_EQ(err, "");
        }
        for (const std::string& printed : c.printed)
            EXPECT_THAT(err, HasSubstr(printed));
        // ZoomFor has already removed its folder, but the singleton is still the camera it
        // configured. The view size must agree with the zoom: 400 x 300 for zoom 2.
        EXPECT_EQ(CCamera::GetSingleton()->GetView().getSize(), sf::Vector2f(800.0f, 600.0f) / c.zoom);
    }
}

TEST(CCameraZoom, TheConfiguredZoomIsEvaluatedWhenFirstAskedAndFollowsTheResolution)
{
    FixtureData::InstallGame();
    CGameOptions::GetSingleton()->SetVideoSize(800, 600);
    CCamera* camera = CCamera::GetSingleton();
    EXPECT_EQ(camera->GetZoom(), 1.0f) << "not evaluated before it is asked";
    EXPECT_EQ(camera->GetZoomExpression(), "resY / 600");
    CGameOptions::GetSingleton()->SetVideoSize(1024, 900);
    // With a height of 900 the same expression gives 900 / 600 = 1.5, so the zoom has to be worked
    // out again for the new resolution.
    CGameOptions::GetSingleton()->UpdateResolution();
    EXPECT_FLOAT_EQ(camera->GetZoom(), 1.5f);
}

TEST(CCameraZoom, AForeignConfigurationLeavesTheExpressionEmpty)
{
    TempFolder folder;
    // The zoom element is well formed, but the root's type is config and not camera, so its 2 must
    // not be picked up.
    folder.Write("data/camera.xml", "<root type=\"config\"><zoom>2</zoom></root>");
    ScopedWorkingDir inFolder(folder.Path());
    EXPECT_EQ(CCamera::GetSingleton()->GetZoomExpression(), "");
}
