#include "Logic/CActor.h"

#include "GUI/CMessageSystem.h"
#include "Logic/CActorController.h"
#include "Logic/CActorTemplate.h"
#include "Logic/CBleeder.h"
#include "Logic/CDropManager.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CObstacle.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/animations/AnimSet.h"
#include "Rendering/animations/AnimationState.h"
#include "Utils/Random.h"
#include "audio/CAudioManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/MapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

using System::Resource::CResourceManager;

namespace
{
// The walker of the sample data: a "death" animation, a wounded set and
// "damaged" sounds; kept beside the fixture game, whose palette lists only
// its own templates.
const char* const kDyingWalker = "tests/data/actors/dying-walker.xml";
// The fixture's walker has no "death" animation and no "damaged" sound.
const char* const kWalker = "data/physicals/monsters/walker.xml";

class CActorTest : public testing::Test
{
protected:
    CActorTest()
    {
        MapTest::Start();
        FixtureData::Install("actors/dying-walker.xml");
        EngineSeedRand(1234);
        logic = CLogic::GetSingleton();
    }

    static CActor* Spawn(const char* file, const std::wstring& name = L"")
    {
        CPhysicalTemplate* physicalTemplate = CResourceManager::GetSingleton()->GetTemplate(file);
        EXPECT_NE(physicalTemplate, nullptr);
        auto* actor = dynamic_cast<CActor*>(physicalTemplate->CreatePhysical(name));
        EXPECT_NE(actor, nullptr);
        return actor;
    }

    static CPlayer* SpawnPlayer()
    {
        auto* player = dynamic_cast<CPlayer*>(Spawn("data/player/player0.xml", L"player0"));
        CPlayerManager::GetSingleton()->RegisterPlayer(player, 0);
        return player;
    }

    // Exactly 100 HP of 100, no resistance in the way.
    static void FullHealth(CActor* actor)
    {
        actor->mStats.mCurrent.Set(aMaxHP, 100.0f);
        actor->mStats.mHP = 100.0f;
    }

    static std::wstring LastFloatingText()
    {
        const auto& texts = CMessageSystem::GetSingleton()->GetFloatingTexts();
        return texts.empty() ? std::wstring() : texts.back().text;
    }

    CLogic* logic = nullptr;
};
} // namespace

// Half the maximum HP still looks healthy; below half the second set of
// the template takes over.
TEST_F(CActorTest, BelowHalfHealthTheActorLooksWounded)
{
    CActor* walker = Spawn(kDyingWalker);
    auto* actorTemplate = dynamic_cast<CActorTemplate*>(walker->mTemplate.Get());
    ASSERT_EQ(actorTemplate->mAnimSets.size(), 2u);
    FullHealth(walker);
    ASSERT_EQ(walker->mAnimationSet, actorTemplate->mAnimSets[0].get());
    walker->Update(0.025f);
    ASSERT_EQ(walker->mAnimation,
              GetAnimSetAnimation(actorTemplate->mAnimSets[0].get(), CActor::kSlotDefault));

    walker->TakeDamage(50.0f, dtVorpal, {});
    EXPECT_FLOAT_EQ(walker->mStats.mHP, 50.0f);
    EXPECT_EQ(walker->mAnimationSet, actorTemplate->mAnimSets[0].get());
    walker->TakeDamage(1.0f, dtVorpal, {});
    EXPECT_EQ(walker->mAnimationSet, actorTemplate->mAnimSets[1].get());
    // The standing animation of the wounded set took over.
    EXPECT_EQ(walker->mAnimation,
              GetAnimSetAnimation(actorTemplate->mAnimSets[1].get(), CActor::kSlotDefault));
}

// Difficulty 2: a player takes twice the damage and sees it; a monster half
// of it, while its number shows the damage dealt.
TEST_F(CActorTest, TheDifficultyScalesDamageBothWays)
{
    ASSERT_TRUE(logic->SetDifficultyFactor(2.0f));
    CPlayer* player = SpawnPlayer();
    CActor* monster = Spawn(kWalker);
    FullHealth(player);
    FullHealth(monster);

    player->TakeDamage(10.0f, dtVorpal, {});
    EXPECT_FLOAT_EQ(player->mStats.mHP, 80.0f);
    EXPECT_EQ(LastFloatingText(), L"20");
    monster->TakeDamage(10.0f, dtVorpal, {});
    EXPECT_FLOAT_EQ(monster->mStats.mHP, 95.0f);
    EXPECT_EQ(LastFloatingText(), L"10");
    EXPECT_EQ(CMessageSystem::GetSingleton()->GetFloatingTexts().back().color, sf::Color(255, 0, 0, 255));
    EXPECT_EQ(CMessageSystem::GetSingleton()->GetFloatingTexts().back().physical.Get(), monster);
}

// A factor that is no number, zero or negative is refused: it would divide
// by zero or turn damage into healing.
TEST_F(CActorTest, TheDifficultyFactorStaysFiniteAndPositive)
{
    for (float refused :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        EXPECT_FALSE(logic->SetDifficultyFactor(refused)) << refused;
        EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 1.0f);
    }
    logic->SetDifficultyLevel(2);
    EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 1.5f);
    logic->SetDifficultyLevel(7);
    EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 1.5f);
}

// Amounts that are no finite number leave the HP as they were, so the actor
// can still die.
TEST_F(CActorTest, NonFiniteDamageAndHealingAreIgnored)
{
    CActor* monster = Spawn(kWalker);
    FullHealth(monster);
    monster->TakeDamage(30.0f, dtVorpal, {});
    for (float amount : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()})
    {
        monster->TakeDamage(amount, dtVorpal, {});
        monster->Heal(amount);
        EXPECT_FLOAT_EQ(monster->mStats.mHP, 70.0f);
    }
    monster->Heal(10.0f);
    EXPECT_FLOAT_EQ(monster->mStats.mHP, 80.0f);
    EXPECT_EQ(LastFloatingText(), L"10");
    EXPECT_EQ(CMessageSystem::GetSingleton()->GetFloatingTexts().back().color, sf::Color(0, 255, 0, 255));
    monster->TakeDamage(200.0f, dtVorpal, {});
    EXPECT_TRUE(monster->mDead);
}

// The blow that kills a monster bleeds and shows its number; a second blow
// in the same step (a volley's next bolt, a chain's next spark) finds it
// dead, with or without a death to play, and neither bleeds nor shows one.
TEST_F(CActorTest, AKilledMonsterHitAgainShedsNoBloodAndShowsNoNumber)
{
    for (const char* file : {kDyingWalker, kWalker})
    {
        SCOPED_TRACE(file);
        CActor* monster = Spawn(file);
        FullHealth(monster);
        const auto& texts = CMessageSystem::GetSingleton()->GetFloatingTexts();
        const auto& effects = CGraphicalEffects::GetSingleton()->GetEffects();
        const size_t textsBefore = texts.size();
        const size_t effectsBefore = effects.size();
        monster->TakeDamage(150.0f, dtVorpal, {});
        ASSERT_TRUE(monster->IsDead());
        EXPECT_EQ(texts.size(), textsBefore + 1);
        EXPECT_EQ(LastFloatingText(), L"150");
        const size_t effectsOfTheKill = effects.size();
        EXPECT_GT(effectsOfTheKill, effectsBefore);
        const float hp = monster->mStats.mHP;

        monster->TakeDamage(20.0f, dtVorpal, {});
        EXPECT_EQ(texts.size(), textsBefore + 1);
        EXPECT_EQ(effects.size(), effectsOfTheKill);
        EXPECT_FLOAT_EQ(monster->mStats.mHP, hp);
    }
}

// 12.7 experience at difficulty 1.5: 12 x 1.5 = 18 points, paid once however
// often the monster is killed.
TEST_F(CActorTest, KillingPaysExperienceAndScoreOnce)
{
    CPlayer* player = SpawnPlayer();
    logic->SetDifficultyLevel(2);
    logic->mScore = 0;
    for (const char* file : {kDyingWalker, kWalker})
    {
        SCOPED_TRACE(file);
        CActor* monster = Spawn(file);
        monster->mXpValue = 12.7f;
        const float xp = player->mXp;
        const uint32_t score = logic->mScore;
        monster->Kill();
        EXPECT_FLOAT_EQ(player->mXp, xp + 12.7f);
        EXPECT_EQ(logic->mScore, score + 18u);
        EXPECT_TRUE(monster->IsDead());
        EXPECT_TRUE(monster->mKilled);
        monster->Kill();
        monster->TakeDamage(500.0f, dtVorpal, {});
        EXPECT_FLOAT_EQ(player->mXp, xp + 12.7f);
        EXPECT_EQ(logic->mScore, score + 18u);
    }
    // A player's death gives no score.
    const uint32_t score = logic->mScore;
    player->mXpValue = 5.0f;
    player->Kill();
    EXPECT_EQ(logic->mScore, score);
}

// With a "death" animation the actor lies dying for its length, under the
// living; without one it is gone at the next dead sweep.
TEST_F(CActorTest, DeathWithAndWithoutADeathAnimation)
{
    CActor* dying = Spawn(kDyingWalker, L"dying");
    CActor* falling = Spawn(kWalker, L"falling");
    dying->Kill();
    falling->Kill();
    EXPECT_TRUE(falling->mDead);
    EXPECT_EQ(falling->mMotionState, CActor::msFree);

    EXPECT_EQ(dying->mMotionState, CActor::msDying);
    EXPECT_FALSE(dying->mDead);
    EXPECT_EQ(dying->mLayer, CActor::kDyingLayer);
    CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"falling"), nullptr);

    // The death animation is 0.5 s long.
    float elapsed = 0.0f;
    while (!dying->mDead && elapsed < 2.0f)
    {
        dying->Update(0.025f);
        elapsed += 0.025f;
        if (elapsed < 0.45f)
        {
            ASSERT_FALSE(dying->mDead) << elapsed;
        }
    }
    EXPECT_TRUE(dying->mDead);
    EXPECT_NEAR(elapsed, 0.55f, 0.06f);
    EXPECT_FLOAT_EQ(dying->mStats.mHP, 0.0f);
    ASSERT_NE(dying->mDisplayable->GetAnimationState(), nullptr);
    EXPECT_EQ(dying->mDisplayable->GetAnimationState()->animation->name, "walker-death");
    EXPECT_FALSE(dying->mDisplayable->GetAnimationState()->looping);
}

// A 0.0005-degree step turns without counting as turning; wrapping keeps
// 0..360 whatever the step, and a step that is no number turns nothing.
TEST_F(CActorTest, TurningWrapsAndIgnoresNonFiniteSteps)
{
    CActor* monster = Spawn(kWalker);
    CActorController* controller = monster->mController.get();
    ASSERT_NE(controller, nullptr);
    const struct
    {
        float step;
        float angle;
        int rotation;
        int moveKind;
    } steps[] = {
        {0.0005f, 0.0005f, 0, CActor::mkStanding},
        {10.0f, 10.0005f, 10, CActor::mkTurning},
        {-30.0f, 340.0005f, 340, CActor::mkTurning},
        {380.0f, 0.0005f, 0, CActor::mkTurning},
        {std::numeric_limits<float>::quiet_NaN(), 0.0005f, 0, CActor::mkStanding},
        {std::numeric_limits<float>::infinity(), 0.0005f, 0, CActor::mkStanding},
        {720.0f, 0.0005f, 0, CActor::mkTurning},
    };
    for (const auto& s : steps)
    {
        monster->mMoveKind = CActor::mkStanding;
        controller->Turn(s.step);
        EXPECT_NEAR(controller->mAngle, s.angle, 1e-3f) << s.step;
        EXPECT_EQ(monster->mRotation, s.rotation) << s.step;
        EXPECT_EQ(monster->mMoveKind, s.moveKind) << s.step;
    }
    // A whole turn from 0 stays 360, as the step-wise wrap gives it.
    controller->mAngle = 0.0f;
    controller->Turn(720.0f);
    EXPECT_FLOAT_EQ(controller->mAngle, 360.0f);
    // A huge step ends at once inside the turn.
    controller->Turn(1e30f);
    EXPECT_GE(controller->mAngle, 0.0f);
    EXPECT_LE(controller->mAngle, 360.0f);
}

// Strafing right while walking forward at rotation 0: the move kind is
// walking and the speed is the given one along the normalised sum.
TEST_F(CActorTest, MovingDiagonallyIsNoFaster)
{
    CActor* monster = Spawn(kWalker);
    CActorController* controller = monster->mController.get();
    controller->mStrafe = 1;
    controller->mForward = 1;
    controller->Move(3.0f);
    EXPECT_EQ(monster->mMoveKind, CActor::mkWalking);
    EXPECT_NEAR(monster->mVelocity.x, 3.0f / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(monster->mVelocity.y, -3.0f / std::sqrt(2.0f), 1e-4f);

    controller->mForward = 0;
    controller->Move(2.0f);
    EXPECT_EQ(monster->mMoveKind, CActor::mkStrafing);
    EXPECT_NEAR(monster->mVelocity.x, 2.0f, 1e-4f);

    // A held actor neither moves nor turns, and its controller stops it.
    monster->mHoldCount = 1;
    monster->Update(0.025f);
    ASSERT_EQ(monster->mMotionState, CActor::msHeld);
    controller->mForward = 1;
    controller->Move(5.0f);
    controller->Turn(45.0f);
    EXPECT_NEAR(monster->mVelocity.x, 2.0f, 1e-4f);
    EXPECT_EQ(monster->mRotation, 0);
    controller->Update(0.025f);
    EXPECT_EQ(monster->mVelocity, sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(controller->mForward, 0);
    EXPECT_EQ(monster->mMoveKind, CActor::mkStanding);
}

// A knockback holds the actor while its speed times its strength is above
// 0.5; the strength decays by 4 a second.
TEST_F(CActorTest, AKnockbackHoldsWhileItIsStrong)
{
    CActor* monster = Spawn(kWalker);
    monster->mStats.mCurrent.Set(aMass, 1.0f);
    monster->ApplyKnockback(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(monster->mKnockbackVelocity[0], 1.0f);
    EXPECT_FLOAT_EQ(monster->mKnockbackFactor, 1.0f);
    int heldFrames = 0;
    for (int frame = 0; frame < 20; ++frame)
    {
        const float strength = std::hypot(monster->mKnockbackVelocity[0], monster->mKnockbackVelocity[1]) *
                               monster->mKnockbackFactor;
        monster->Update(0.025f);
        EXPECT_EQ(monster->mMotionState, strength > 0.5f ? CActor::msHeld : CActor::msFree) << frame;
        heldFrames += monster->mMotionState == CActor::msHeld ? 1 : 0;
    }
    // 1.0, 0.9 ... 0.6 are above 0.5 (0.5 itself, in floats, may be just
    // above).
    EXPECT_GE(heldFrames, 5);
    EXPECT_LE(heldFrames, 6);
    EXPECT_GT(monster->mVelocity.x, 0.0f);

    // A push that would be no number (no mass) is ignored.
    CActor* massless = Spawn(kWalker);
    massless->mStats.mCurrent.Set(aMass, 0.0f);
    massless->ApplyKnockback(1.0f, 0.0f);
    EXPECT_EQ(massless->mKnockbackFactor, 0.0f);
    EXPECT_FLOAT_EQ(massless->mKnockbackVelocity[0], 0.0f);
}

// The animation plays at 1 / (w x w) for a sprite w tiles wide; a sprite of
// no width keeps its speed.
TEST_F(CActorTest, AnimationSpeedFollowsTheWidthButNeverBecomesInfinite)
{
    CActor* monster = Spawn(kWalker);
    ASSERT_NE(monster->mDisplayable, nullptr);
    monster->mDisplayable->SetUniformSize(0.5f);
    monster->Update(0.025f);
    AnimationState* state = monster->mDisplayable->GetAnimationState();
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->speed, 4.0f);
    monster->mDisplayable->SetUniformSize(0.0f);
    monster->Update(0.025f);
    EXPECT_FLOAT_EQ(monster->mDisplayable->GetAnimationState()->speed, 4.0f);
}

// The bleeder: the number rounded by "%.0f", the blood, and a "damaged"
// sound only for an actor whose template lists one.
TEST_F(CActorTest, BleedingShowsTheRoundedAmountAndPlaysDamagedSounds)
{
    Audio::CSoundPlayer* sounds = Audio::CAudioManager::GetSingleton()->GetSoundPlayer();
    CActor* silent = Spawn(kWalker);
    CActor* loud = Spawn(kDyingWalker);
    const struct
    {
        float amount;
        const wchar_t* shown;
    } amounts[] = {{0.4f, L"0"}, {12.6f, L"13"}, {-3.2f, L"-3"}};
    for (const auto& a : amounts)
    {
        silent->GetBleeder()->OnDamage(a.amount, {});
        EXPECT_EQ(LastFloatingText(), a.shown);
    }
    EXPECT_TRUE(sounds->GetPlaying().empty());

    const size_t effects = CGraphicalEffects::GetSingleton()->GetEffects().size();
    loud->GetBleeder()->OnDamage(5.0f, {});
    if (sounds->IsDeviceAvailable())
    {
        EXPECT_EQ(sounds->GetPlaying().size(), 1u);
    }
    // The splat lies where the actor stood, at its default size.
    ASSERT_GT(CGraphicalEffects::GetSingleton()->GetEffects().size(), effects);
    const GraphicalEffectDesc& splat = CGraphicalEffects::GetSingleton()->GetEffects().back()->GetDesc();
    EXPECT_EQ(splat.name, "blood-splat");
    EXPECT_FLOAT_EQ(splat.scale, 0.6f);
    EXPECT_EQ(CGraphicalEffects::GetSingleton()->GetEffects().back()->GetFollowed(), nullptr);

    // A physical that is no actor bleeds without a sound.
    CObstacle* crate = CPhysicalManager::GetSingleton()->Create<CObstacle>(L"");
    CBleeder bleeder(crate);
    const size_t playing = sounds->GetPlaying().size();
    bleeder.OnDamage(2.0f, {});
    EXPECT_EQ(LastFloatingText(), L"2");
    EXPECT_EQ(sounds->GetPlaying().size(), playing);
}

// Destruction callbacks run in order with the owner, object and data;
// removed records do not run.
TEST_F(CActorTest, DestructionCallbacksRunWhenTheActorGoes)
{
    struct Heard
    {
        std::vector<std::pair<CPhysical*, void*>> calls;
    } first, second;
    auto record = [](CPhysical* owner, void* object, void* data)
    { static_cast<Heard*>(object)->calls.emplace_back(owner, data); };
    CActor* monster = Spawn(kWalker, L"watched");
    int data = 0;
    CActor::AddDestructionCallback(&first, record, monster->mDestructionCallbacks, &data);
    CActor::AddDestructionCallback(&second, record, monster->mDestructionCallbacks);
    CActor::AddDestructionCallback(&first, record, monster->mDestructionCallbacks);
    CActor::RemoveDestructionCallbacks(monster->mDestructionCallbacks, &second);
    CPhysicalManager::GetSingleton()->DeletePhysical(L"watched");
    ASSERT_EQ(first.calls.size(), 2u);
    EXPECT_EQ(first.calls[0], std::make_pair(static_cast<CPhysical*>(monster), static_cast<void*>(&data)));
    EXPECT_EQ(first.calls[1].second, nullptr);
    EXPECT_TRUE(second.calls.empty());
}

// A monster that is killed again while it lies dying drops nothing more.
TEST_F(CActorTest, AMonsterDropsOneItemPerDeath)
{
    {
        std::ofstream item("data/items/sure.xml");
        item << "<root type=\"item\"><name value=\"Sure\"/><droprate value=\"2\"/><level value=\"1\"/>"
                "<image filename=\"data/items/potion.png\"/></root>";
        std::ofstream list("data/items/sure-drops.xml");
        list << "<root type=\"droplist\"><item filename=\"data/items/sure.xml\"/></root>";
    }
    ASSERT_EQ(CDropManager::GetSingleton()->LoadItems("data/items/sure-drops.xml"), CDropManager::Loaded);
    auto items = []
    {
        int count = 0;
        for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            count += physical->mCategory == PHYSICAL_ITEM ? 1 : 0;
        return count;
    };
    CActor* monster = Spawn(kDyingWalker);
    ASSERT_NE(dynamic_cast<CEnemy*>(monster), nullptr);
    monster->Kill();
    EXPECT_EQ(items(), 1);
    monster->Update(0.025f);
    monster->Kill();
    monster->TakeDamage(1000.0f, dtVorpal, {});
    EXPECT_EQ(items(), 1);
}
