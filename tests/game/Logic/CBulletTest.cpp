/*
 * Checks a bullet's flight, homing, fading and hits on an empty map. Flight tests call Update
 * directly for one exact frame, while hit tests use Step, which runs the physics and then the
 * manager's frame, or call OnHit themselves. Effects are made visible through console commands:
 * each recording effect leaves its word in ConsoleTest's calls, where the tests count it. Bullets
 * hold plain pointers to those effects, so the fixture owns the handles and removes the physicals
 * first.
 */
#include "Logic/CBullet.h"

#include "Logic/Abilities/CTargetChooser.h"
#include "Logic/CActor.h"
#include "Logic/CActorController.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using Map::CMapManager;

namespace
{
// Hands out its targets one by one, and counts the questions.
class FakeChooser : public CTargetChooser
{
public:
    // Once the list is used up the answer is null, as if no target were in reach.
    CPhysical* ChooseAroundBullet(const RefCntPtr<CExecutionContext>& /*context*/,
                                  CBullet* /*bullet*/) override
    {
        // Counted before the list is checked, so questions answered with null count too.
        ++asked;
        if (next >= targets.size())
            return nullptr;
        return targets[next++];
    }
    std::vector<CPhysical*> targets;
    size_t next = 0;
    int asked = 0;
};

// Keeps the sources of the damage its actor takes.
class SourceKeeper : public CActorController
{
public:
    using CActorController::CActorController;
    // Holding a reference keeps each source alive, so two different sources can never share an
    // address when the test compares them.
    void OnDamaged(float /*damage*/, RefCntPtr<CEffectSource> source) override { sources.push_back(source); }
    std::vector<RefCntPtr<CEffectSource>> sources;
};

class CBulletTest : public testing::Test
{
protected:
    CBulletTest()
    {
        MapTest::Start();
        // The map is 20 by 20, so the positions near (10, 10) lie well inside it. A constructor
        // cannot use fatal assertions, so a failed load is only recorded here.
        EXPECT_TRUE(CMapManager::BuildEmptyMapXml(20, 20, "data/maps/blank.xml"));
        EXPECT_TRUE(CMapManager::GetSingleton()->LoadMap("data/maps/blank.xml", true, ""));
    }
    // A destructor's body runs before the members are destroyed, so the bullets are cleared while
    // the effect handles they point to still exist.
    ~CBulletTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    static CBullet* MakeBullet(const sf::Vector2f& position, const sf::Vector2f& velocity)
    {
        CBullet* bullet = CPhysicalManager::GetSingleton()->Create<CBullet>(L"");
        bullet->mCategory = PHYSICAL_BULLET;
        bullet->SetRadius(0.2f);
        bullet->SetPosition(position, true);
        bullet->mVelocity = velocity;
        return bullet;
    }

    // The default category matches the PHYSICAL_MONSTER hit filter used below.
    static CActor* MakeActor(const sf::Vector2f& position, uint32_t category = PHYSICAL_MONSTER)
    {
        CActor* actor = CPhysicalManager::GetSingleton()->Create<CActor>(L"");
        actor->mCategory = category;
        actor->SetPosition(position, true);
        return actor;
    }

    // Makes an effect that runs "test-record" with the given word. The returned pointer belongs to
    // the fixture and stays valid when the vector grows, since only the unique_ptr moves and not
    // the handle.
    const CEffectHandle* Recording(const std::string& word)
    {
        XmlDocument document(folder.Write(word + ".xml", "<effect type=\"console\"><text>test-record " +
                                                             word + "</text></effect>"),
                             "effect");
        handles.emplace_back(CEffectManager::GetSingleton()->LoadEffect(document, document.GetRoot()));
        EXPECT_NE(handles.back(), nullptr);
        return handles.back().get();
    }

    // FrameStarted also deletes physicals marked dead, so a pointer to a bullet that may have
    // exploded must not be used after a step.
    static void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            CLogic::GetSingleton()->StepPhysics(0.025f);
            CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
        }
    }

    static size_t Recorded(const std::wstring& word)
    {
        size_t n = 0;
        for (const std::wstring& w : ConsoleTest::RecordedWords())
            n += w == word ? 1 : 0;
        return n;
    }

    TempFolder folder;
    std::vector<std::unique_ptr<CEffectHandle>> handles;
};
} // namespace

// 90 degrees a second at 0.025 s is 2.25 a frame: the fraction is carried.
TEST_F(CBulletTest, SpinCarriesTheFractionOfADegree)
{
    CBullet* bullet = MakeBullet({10.0f, 10.0f}, {0.0f, 0.0f});
    bullet->mSpin = 90;
    // Starting at 355 takes the rotation over 360 within the eight frames: 357, 359, 1, 4 and so
    // on.
    bullet->SetRotation(355);
    std::vector<int> steps;
    int last = bullet->mRotation;
    for (int i = 0; i < 8; ++i)
    {
        bullet->Update(0.025f);
        // Adding 360 before the remainder keeps a wrapped step positive: from 359 to 1 it is (1 -
        // 359 + 360) % 360 = 2.
        steps.push_back((bullet->mRotation - last + 360) % 360);
        last = bullet->mRotation;
        EXPECT_GE(bullet->mRotation, 0);
        EXPECT_LT(bullet->mRotation, 360);
    }
    // Four frames of 2.25 make 9 whole degrees, given out as 2, 2, 2 and 3. Dropping the fraction
    // would give 8.
    EXPECT_EQ(steps, (std::vector<int>{2, 2, 2, 3, 2, 2, 2, 3}));
}

// Homing turns by at most the turning speed towards the target, the shorter
// way, an exact tie the negative way; within a degree nothing changes.
TEST_F(CBulletTest, HomingTurnsTowardsTheTarget)
{
    struct Case
    {
        const char* what;
        sf::Vector2f target;
        int rotation;
        float vx;
    };
    // Flying up at speed 4; turning 90 degrees a second, 2.25 a frame.
    const float sideways = 4.0f * std::sin(2.25f * 3.1415927f / 180.0f);
    // The target 0.02 to the side at a distance of 5 is about 0.23 degrees off, inside the
    // one-degree tolerance. A positive turn goes left, so 2.25 shows as rotation 2; the negative
    // one gives 357.75, shown as 357.
    const Case cases[] = {
        {"straight ahead", {10.0f, 5.0f}, 0, 0.0f},
        {"within a degree", {10.02f, 5.0f}, 0, 0.0f},
        {"on the left turns left", {5.0f, 10.0f}, 2, -sideways},
        {"behind is a tie, turned the negative way", {10.0f, 15.0f}, 357, sideways},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CBullet* bullet = MakeBullet({10.0f, 10.0f}, {0.0f, -4.0f});
        CActor* target = MakeActor(c.target);
        FakeChooser chooser;
        chooser.targets = {target};
        bullet->mTargetChooser = &chooser;
        bullet->mTrackingTime = 1.0f;
        bullet->mTurningSpeed = 90.0f;
        bullet->Update(0.025f);
        EXPECT_EQ(bullet->mTarget.Get(), target);
        EXPECT_NEAR(bullet->mVelocity.x, c.vx, 1e-4f);
        // Homing changes the direction only; the speed stays 4.
        EXPECT_NEAR(std::hypot(bullet->mVelocity.x, bullet->mVelocity.y), 4.0f, 1e-4f);
        if (c.vx != 0.0f)
        {
            EXPECT_EQ(bullet->mRotation, c.rotation);
        }
        EXPECT_NEAR(bullet->mTrackingTime, 0.975f, 1e-6f);
        // Both are swept before the next case, so that no old actor is left on the map and the
        // bullet is gone before the chooser it points to leaves scope.
        bullet->mDead = true;
        target->mDead = true;
        CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    }
}

// A target that dies is replaced in the next frame while tracking lasts;
// once tracking is over nobody is asked.
TEST_F(CBulletTest, ADeadTargetIsReplacedNextFrame)
{
    CBullet* bullet = MakeBullet({10.0f, 10.0f}, {0.0f, -4.0f});
    CActor* first = MakeActor({5.0f, 10.0f});
    CActor* second = MakeActor({15.0f, 10.0f});
    FakeChooser chooser;
    chooser.targets = {first, second};
    bullet->mTargetChooser = &chooser;
    // Enough for three frames of 0.025: 0.06, 0.035 and 0.01 are left at their starts, and nothing
    // at the fourth.
    bullet->mTrackingTime = 0.06f;
    bullet->mTurningSpeed = 90.0f;
    bullet->Update(0.025f);
    EXPECT_EQ(bullet->mTarget.Get(), first);
    // A dying actor is not yet mDead and still exists, but it no longer counts as a target.
    first->mMotionState = CActor::msDying;
    bullet->Update(0.025f);
    EXPECT_EQ(bullet->mTarget.Get(), second);
    EXPECT_EQ(chooser.asked, 2);
    second->mDead = true;
    CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(bullet->mTarget.Get(), nullptr) << "a deleted target leaves no dangling pointer";
    // Tracking still has 0.01 left, so the chooser is asked a third time and, with both targets
    // given out, answers null.
    bullet->Update(0.025f);
    EXPECT_EQ(chooser.asked, 3);
    bullet->Update(0.025f);
    EXPECT_EQ(chooser.asked, 3) << "tracking is over";
}

// A negative acceleration slows the bullet to a standstill and not beyond.
TEST_F(CBulletTest, NegativeAccelerationStopsAtZero)
{
    CBullet* bullet = MakeBullet({10.0f, 10.0f}, {3.0f, 4.0f});
    // The speed is 5 and each frame takes off 100 x 0.025 = 2.5, so the first frame halves it and
    // the second brings it to zero.
    bullet->mAcceleration = -100.0f;
    bullet->Update(0.025f);
    EXPECT_NEAR(bullet->mVelocity.x, 3.0f * 2.5f / 5.0f, 1e-4f);
    EXPECT_NEAR(bullet->mVelocity.y, 4.0f * 2.5f / 5.0f, 1e-4f);
    // More frames than the stop needs, so a speed that went below zero would show as a bullet
    // flying backwards.
    for (int i = 0; i < 5; ++i)
        bullet->Update(0.025f);
    EXPECT_EQ(bullet->mVelocity, sf::Vector2f(0.0f, 0.0f));
    const sf::Vector2f stopped = bullet->mPosition;
    bullet->Update(0.025f);
    EXPECT_EQ(bullet->mPosition, stopped);
}

// Lifetime and range both running out in one frame, with a hit in that
// frame's sweep and a second actor touched, explode the bullet once and hit
// one actor.
TEST_F(CBulletTest, ABulletExplodesOnceAndHitsOnce)
{
    struct Case
    {
        const char* what;
        float lifetime;
        float range;
        bool explodeOnFade;
        size_t explosions;
        size_t hits;
    };
    // A frame lasts 0.025 and covers 0.025 at speed 1, so limits of 0.01 both run out in the first
    // step, while 10 leaves only the hit to end the bullet. Fading beside an actor counts as no
    // hit.
    const Case cases[] = {
        {"fades by both in one frame beside two actors", 0.01f, 0.01f, true, 1, 0},
        {"fades without exploding", 0.01f, 0.01f, false, 0, 0},
        {"hits two actors in one sweep", 10.0f, 10.0f, true, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The calls are shared by all cases and would otherwise add up.
        ConsoleTest::Calls().clear();
        CBullet* bullet = MakeBullet({10.0f, 10.0f}, {1.0f, 0.0f});
        bullet->mLifetime = c.lifetime;
        bullet->mRange = c.range;
        bullet->mExplodeOnFade = c.explodeOnFade;
        bullet->mHitFilter = PHYSICAL_MONSTER;
        // Each case loads its effects anew; the earlier handles stay in the fixture until the test
        // ends.
        bullet->mHitEffect = Recording("hit");
        bullet->mExplosionEffect = Recording("boom");
        MakeActor({10.3f, 10.0f});
        MakeActor({9.8f, 10.2f});
        Step();
        EXPECT_EQ(Recorded(L"boom"), c.explosions);
        EXPECT_EQ(Recorded(L"hit"), c.hits);
        // If the bullet were still active, this second step would let it fade or hit again.
        Step();
        EXPECT_EQ(Recorded(L"boom"), c.explosions) << "nothing more after";
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}

// A touch by a physical outside the hit filter changes nothing; the hit's
// source is a fresh bullet source chained to the cause.
TEST_F(CBulletTest, TheFilterDecidesWhatIsHit)
{
    CBullet* bullet = MakeBullet({10.0f, 10.0f}, {0.0f, 0.0f});
    bullet->mHitFilter = PHYSICAL_PLAYER;
    bullet->mHitEffect = Recording("hit");
    bullet->mExplosionEffect = Recording("boom");
    CActor* monster = MakeActor({10.2f, 10.0f});
    // The filter is tried on both ways in: a direct call here and a contact found by the physics
    // in the Step below.
    bullet->OnHit(monster);
    EXPECT_FALSE(bullet->mDead);
    EXPECT_TRUE(ConsoleTest::Calls().empty());
    Step();
    EXPECT_FALSE(bullet->mDead);
    EXPECT_TRUE(ConsoleTest::Calls().empty());

    bullet->mHitFilter = PHYSICAL_MONSTER;
    bullet->OnHit(monster);
    EXPECT_TRUE(bullet->mDead);
    // The hit effect runs before the explosion.
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"hit", L"boom"}));
    // No step has run since the bullet died, so it is not deleted yet and can still be called.
    bullet->OnHit(monster);
    bullet->Explode();
    EXPECT_EQ(ConsoleTest::Calls().size(), 2u) << "a dead bullet neither hits nor explodes";
}

// Each effect a bullet fired by a cause applies gets a fresh bullet source
// chained to that cause; a bullet without a cause uses its own source.
TEST_F(CBulletTest, EachEffectGetsAFreshBulletSourceChainedToTheCause)
{
    // A damage effect is used because its source reaches the target's controller through
    // OnDamaged, where the keeper can store it.
    XmlDocument document(folder.Write("damage.xml", "<effect type=\"damage\"><amount value=\"1\"/></effect>"),
                         "effect");
    std::unique_ptr<CEffectHandle> damage(
        CEffectManager::GetSingleton()->LoadEffect(document, document.GetRoot()));
    ASSERT_NE(damage, nullptr);
    CActor* target = MakeActor({10.2f, 10.0f});
    // Enough HP for the four hits of the two passes, so the target stays alive throughout.
    target->mStats.mCurrent.Set(aMaxHP, 100.0f);
    target->mStats.mHP = 100.0f;
    // The target takes over the controller, so the plain pointer taken next is the test's only way
    // to it and is valid as long as the target keeps it.
    auto keeper = std::make_unique<SourceKeeper>(target);
    SourceKeeper* sources = keeper.get();
    target->mController = std::move(keeper);
    CActor cause(L"cause");
    const RefCntPtr<CEffectSource> causeSource = CEffectSource::Init(eskActor, &cause);
    for (bool withCause : {true, false})
    {
        SCOPED_TRACE(withCause ? "with a cause" : "without");
        sources->sources.clear();
        CBullet* bullet = MakeBullet({10.0f, 10.0f}, {0.0f, 0.0f});
        bullet->mHitFilter = PHYSICAL_MONSTER;
        bullet->mHitEffect = damage.get();
        if (withCause)
            bullet->SetCauseSource(causeSource);
        bullet->OnHit(target);
        // The first hit killed the bullet and a dead one ignores OnHit, so it is revived for the
        // second. A step in between would delete it.
        bullet->mDead = false;
        bullet->OnHit(target);
        ASSERT_EQ(sources->sources.size(), 2u);
        for (const RefCntPtr<CEffectSource>& source : sources->sources)
        {
            EXPECT_EQ(source->mPrimary.kind, eskBullet);
            EXPECT_EQ(source->mSecondary.next.Get(), withCause ? causeSource.Get() : nullptr);
        }
        // With a cause the two hits bring two different sources; without one both bring the
        // bullet's own.
        EXPECT_EQ(sources->sources[0].Get() == sources->sources[1].Get(), !withCause);
        bullet->mDead = true;
    }
}
