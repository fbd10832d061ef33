/*
 * Checks how console lines set the camera's mode, target and glide time, and that wrong lines
 * leave them alone. Lines run through CCommands at full trust and act on the CCamera singleton,
 * whose fields are then read directly. Small structs stand in for the game's objects: one to
 * follow, one that finds it by name, and one that gives the world's size and the players' places.
 * The glide time is 0 for commands that do not sway, -1 for a sway without a time, and otherwise
 * the time given.
 */
#include "Rendering/CCamera.h"
#include "Rendering/ICameraTargetFinder.h"
#include "Rendering/IPlayerPositions.h"
#include "Rendering/IWorldBounds.h"
#include "support/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace ConsoleTest;

namespace
{
struct Mover : ICameraTarget
{
    sf::Vector2f GetCameraTargetPosition() const override { return sf::Vector2f(3.0f, 4.0f); }
};

// Gives null for a name it does not hold. It only borrows its targets, so the test must keep them
// alive while the camera trails them.
struct Registry : ICameraTargetFinder
{
    ICameraTarget* FindCameraTarget(const std::wstring& name) const override
    {
        const auto found = named.find(name);
        return found == named.end() ? nullptr : found->second;
    }
    std::map<std::wstring, ICameraTarget*> named;
};

// One object serves both interfaces. Its only player stands well inside the 100 by 100 tiles, so
// the bounds do not shift the expected position.
struct World : IWorldBounds, IPlayerPositions
{
    bool GetWorldBounds(sf::FloatRect& tiles) const override
    {
        tiles = sf::FloatRect(0.0f, 0.0f, 100.0f, 100.0f);
        return true;
    }
    std::vector<sf::Vector2f> GetPlayerPositions() const override { return {sf::Vector2f(20.0f, 30.0f)}; }
};

class CameraCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartConsole();
        camera = CCamera::GetSingleton();
        camera->SetZoom(1.0f);
    }
    std::vector<std::wstring> Run(const std::wstring& line)
    {
        const size_t mark = OutputMark();
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
        return OutputSince(mark);
    }
    CCamera* camera = nullptr;
};
} // namespace

TEST_F(CameraCommandsTest, PointsAndGlideTimes)
{
    EXPECT_TRUE(Run(L"set-camera-position 5 6.5").empty());
    EXPECT_EQ(camera->mMode, CCamera::ModePoint);
    EXPECT_EQ(camera->mTargetPoint, sf::Vector2f(5.0f, 6.5f));
    EXPECT_EQ(camera->mGlideTime, 0.0f);

    Run(L"camera-sway-to 7 8");
    EXPECT_EQ(camera->mTargetPoint, sf::Vector2f(7.0f, 8.0f));
    EXPECT_EQ(camera->mGlideTime, -1.0f);
    // A coordinate that is not a number counts as 0 and is no usage error, so the point becomes
    // (7, 0). Too few arguments, as below, leave that point unchanged.
    Run(L"camera-sway-to 7 x 2.5");
    EXPECT_EQ(camera->mTargetPoint, sf::Vector2f(7.0f, 0.0f));
    EXPECT_EQ(camera->mGlideTime, 2.5f);

    EXPECT_EQ(Run(L"set-camera-position 5"),
              std::vector<std::wstring>{L"usage: set-camera-position <x> <y>"});
    EXPECT_EQ(Run(L"camera-sway-to"), std::vector<std::wstring>{L"usage: camera-sway-to <x> <y> [time]"});
    EXPECT_EQ(camera->mTargetPoint, sf::Vector2f(7.0f, 0.0f));

    // Stopping also clears the 2.5 left by the last sway.
    Run(L"trail-stop");
    EXPECT_EQ(camera->mMode, CCamera::ModeStay);
    EXPECT_EQ(camera->mGlideTime, 0.0f);
}

TEST_F(CameraCommandsTest, TrailingAPhysicalByName)
{
    Registry registry;
    auto mover = std::make_unique<Mover>();
    registry.named[L"hero"] = mover.get();
    camera->SetTargetFinder(&registry);

    Run(L"trail-physical hero");
    EXPECT_EQ(camera->mMode, CCamera::ModePhysical);
    EXPECT_EQ(camera->mTargetPhysical.Get(), mover.get());
    EXPECT_EQ(camera->mGlideTime, 0.0f);
    // Without a time the sway is marked by -1; the next line replaces that with its own 3.
    Run(L"trail-physical hero sway");
    EXPECT_EQ(camera->mGlideTime, -1.0f);
    Run(L"trail-physical hero sway 3");
    EXPECT_EQ(camera->mGlideTime, 3.0f);

    // A second word other than "sway" is a usage error and changes nothing;
    // an unknown name changes nothing silently.
    EXPECT_EQ(Run(L"trail-physical hero fast 1"),
              std::vector<std::wstring>{L"usage: trail-physical name [sway [t]]"});
    EXPECT_EQ(Run(L"trail-physical"), std::vector<std::wstring>{L"usage: trail-physical name [sway [t]]"});
    EXPECT_TRUE(Run(L"trail-physical nobody").empty());
    EXPECT_EQ(camera->mTargetPhysical.Get(), mover.get());
    EXPECT_EQ(camera->mGlideTime, 3.0f);

    // Stopping lets go of the target as well, so the camera no longer refers to the mover.
    Run(L"trail-stop");
    EXPECT_EQ(camera->mTargetPhysical.Get(), nullptr);
}

TEST_F(CameraCommandsTest, TrailingThePlayersJumpsAtOnce)
{
    World world;
    camera->SetWorldBounds(&world);
    camera->SetPlayerPositions(&world);
    // Set to something other than 0, so the check below shows that the command itself resets it.
    camera->mGlideTime = 5.0f;
    Run(L"trail-players");
    EXPECT_EQ(camera->mMode, CCamera::ModePlayers);
    EXPECT_EQ(camera->mGlideTime, 0.0f);
    // No frame has run since the command, so the camera must already have moved to the lone
    // player.
    EXPECT_EQ(camera->GetPositionInTiles(), sf::Vector2f(20.0f, 30.0f));
}
