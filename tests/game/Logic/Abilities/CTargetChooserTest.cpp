#include "Logic/Abilities/CTargetChooser.h"

#include "Logic/Abilities/CBulletEmitter.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"
#include "game/Logic/Abilities/WorldTestSupport.h"
#include "support/RecordingEffectWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
class CTargetChooserTest : public LoadedWorldTest
{
protected:
    // A chooser loaded from a "target-chooser" element of that body.
    std::unique_ptr<CTargetChooser> Chooser(const std::string& body)
    {
        XmlDocument document(folder.Write("chooser" + std::to_string(++written) + ".xml",
                                          "<target-chooser>" + body + "</target-chooser>"),
                             "target-chooser");
        auto chooser = std::make_unique<CTargetChooser>();
        chooser->Load(document, document.GetRoot());
        return chooser;
    }

    std::vector<CPhysical*> Found(CTargetChooser& chooser, CPhysical* origin)
    {
        std::vector<CPhysical*> found;
        chooser.FindTargets(origin, found, {});
        return found;
    }

    int written = 0;
};

struct ChooserCase
{
    const char* name;
    std::string body;
    // Indexes into the candidates, in the order chosen.
    std::vector<int> chosen;
};
} // namespace

// Five monsters straight ahead of a monster facing up, 1 to 5 tiles away
// (made farthest first): the count takes the nearest.
TEST_F(CTargetChooserTest, TheCountTakesTheNearest)
{
    CActor* origin = MakeActor({8.0f, 8.0f}, PHYSICAL_MONSTER, 0.5f, 0);
    std::vector<CPhysical*> candidates(5);
    for (int i = 4; i >= 0; --i)
        candidates[static_cast<size_t>(i)] =
            MakeActor({8.0f, 7.0f - static_cast<float>(i)}, PHYSICAL_MONSTER, 0.3f);
    const std::string filter = "<filter value=\"monster\"/><range value=\"10\"/>";
    const ChooserCase cases[] = {
        {"count 2", filter + "<count value=\"2\"/>", {0, 1}},
        {"count 0", filter + "<count value=\"0\"/>", {}},
        {"no count", filter, {0}},
        {"negative count", filter + "<count value=\"-1\"/>", {0, 1, 2, 3, 4}},
        {"range 2.8 and their radius",
         "<filter value=\"monster\"/><range value=\"2.8\"/><count value=\"9\"/>",
         {0, 1, 2}},
        {"no filter", "<range value=\"10\"/><count value=\"9\"/>", {}},
        {"another category", "<filter value=\"player,wall\"/><range value=\"10\"/><count value=\"9\"/>", {}},
    };
    for (const ChooserCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::unique_ptr<CTargetChooser> chooser = Chooser(test.body);
        std::vector<CPhysical*> expected;
        for (int index : test.chosen)
            expected.push_back(candidates[static_cast<size_t>(index)]);
        EXPECT_EQ(Found(*chooser, origin), expected);
    }
}

// Around a monster facing up: candidates ahead, ahead and left, just ahead
// of the left side, just behind it, behind and right, and straight behind.
TEST_F(CTargetChooserTest, TheAngleLimitsTheDirections)
{
    CActor* origin = MakeActor({8.0f, 8.0f}, PHYSICAL_MONSTER, 0.5f, 0);
    const sf::Vector2f places[] = {{8.0f, 6.0f}, {6.5f, 6.5f}, {6.0f, 7.9f},
                                   {6.0f, 8.1f}, {9.5f, 9.5f}, {8.0f, 10.0f}};
    std::vector<CPhysical*> candidates;
    for (const sf::Vector2f& place : places)
        candidates.push_back(MakeActor(place, PHYSICAL_MONSTER, 0.3f));
    const std::string common = "<filter value=\"monster\"/><range value=\"5\"/><count value=\"9\"/>";
    const ChooserCase cases[] = {
        {"no angle: exactly ahead only", common, {0}},
        {"angle 90: the front half", common + "<angle value=\"90\"/>", {0, 1, 2}},
        {"angle 180: all", common + "<angle value=\"180\"/>", {0, 1, 2, 3, 4, 5}},
        {"angle 50", common + "<angle value=\"50\"/>", {0, 1}},
    };
    for (const ChooserCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::unique_ptr<CTargetChooser> chooser = Chooser(test.body);
        std::vector<CPhysical*> found = Found(*chooser, origin);
        std::vector<CPhysical*> expected;
        for (int index : test.chosen)
            expected.push_back(candidates[static_cast<size_t>(index)]);
        // Nearest first; the order of equal distances is the world's.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }

    // Facing left: the two on the left side (at equal distances) before
    // the one ahead and left.
    origin->SetRotation(90);
    std::unique_ptr<CTargetChooser> left = Chooser(common + "<angle value=\"60\"/>");
    std::vector<CPhysical*> found = Found(*left, origin);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[2], candidates[1]);
    std::sort(found.begin(), found.begin() + 2);
    std::vector<CPhysical*> side = {candidates[2], candidates[3]};
    std::sort(side.begin(), side.end());
    EXPECT_EQ(std::vector<CPhysical*>(found.begin(), found.begin() + 2), side);
}

// "dead-bodies" 1 finds the dying only, 0 the living only; the origin is
// never its own target.
TEST_F(CTargetChooserTest, TheDeadOrTheLiving)
{
    CActor* origin = MakeActor({8.0f, 8.0f}, PHYSICAL_MONSTER, 0.5f, 0);
    CActor* living = MakeActor({8.0f, 6.0f});
    CActor* corpse = MakeActor({8.0f, 7.0f});
    corpse->mMotionState = CActor::msDying;
    const std::string common = "<filter value=\"monster\"/><range value=\"5\"/><angle value=\"180\"/>"
                               "<count value=\"9\"/>";
    EXPECT_EQ(Found(*Chooser(common + "<dead-bodies value=\"1\"/>"), origin),
              std::vector<CPhysical*>{corpse});
    EXPECT_EQ(Found(*Chooser(common), origin), std::vector<CPhysical*>{living});
}

// A homing bullet asks for the nearest choice around itself, itself
// excluded; null when there is none.
TEST_F(CTargetChooserTest, ChoosingAroundABullet)
{
    CBullet* bullet = CPhysicalManager::GetSingleton()->Create<CBullet>(L"");
    bullet->mCategory = PHYSICAL_BULLET;
    bullet->SetRadius(0.1f);
    bullet->SetRotation(270);
    bullet->SetPosition({4.0f, 8.0f}, true);
    std::unique_ptr<CTargetChooser> chooser =
        Chooser("<filter value=\"monster,bullet\"/><range value=\"6\"/><angle value=\"45\"/>");
    EXPECT_EQ(chooser->ChooseAroundBullet({}, bullet), nullptr);

    MakeActor({3.0f, 8.0f}); // behind it
    CActor* far = MakeActor({8.0f, 9.0f});
    CActor* near = MakeActor({6.0f, 7.5f});
    EXPECT_EQ(chooser->ChooseAroundBullet({}, bullet), near);
    near->mMotionState = CActor::msDying;
    EXPECT_EQ(chooser->ChooseAroundBullet({}, bullet), far);
}

// One draw of the generator sets both the direction and the distance of a
// ground point.
TEST_F(CTargetChooserTest, AGroundPointTakesOneDraw)
{
    CActor* origin = MakeActor({8.0f, 8.0f}, PHYSICAL_MONSTER, 0.5f, 10);
    std::unique_ptr<CTargetChooser> chooser = Chooser("<range value=\"4\"/><angle value=\"60\"/>");
    for (uint32_t seed : {3u, 4u, 5u, 6u})
    {
        CRand::GetSingleton()->Seed(seed);
        const float q = BiasedRandom(0.5f);
        CRand::GetSingleton()->Seed(seed);
        sf::Vector2f point;
        ASSERT_TRUE(chooser->GroundPoint(origin, {}, point));
        float direction = std::trunc(60.0f * q + 10.0f - 30.0f);
        if (direction < 0.0f)
            direction += 360.0f;
        const sf::Vector2f expected = origin->mPosition + AngleToDirection(direction) * (4.0f * q);
        EXPECT_NEAR(point.x, expected.x, 1e-5f) << seed;
        EXPECT_NEAR(point.y, expected.y, 1e-5f) << seed;
        EXPECT_LE(VectorLength(point - origin->mPosition), 4.0f + 1e-5f);
    }
    sf::Vector2f untouched(1.0f, 2.0f);
    EXPECT_FALSE(chooser->GroundPoint(nullptr, {}, untouched));
    EXPECT_EQ(untouched, sf::Vector2f(1.0f, 2.0f));
}

// "retarget" with count 3 and aim at ground finding one target: its effect
// runs on the target and at two ground points within the range.
TEST_F(CTargetChooserTest, RetargetFillsTheMissingTargetsWithGroundPoints)
{
    CActor* origin = MakeActor({8.0f, 8.0f}, PHYSICAL_PLAYER, 0.5f, 0, L"caster");
    MakeActor({9.0f, 7.0f}, PHYSICAL_MONSTER, 0.5f, 0, L"goblin");
    const CEffectHandle* effect =
        LoadEffect("<effect type=\"retarget\"><target-chooser><filter value=\"monster\"/><range value=\"5\"/>"
                   "<angle value=\"180\"/><count value=\"3\"/><aim-at-ground value=\"1\"/></target-chooser>"
                   "<effect type=\"console\"><text>test-record spark $X $Y</text></effect></effect>");
    effect->ApplyToPhysical(origin);
    const std::vector<std::vector<std::wstring>> sparks = Recorded(L"spark");
    ASSERT_EQ(sparks.size(), 3u);
    EXPECT_EQ(std::stof(sparks[0][2]), 9.0f);
    EXPECT_EQ(std::stof(sparks[0][3]), 7.0f);
    for (size_t i = 1; i < 3; ++i)
    {
        const sf::Vector2f point(std::stof(sparks[i][2]), std::stof(sparks[i][3]));
        EXPECT_LE(VectorLength(point - origin->mPosition), 5.0f + 1e-3f);
    }

    // Without aim at ground only the target is hit.
    ConsoleTest::Calls().clear();
    const CEffectHandle* plain =
        LoadEffect("<effect type=\"retarget\"><target-chooser><filter value=\"monster\"/><range value=\"5\"/>"
                   "<angle value=\"180\"/><count value=\"3\"/></target-chooser>"
                   "<effect type=\"console\"><text>test-record spark $THIS</text></effect></effect>");
    plain->ApplyToPhysical(origin);
    ASSERT_EQ(Recorded(L"spark").size(), 1u);
    EXPECT_EQ(Recorded(L"spark")[0].back(), L"goblin");
}

namespace
{
// Keeps the sources of the damage it is asked for.
class SourceKeepingWorld : public RecordingEffectWorld
{
public:
    void TakeDamage(CActor* actor, float amount, EDamageType type,
                    const RefCntPtr<CEffectSource>& source) override
    {
        kept.push_back(source);
        RecordingEffectWorld::TakeDamage(actor, amount, type, source);
    }
    std::vector<RefCntPtr<CEffectSource>> kept;
};
} // namespace

// Under a cause, retargeted effects run under a source naming the origin,
// chained to that cause; without one, under none.
TEST_F(CTargetChooserTest, RetargetedEffectsNameTheOriginChainedToTheCause)
{
    SourceKeepingWorld world;
    CActor* origin = MakeActor({8.0f, 8.0f}, PHYSICAL_PLAYER);
    CActor* target = MakeActor({8.0f, 6.0f});
    const CEffectHandle* effect =
        LoadEffect("<effect type=\"retarget\"><target-chooser><filter value=\"monster\"/><range value=\"5\"/>"
                   "</target-chooser><effect type=\"damage\"><amount value=\"5\"/>"
                   "<damage-type value=\"lightning\"/></effect></effect>");
    RefCntPtr<CEffectSource> cause = CEffectSource::Init(eskActor, origin);
    effect->ApplyToPhysical(origin, cause);
    ASSERT_EQ(world.damage.size(), 1u);
    EXPECT_EQ(world.damage[0].actor, target);
    EXPECT_EQ(world.damage[0].amount, 5.0f);
    EXPECT_EQ(world.damage[0].type, dtLightning);
    ASSERT_EQ(world.kept.size(), 1u);
    const RefCntPtr<CEffectSource>& source = world.kept[0];
    ASSERT_TRUE(source);
    EXPECT_EQ(source->mPrimary.kind, eskGenericPhysical);
    EXPECT_EQ(source->mPrimary.object.Get(), origin);
    EXPECT_EQ(source->mSecondary.next.Get(), cause.Get());

    effect->ApplyToPhysical(origin);
    ASSERT_EQ(world.kept.size(), 2u);
    EXPECT_FALSE(world.kept[1]);
}

// A calc count is unbounded: the ground points of one retarget stop at what
// one volley may hold.
TEST_F(CTargetChooserTest, GroundPointsAreBounded)
{
    CActor* origin = MakeActor({8.0f, 8.0f}, PHYSICAL_PLAYER);
    std::unique_ptr<CTargetChooser> chooser = Chooser("<filter value=\"monster\"/><range value=\"3\"/>"
                                                      "<angle value=\"90\"/><count calc=\"1000000\"/>"
                                                      "<aim-at-ground value=\"1\"/>");
    const CEffectHandle* effect =
        LoadEffect("<effect type=\"console\"><text>test-record ground</text></effect>");
    chooser->Retarget(origin, effect->mFirstCell, {}, {});
    EXPECT_EQ(Recorded(L"ground").size(), static_cast<size_t>(CBulletEmitter::kMaxCount));
}
