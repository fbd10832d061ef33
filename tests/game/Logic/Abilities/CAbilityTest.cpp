/*
 * Checks how abilities are loaded from XML and what they do when performed, strike or test a
 * target for reach. A test hands a name, a class and an XML body to AbilityTest::Write, gets back
 * a CAbility or null, and then either reads its fields or runs it with a CActor as the caster.
 * Results show up in two shared places: the word log of the console commands, which the fixture
 * empties before a test, and the physical manager's registry, from which detectors are picked out.
 * Table-driven tests write a separately numbered ability file per row where the XML differs.
 */
#include "Logic/Abilities/CAbility.h"
#include "Logic/AI/CAIAbilityHint.h"
#include "Logic/Abilities/CBulletEmitter.h"
#include "Logic/CActor.h"
#include "Logic/CDetector.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Stats/CRPGCalc.h"
#include "commands/CCommands.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "support/ConsoleTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace
{
class CAbilityTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for every test, so the log of recorded calls starts empty
    // each time. The log outlives a single test; without the clear, words from an earlier test
    // would break the exact comparisons of RecordedWords(). The commands are registered here
    // because the test-record effects depend on them.
    CAbilityTest()
    {
        CRPGCalc::GetSingleton();
        ConsoleTest::RegisterTestCommands();
        ConsoleTest::Calls().clear();
    }

    // The detectors alive, in the registry's order.
    static std::vector<CDetector*> Detectors()
    {
        // Actors sit in the same registry, so the cast is what leaves them out. The result is a
        // snapshot: a strike made afterwards is not in it, and the tests call this again after
        // each one.
        std::vector<CDetector*> detectors;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (CDetector* detector = dynamic_cast<CDetector*>(physical))
                detectors.push_back(detector);
        return detectors;
    }
};
} // namespace

TEST_F(CAbilityTest, EveryPartOfTheFileIsRead)
{
    // The cost, delay, cooldown, cast time, range and width all have different values, so a number
    // read into the wrong field fails a check. The four effects (main, self, cast-time and delay)
    // sit side by side to show that each ends up in its own member.
    CAbility* bolt = AbilityTest::Write(
        "bolt", "melee",
        "<name>Bolt</name><icon>bolt.png</icon><unavailable-icon>bolt-off.png</unavailable-icon>"
        "<description>Hits</description><manacost value=\"4\"/><delay value=\"0.3\"/>"
        "<cooldown value=\"2\"/><casttime value=\"0.5\"/><range value=\"1.5\"/><width value=\"90\"/>"
        "<trigger>aa</trigger><max-level value=\"3\"/>" +
            AbilityTest::Recording("hit") +
            "<self-effect type=\"console\"><text>test-record self</text></self-effect>"
            "<cast-time-effect type=\"console\"><text>test-record cast</text></cast-time-effect>"
            "<delay-effect type=\"console\"><text>test-record delay</text></delay-effect>"
            "<ai-hint><player-distance>3</player-distance><hp-less>2</hp-less><hp-more>-1</hp-more></"
            "ai-hint>");
    // Fatal on purpose, as every following line dereferences the pointer.
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->GetTypeName(), std::string("CAbility"));
    EXPECT_EQ(bolt->mDisplayName, L"Bolt");
    EXPECT_EQ(bolt->mDescription, L"Hits");
    EXPECT_EQ(bolt->mIcon, "bolt.png");
    EXPECT_EQ(bolt->mUnavailableIcon, "bolt-off.png");
    EXPECT_EQ(bolt->mClass, acMelee);
    EXPECT_EQ(bolt->mTrigger, "aa");
    EXPECT_EQ(bolt->mWidth, 90.0f);
    // Evaluated with an empty context, a value without a gain gives the plain number from the
    // file.
    EXPECT_EQ(bolt->mManaCost.Evaluate({}), 4.0f);
    EXPECT_EQ(bolt->mDelay.Evaluate({}), 0.3f);
    EXPECT_EQ(bolt->mCooldown.Evaluate({}), 2.0f);
    EXPECT_EQ(bolt->mCastTime.Evaluate({}), 0.5f);
    EXPECT_EQ(bolt->mRange.Evaluate({}), 1.5f);
    EXPECT_NE(bolt->mEffect, nullptr);
    EXPECT_NE(bolt->mSelfEffect, nullptr);
    EXPECT_NE(bolt->mCastTimeEffect, nullptr);
    EXPECT_NE(bolt->mDelayEffect, nullptr);
    // The body has no focus-mana-cost, and that is what leaves an ability without focus.
    EXPECT_FALSE(bolt->mFocus);
    EXPECT_EQ(bolt->mMaxLevel, 3);
    EXPECT_TRUE(bolt->mBuyable);
    ASSERT_NE(bolt->mAIHint, nullptr);
    EXPECT_EQ(bolt->mAIHint->mAbility, bolt);
    EXPECT_EQ(bolt->mAIHint->mPlayerDistance, 3.0f);
    // The hint in the file names no angle; -1 is what the field holds then.
    EXPECT_EQ(bolt->mAIHint->mPlayerAngle, -1.0f);
    // The health shares are taken into 0 .. 1.
    EXPECT_EQ(bolt->mAIHint->mHpLess, 1.0f);
    // The file gives 2 for hp-less and -1 for hp-more, so the pair covers both ends of the clamp:
    // 2 comes down to 1 and -1 comes up to 0.
    EXPECT_EQ(bolt->mAIHint->mHpMore, 0.0f);
}

TEST_F(CAbilityTest, TheKindAndClassDecideWhetherAFileLoads)
{
    // One file to load and the outcome expected. The class and trigger expectations are compared
    // just for rows that load; in the failing rows they are placeholders.
    struct Case
    {
        const char* what;
        const char* type;
        const char* abilityClass;
        const char* body;
        bool loads;
        EAbilityClass expectedClass;
        const char* trigger;
        // What the ability's reader says of a file it does not load, before
        // the resource manager's own line.
        const char* said;
    };
    // The warnings quote the file name, which is built from the row's index: the first row is
    // written as kind0, the second as kind1. A row inserted ahead of the failing ones shifts the
    // names, and the quoted texts must then be renumbered.
    const Case cases[] = {
        {"an effect file", "effect", "self", "<trigger>a</trigger>", false, acNone, "",
         "warning: CAbility::Load - abilities/kind0.xml is of the type \"effect\", not \"ability\"; not "
         "loaded\n"},
        {"no class", "ability", "", "<trigger>a</trigger>", false, acNone, "",
         "warning: CAbility::Load - abilities/kind1.xml has the class \"\", none of melee, self, bullet, "
         "passive "
         "and export; not loaded\n"},
        {"an unknown class", "ability", "magic", "<trigger>a</trigger>", false, acNone, "",
         "warning: CAbility::Load - abilities/kind2.xml has the class \"magic\", none of melee, self, "
         "bullet, "
         "passive and export; not loaded\n"},
        {"self", "ability", "self", "<trigger>ab</trigger>", true, acSelf, "ab", ""},
        {"a passive has no trigger", "ability", "passive", "<trigger>ab</trigger>", true, acPassive, "", ""},
        {"an export has no trigger", "ability", "export", "<trigger>ab</trigger>", true, acExport, "", ""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordedDiagnostics diagnostics;
        CAbility* ability = AbilityTest::Write("kind" + std::to_string(n++), c.abilityClass, c.body, c.type);
        EXPECT_EQ(ability != nullptr, c.loads);
        // An empty text means that no warning at all may appear. A non-empty one is looked for as
        // a part of the output, since the resource manager adds a line of its own after it.
        if (*c.said)
        {
            EXPECT_THAT(diagnostics.Text(), testing::HasSubstr(c.said));
        }
        else
        {
            EXPECT_EQ(diagnostics.Text().find("warning"), std::string::npos) << diagnostics.Text();
        }
        // Rows that are meant to fail end here. It also keeps a row that fails unexpectedly from
        // dereferencing null, so the remaining rows still run.
        if (!ability)
            continue;
        EXPECT_EQ(ability->mClass, c.expectedClass);
        EXPECT_EQ(ability->mTrigger, c.trigger);
        // Without "max-level" it can be bought at any level.
        EXPECT_EQ(ability->mMaxLevel, INT_MAX);
        EXPECT_TRUE(ability->mBuyable);
    }
    // The counterpart of the defaults checked in the loop: an explicit max-level replaces INT_MAX,
    // and no-buy clears mBuyable.
    CAbility* inborn = AbilityTest::Write("inborn", "passive", "<max-level value=\"4\"/><no-buy/>");
    ASSERT_NE(inborn, nullptr);
    EXPECT_FALSE(inborn->mBuyable);
    EXPECT_EQ(inborn->mMaxLevel, 4);
}

TEST_F(CAbilityTest, ABulletAbilityHandsItsRootAndEffectToItsEmitter)
{
    CAbility* volley = AbilityTest::Write(
        "volley", "bullet", "<trigger>ab</trigger><count value=\"3\"/>" + AbilityTest::Recording("hit"));
    ASSERT_NE(volley, nullptr);
    // No range is given in the file, and a bullet ability still loads, with a range of 0.
    EXPECT_EQ(volley->mRange.Evaluate({}), 0.0f);
    ASSERT_NE(volley->mBulletEmitter, nullptr);
    ASSERT_NE(volley->mBulletEmitter->mEffect, nullptr);
    // The emitter starts at the same first cell as the ability, so both run the same effect.
    EXPECT_EQ(volley->mBulletEmitter->mEffect->mFirstCell, volley->mEffect->mFirstCell);

    CAbility* ranged = AbilityTest::Write("ranged", "bullet", "<range value=\"6\"/>");
    ASSERT_NE(ranged, nullptr);
    EXPECT_EQ(ranged->mRange.Evaluate({}), 6.0f);
    // An emitter exists for a bullet ability even when the file has no effect; just its effect is
    // null.
    EXPECT_EQ(ranged->mBulletEmitter->mEffect, nullptr);

    CAbility* focus = AbilityTest::Write("focus", "self",
                                         "<focus-mana-cost value=\"3\"/><focus-max-duration value=\"4\"/>");
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->mFocus);
    EXPECT_EQ(focus->mFocusManaCost.Evaluate({}), 3.0f);
    EXPECT_EQ(focus->mFocusMaxDuration.Evaluate({}), 4.0f);
    // Without a mana cost a duration is not read: no focus.
    CAbility* unfocused = AbilityTest::Write("unfocused", "self", "<focus-max-duration value=\"4\"/>");
    ASSERT_NE(unfocused, nullptr);
    EXPECT_FALSE(unfocused->mFocus);
    // The 4 in the file is ignored and the duration stays 0.
    EXPECT_EQ(unfocused->mFocusMaxDuration.Evaluate({}), 0.0f);
}

TEST_F(CAbilityTest, PerformingRunsTheEffectsOfTheClassOnTheCaster)
{
    CActor caster(L"caster");
    CAbility* heal = AbilityTest::Write("heal", "self", AbilityTest::Recording("heal"));
    CAbility* strike =
        AbilityTest::Write("strike", "melee",
                           "<self-effect type=\"console\"><text>test-record self</text></self-effect>" +
                               AbilityTest::Recording("hit"));
    CAbility* bare = AbilityTest::Write(
        "bare", "melee", "<self-effect type=\"console\"><text>test-record bare</text></self-effect>");
    CAbility* passive = AbilityTest::Write("passive", "passive", AbilityTest::Recording("passive"));
    ASSERT_TRUE(heal && strike && bare && passive);

    // Three calls, one recorded word: a null caster makes Perform do nothing, and so does a
    // passive ability, though both abilities have an effect that would record.
    CAbility::Perform(nullptr, heal, {}, {});
    CAbility::Perform(&caster, heal, {}, {});
    CAbility::Perform(&caster, passive, {}, {});
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"heal"});

    CAbility::Perform(&caster, strike, {}, {});
    // The self effect runs at once on the caster. "hit" is missing from the log because the main
    // effect is handed to the detector, which has touched nothing yet.
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"heal", L"self"}));
    EXPECT_EQ(Detectors().size(), 1u);
    // Without an effect there is nothing to strike with: no detector.
    CAbility::Perform(&caster, bare, {}, {});
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"heal", L"self", L"bare"}));
    // Still the one detector left by the earlier strike, while the self effect of the bare ability
    // did run.
    EXPECT_EQ(Detectors().size(), 1u);
}

// A player's strike also leaves a detector of the same reach and cone that
// talks to the NPC it touches and applies nothing.
TEST_F(CAbilityTest, AMeleeStrikeLeavesADetectorOfOneStepInItsCone)
{
    // The filter is the set of categories the striking detector may touch, which follows from the
    // caster's category. The last field says whether a second, talking detector is expected.
    struct Case
    {
        const char* what;
        uint32_t casterCategory;
        const char* width;
        uint32_t filter;
        bool talks;
    };
    const Case cases[] = {
        {"a monster strikes players", PHYSICAL_MONSTER, "90", PHYSICAL_PLAYER, false},
        {"a player strikes monsters and lairs", PHYSICAL_PLAYER, "90", PHYSICAL_HOSTILES, true},
        {"width 0 still strikes straight ahead", PHYSICAL_PLAYER, "0", PHYSICAL_HOSTILES, true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CAbility* slash =
            AbilityTest::Write("slash" + std::to_string(n++), "melee",
                               "<range value=\"1\" linear-gain=\"0.5\"/><width value=\"" +
                                   std::string(c.width) + "\"/>" + AbilityTest::Recording("hit"));
        ASSERT_NE(slash, nullptr);
        CActor caster(L"caster");
        caster.mCategory = c.casterCategory;
        caster.SetPosition(sf::Vector2f(3.0f, 4.0f), true);
        caster.mRotation = 90;
        // Level 2 is chosen so that the gain shows in the reach: 1 + 0.5 * 2 = 2, the radius
        // expected below. At the base range alone it would be 1.
        RefCntPtr<CExecutionContext> context = CExecutionContext::CreateAtLevel(&caster, &caster, nullptr, 2);
        // Detectors of earlier rows are still in the registry, so the new ones are counted from
        // here. They come at the end, which makes this number the index of the first new one as
        // well.
        const size_t before = Detectors().size();
        CAbility::MeleeStrike(context, slash, &caster);
        const std::vector<CDetector*> detectors = Detectors();
        // Must be fatal: the indexing that follows relies on the new detectors being there.
        ASSERT_EQ(detectors.size(), before + (c.talks ? 2 : 1));
        const CDetector* detector = detectors[before];
        EXPECT_EQ(detector->mCategory, PHYSICAL_DETECTOR);
        EXPECT_EQ(detector->mPosition, sf::Vector2f(3.0f, 4.0f));
        // The range at the context's level.
        EXPECT_FLOAT_EQ(detector->mRadius, 2.0f);
        EXPECT_EQ(detector->mFilter, c.filter);
        EXPECT_EQ(detector->mFlags, 12);
        // The width becomes the cone angle unchanged, 0 included.
        EXPECT_EQ(detector->mConeAngle, std::stof(c.width));
        EXPECT_EQ(detector->mRotation, 90);
        EXPECT_EQ(detector->mFramesLeft, 1);
        EXPECT_EQ(detector->mEffect, slash->mEffect->mFirstCell);
        // The detector keeps the very context it was struck with, not a copy.
        EXPECT_EQ(detector->mParentContext.Get(), context.Get());
        ASSERT_TRUE(detector->mCauseSource);
        EXPECT_EQ(detector->mCauseSource->mPrimary.kind, eskAbility);
        EXPECT_EQ(detector->mCauseSource->mPrimary.ability, slash);
        EXPECT_EQ(detector->mCauseSource->mSecondary.object.Get(), &caster);
        ASSERT_TRUE(detector->mOwnSource);
        EXPECT_EQ(detector->mOwnSource->mPrimary.kind, eskDetector);
        // The sources form a chain: the detector's own source leads to the strike's source, which
        // names the ability and, as its object, the caster.
        EXPECT_EQ(detector->mOwnSource->mSecondary.next.Get(), detector->mCauseSource.Get());
        if (!c.talks)
            continue;
        const CDetector* talk = detectors.back();
        EXPECT_EQ(talk->mPosition, sf::Vector2f(3.0f, 4.0f));
        EXPECT_FLOAT_EQ(talk->mRadius, 2.0f);
        EXPECT_EQ(talk->mFilter, static_cast<uint32_t>(PHYSICAL_NPC));
        EXPECT_EQ(talk->mFlags, CDetector::kTalk | CDetector::kConeTest);
        EXPECT_EQ(talk->mConeAngle, std::stof(c.width));
        EXPECT_EQ(talk->mRotation, 90);
        EXPECT_EQ(talk->mFramesLeft, 1);
        // Effects are held as cell indices, and a negative one stands for no effect.
        EXPECT_LT(talk->mEffect, 0);
        // It names the strike, which the conversation it starts interrupts.
        EXPECT_EQ(talk->mCauseSource.Get(), detector->mCauseSource.Get());
    }
}

TEST_F(CAbilityTest, ATargetIsInReachWithinTheRangePlusItsRadiusAndInsideTheCone)
{
    // With a range of 2 and a target radius of 0.5 the limit is 2.5 from the caster, so 2.4 is in
    // reach and 2.6 is not.
    CAbility* poke = AbilityTest::Write("poke", "melee", "<range value=\"2\"/><width value=\"60\"/>");
    ASSERT_NE(poke, nullptr);
    CActor caster(L"caster");
    caster.mRotation = 270; // facing +x
    CActor target(L"target");
    target.mRadius = 0.5f;
    struct Case
    {
        const char* what;
        float x;
        float y;
        bool inReach;
    };
    // The last two rows are near enough and fail on the cone alone. The target at (0.5, 1.9) is
    // about 1.96 away, yet lies some 75 degrees off the facing direction, far outside a cone 60
    // wide.
    const Case cases[] = {
        {"straight ahead, within range", 1.5f, 0.0f, true},
        {"the target's edge within range", 2.4f, 0.0f, true},
        {"the target's edge out of range", 2.6f, 0.0f, false},
        {"behind the caster", -1.5f, 0.0f, false},
        {"far to the side of the cone", 0.5f, 1.9f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        target.SetPosition(sf::Vector2f(c.x, c.y), true);
        EXPECT_EQ(CAbility::IsTargetInReach(&target, poke, &caster, {}), c.inReach);
    }
}
