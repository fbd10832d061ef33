/*
 * Runs detectors on a blank 20 by 20 map and checks which physicals they react to, what they
 * record and when they end. Some tests go through Step, so contacts come from the real physics
 * sweep; others call OnContact and Update by hand to fix the order of events exactly. The
 * physicals live in the singleton CPhysicalManager, which outlasts a test, so the fixture empties
 * it on the way out. A contact is recorded first and used or handed on by the detector's next
 * update, which is why many expectations lag one step behind the touch.
 */
#include "Logic/CDetector.h"

#include "GUI/CDialogDisplayer.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/RecordingEffectWorld.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

using Map::CMapManager;

namespace
{
class CDetectorTest : public testing::Test
{
protected:
    // The map must be loaded before a test creates physicals and steps the physics.
    // BuildEmptyMapXml writes the file that LoadMap then reads.
    CDetectorTest()
    {
        MapTest::Start();
        EXPECT_TRUE(CMapManager::BuildEmptyMapXml(20, 20, "data/maps/blank.xml"));
        EXPECT_TRUE(CMapManager::GetSingleton()->LoadMap("data/maps/blank.xml", true, ""));
    }
    ~CDetectorTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    // The manager keeps what Create returns, so tests end a detector through its counters or
    // KillAll and do not delete it. Frame and time limits are left as created; a test that depends
    // on them sets them itself.
    static CDetector* MakeDetector(const sf::Vector2f& position, float radius, uint32_t filter, int flags)
    {
        CDetector* detector = CPhysicalManager::GetSingleton()->Create<CDetector>(L"");
        detector->SetPosition(position, true);
        detector->SetRadius(radius);
        detector->mFilter = filter;
        detector->mFlags = flags;
        return detector;
    }

    template <typename T = CActor>
    static T* Make(const sf::Vector2f& position, uint32_t category, float radius = 0.5f)
    {
        T* actor = CPhysicalManager::GetSingleton()->Create<T>(L"");
        actor->mCategory = category;
        actor->SetRadius(radius);
        actor->SetPosition(position, true);
        return actor;
    }

    // One game frame: physics, then the manager's updates, both with 0.025 s. An actor placed
    // before a single Step is already recorded as a contact when it returns, but the detector
    // handles that record only in the following Step.
    static void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            CLogic::GetSingleton()->StepPhysics(0.025f);
            CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
        }
    }

    TempFolder folder;
};
} // namespace

// A detector of one frame applies its effect once to each physical of its
// filter in range, all under its one own source chained to the cause.
TEST_F(CDetectorTest, OneFrameAppliesOnceToEachPhysicalInRange)
{
    RecordingEffectWorld world;
    XmlDocument document(folder.Write("hit.xml", "<effect type=\"damage\"><amount value=\"5\"/></effect>"),
                         "effect");
    std::unique_ptr<CEffectHandle> hit(
        CEffectManager::GetSingleton()->LoadEffect(document, document.GetRoot()));
    ASSERT_NE(hit, nullptr);
    // Reach is the sum of both radii, 2 + 0.5 = 2.5. The actor at 12.3 is 2.3 away and is hit
    // although its centre lies outside the detector; the one at 13.0 is 3 away and is missed. The
    // player is close enough but not in the filter.
    CActor* near = Make({10.0f, 10.0f}, PHYSICAL_MONSTER);
    CActor* edge = Make({12.3f, 10.0f}, PHYSICAL_MONSTER);
    Make({13.0f, 10.0f}, PHYSICAL_MONSTER);
    Make({10.5f, 10.5f}, PHYSICAL_PLAYER);
    CDetector* detector = MakeDetector({10.0f, 10.0f}, 2.0f, PHYSICAL_MONSTER, CDetector::kApplyEffect);
    detector->mEffect = hit->mFirstCell;
    detector->mFramesLeft = 1;
    CActor cause(L"cause");
    detector->SetCauseSource(CEffectSource::Init(eskActor, &cause));
    Step();
    ASSERT_EQ(world.damage.size(), 2u);
    std::set<CActor*> struck;
    for (const RecordingEffectWorld::Damage& d : world.damage)
    {
        struck.insert(d.actor);
        EXPECT_EQ(d.source, detector->mOwnSource.Get()) << "one own source";
    }
    // The sources are read now because the following two steps remove the detector, after which
    // its pointer must not be used.
    EXPECT_EQ(detector->mOwnSource->mPrimary.kind, eskDetector);
    EXPECT_EQ(detector->mOwnSource->mSecondary.next.Get(), detector->mCauseSource.Get());
    Step(2);
    EXPECT_EQ(world.damage.size(), 2u);
    EXPECT_EQ(struck, (std::set<CActor*>{near, edge}));
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        EXPECT_EQ(dynamic_cast<CDetector*>(physical), nullptr) << "it ended at its second update";
}

// The cone: the whole other counts, out to the sum of both radii, and only
// inside the opening around the detector's rotation.
TEST_F(CDetectorTest, TheConeTest)
{
    struct Case
    {
        const char* what;
        // In degrees: 0 looks towards smaller y, 90 towards smaller x and 270 towards larger x, as
        // the cases below show.
        int rotation;
        float angle;
        sf::Vector2f other;
        // Added to the detector's 2, so 0.5 gives a reach of 2.5: y 7.8 is 2.2 away and inside, y
        // 7.4 is 2.6 away and outside.
        float radius;
        bool inside;
    };
    // The detector at (10, 10) with radius 2.
    const Case cases[] = {
        {"ahead", 0, 90.0f, {10.0f, 8.5f}, 0.5f, true},
        {"behind", 0, 90.0f, {10.0f, 11.5f}, 0.5f, false},
        {"ahead within both radii", 0, 90.0f, {10.0f, 7.8f}, 0.5f, true},
        {"ahead beyond both radii", 0, 90.0f, {10.0f, 7.4f}, 0.5f, false},
        {"beside, outside the opening", 0, 90.0f, {12.0f, 10.0f}, 0.5f, false},
        {"turned to face it", 270, 90.0f, {12.0f, 10.0f}, 0.5f, true},
        {"an opening of 0 still sees straight ahead", 90, 0.0f, {8.5f, 10.0f}, 0.5f, true},
    };
    CDetector* detector = MakeDetector({10.0f, 10.0f}, 2.0f, PHYSICAL_MONSTER, CDetector::kConeTest);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        detector->mRotation = c.rotation;
        detector->mConeAngle = c.angle;
        CActor* other = Make(c.other, PHYSICAL_MONSTER, c.radius);
        EXPECT_EQ(detector->IsInCone(*other), c.inside);
        // The same answer must come through OnContact: with the mark flag added, a contact sets
        // mTriggered only if the cone test lets it pass. The one detector serves all cases, so
        // mTriggered is cleared before the call.
        detector->mFlags = CDetector::kConeTest | CDetector::kMarkTriggered;
        detector->mTriggered = false;
        detector->OnContact(other);
        EXPECT_EQ(detector->mTriggered, c.inside);
        // Marking the actor dead and running a frame removes it, so it can't touch the detector in
        // a later case.
        other->mDead = true;
        CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    }
}

// A spawn point's detector: what stands on it sets triggered in each sweep,
// which the next update turns into triggered before; a category outside the
// filter records nothing.
TEST_F(CDetectorTest, MarksAndRemembersWhatTouchedItInThePreviousFrame)
{
    CDetector* detector = MakeDetector({10.0f, 10.0f}, 0.5f, PHYSICAL_MONSTER | PHYSICAL_PLAYER,
                                       CDetector::kMarkTriggered | CDetector::kRemember);
    // The NPC stands right on the detector, so only the filter can keep it from being recorded.
    CActor* npc = Make({10.0f, 10.0f}, PHYSICAL_NPC);
    Step(3);
    EXPECT_FALSE(detector->mTriggeredBefore);
    EXPECT_FALSE(detector->mTriggered);
    EXPECT_TRUE(detector->mTouchers.empty());

    CActor* monster = Make({10.2f, 10.0f}, PHYSICAL_MONSTER);
    Step();
    EXPECT_TRUE(detector->mTriggered);
    ASSERT_EQ(detector->mTouchers.size(), 1u);
    EXPECT_EQ(detector->mTouchers[0].Get(), monster);
    // This update moves the first step's mark into mTriggeredBefore; the monster is still there
    // and is recorded again. That second record is what ends up in mPreviousTouchers below, after
    // the monster is gone.
    Step();
    EXPECT_TRUE(detector->mTriggeredBefore);
    monster->mDead = true;
    Step();
    EXPECT_EQ(detector->mPreviousTouchers[0].Get(), nullptr)
        << "a deleted toucher leaves no dangling pointer";
    // The step before had no living toucher left to record, so now there is nothing to hand on and
    // both flags are down.
    Step();
    EXPECT_FALSE(detector->mTriggeredBefore);
    EXPECT_FALSE(detector->mTriggered);
    npc->mDead = true;
}

// A talking detector starts the conversation with the NPC it touched in its
// next update, which interrupts the strike that made the detector; an NPC
// gone or dying in between is left alone.
TEST_F(CDetectorTest, ATalkingDetectorStartsAConversationWithTheNPC)
{
    struct Case
    {
        const char* what;
        int gone; // 0 stays, 1 dying, 2 removed by KillAll
        bool talks;
    };
    const Case cases[] = {
        {"the NPC stays", 0, true},
        {"the NPC starts dying", 1, false},
        {"the NPC is removed", 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GUI::CDialogDisplayer* dialogs = GUI::CDialogDisplayer::GetSingleton();
        // The displayer is a singleton, so its count would otherwise carry over from the case
        // before.
        dialogs->mStartedCount = 0;
        CDetector* detector = MakeDetector({10.0f, 10.0f}, 1.0f, PHYSICAL_NPC, CDetector::kTalk);
        // The striker's performer holds the ability it was interrupted in.
        CAbility strike;
        // Declared after the ability and so destroyed before it: the performer inside never
        // outlives the ability it points to.
        CActor striker(L"striker");
        detector->mCauseSource = CAbility::MakeSource(&strike, &striker);
        CNPC* npc = Make<CNPC>({10.5f, 10.0f}, PHYSICAL_NPC);
        // Contact only stores the target. The conversation waits for Update, which leaves a gap in
        // which the NPC can die or vanish.
        detector->OnContact(npc);
        ASSERT_EQ(detector->mTalkTarget.Get(), npc);
        if (c.gone == 1)
            npc->mMotionState = CActor::msDying;
        if (c.gone == 2)
            CPhysicalManager::GetSingleton()->KillAll(true);
        // Recording begins after the setup, so the text compared below is just what Update prints.
        RecordedDiagnostics diagnostics;
        // KillAll removed the detector along with the NPC, so in that case there is nothing left
        // to update and its pointer is invalid.
        if (c.gone != 2)
            detector->Update(0.025f);
        EXPECT_EQ(dialogs->mStartedCount, c.talks ? 1 : 0);
        EXPECT_EQ(diagnostics.Text() == "I want to talk to you!\n", c.talks);
        EXPECT_EQ(striker.mAbilityPerformer.GetInterrupted(), c.talks ? &strike : nullptr);
        if (c.talks)
        {
            EXPECT_EQ(dialogs->mSpeaker.Get(), npc);
        }
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}

// Frames and time count down; time reaching 0 ends the detector, only NaN
// is unlimited.
TEST_F(CDetectorTest, FramesAndTimeEndIt)
{
    struct Case
    {
        const char* what;
        int frames;
        // Checked before it is reduced: 0.06 goes to 0.035, 0.01 and then below 0 in three
        // updates, and the fourth finds it used up. Frames work alike, so 1 survives one update
        // and ends at the second; -1 sets no limit.
        float time;
        int updatesAlive;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"frames 0 ends at once", 0, nan, 0},
        {"frames 1 lives one update", 1, nan, 1},
        {"frames 3", 3, nan, 3},
        {"time 0 ends at once", -1, 0.0f, 0},
        {"time 0.06 lives three updates", -1, 0.06f, 3},
        {"no limit", -1, nan, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDetector* detector = MakeDetector({10.0f, 10.0f}, 1.0f, PHYSICAL_MONSTER, 0);
        detector->mFramesLeft = c.frames;
        detector->mTimeLeft = c.time;
        int alive = 0;
        // The cap stops the case without limits, whose expected count is the cap itself.
        while (alive < 100)
        {
            detector->Update(0.025f);
            if (detector->mDead)
                break;
            ++alive;
        }
        EXPECT_EQ(alive, c.updatesAlive);
        // Ending also has to switch the detector off, not just mark it dead.
        if (detector->mDead)
        {
            EXPECT_FALSE(detector->mActive);
        }
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}
