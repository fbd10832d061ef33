// A newcomer's first game of the sample adventure in the editor's canvas,
// played by the keys of the keyboard scheme alone: started at the console as
// the readme says, then no console and no god mode, every key a quick tap as
// a person types it, or held while walking and turning. The player seeks the
// monsters of each map out one group at a time and fights them with what a
// new game gives: the fire bolt ("ab", J then K) at a foe it sees past the
// walls, the quick attack (Space) up close or once its mana runs low. The
// skill points its levels bring it spends in the ability window (Tab, and a
// click on a node) as the window offers them; between fights it rests,
// mending its wounds once it has learnt how, and in a fight it mends when
// badly hurt. On the meadow it talks to the villager, rests within sight of
// the Walker King's post while the king stays there, strikes the king first
// from just outside its five tiles, which starts the boss's fight, fells it
// and steps on the switch, which opens the gate with a message, and arrives
// on the chase, where nothing falls on it at once. There it clears the rooms
// one group after the other, the nest and the warden last, which opens the
// exit's gate with a message, walks through the warden's door and the gate
// to the exit and on to the arena, where the vision shows its
// subtitles one after the other; it fells the Hex Queen, a harder fight than
// the king's, whose fall the screen tells and which is the quest's last
// note, told too, and takes the way home to the meadow through the gate that
// her fall opens with a message. The player dying fails, as does any warning
// or error printed on the way.
#include "CGame.h"
#include "CRand.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CCutscenePlayer.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "IFrameListener.h"
#include "Logic/Abilities/SAbilityRecord.h"
#include "Logic/Abilities/SAbilityTreeNode.h"
#include "Logic/CDoor.h"
#include "Logic/CEquipment.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Where a fight is taken up: a monster this near is fought, one farther
// is let be.
constexpr float kFightReach = 6.0f;
// A monster fought that goes farther off than this is let go.
constexpr float kGiveUpReach = 8.0f;
// Nearer than this the fire bolt is cast; farther, the player closes in.
constexpr float kBoltReach = 4.5f;
// Nearer than this the quick attack strikes.
constexpr float kStrikeReach = 2.0f;
// Nearer than this the quick attack is taken even with mana for a bolt.
constexpr float kSlashReach = 1.7f;
// The game's random numbers for the play.
constexpr uint32_t kSeed = 32;

const std::string kWalker = "data/physicals/monsters/walker.xml";
const std::string kShambler = "data/physicals/monsters/shambler.xml";
const std::string kPackWalker = "data/physicals/monsters/pack-walker.xml";
const std::string kFireCaster = "data/physicals/monsters/fire-caster.xml";
const std::string kWarden = "data/physicals/monsters/warden.xml";
const std::string kQueen = "data/physicals/monsters/hex-queen.xml";
const std::string kWalkerKing = "data/physicals/monsters/walker-king.xml";

// The texts the adventure shows on its way.
const std::wstring kGateOpens = L"The gate creaks open.";
const std::wstring kExitGateOpens = L"None is left standing: the east gate creaks open.";
const std::wstring kHomeGateOpens = L"The south-east gate creaks open: the way home.";
const std::wstring kQueenFalls = L"The Hex Queen has fallen!";
const std::wstring kQuestDone = L"Quest complete: the valley is safe.";
const std::wstring kFirstVision = L"Long ago, the valley was quiet.";
const std::wstring kSecondVision = L"Then the Hex Queen woke, and her walkers with her.";

float Distance(const sf::Vector2f& a, const sf::Vector2f& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool OnMap(const char* file)
{
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    return map && map->GetFileName() == file;
}

// When a text was on screen, from the first step that showed it to the last.
struct SShown
{
    float first = 0.0f;
    float last = 0.0f;
};

void NoteShown(std::map<std::wstring, SShown>& shown, const std::wstring& text, float at)
{
    const auto [entry, added] = shown.emplace(text, SShown{at, at});
    entry->second.last = at;
}

// A boss's fight as the player saw it, from the step it began.
struct SBossFight
{
    // Game time when it began and when the boss fell; negative before.
    float began = -1.0f;
    float fell = -1.0f;
    // How far the player stood from the boss as it began.
    float distance = 0.0f;
    // Steps in which the boss's health fell.
    int hits = 0;
    float health = 0.0f;
    // The player's health as it began, and its lowest while it ran.
    float start = 0.0f;
    float lowest = 0.0f;
    // The health the fight cost the player at its worst.
    float Cost() const { return start - lowest; }
};

class NewcomerPlayTest : public testing::Test, public IFrameListener
{
protected:
    NewcomerPlayTest() : mHarness(CEditorHarness::EGame::Shipped)
    {
        mHarness.FocusCanvas();
        // The game seeds itself from the clock; the play is the same one on
        // every run, so that a failure can be played again.
        CRand::GetSingleton()->Seed(kSeed);
        CGame::GetSingleton()->AddFrameListener(this);
    }
    ~NewcomerPlayTest() override { CGame::GetSingleton()->RemoveFrameListener(this); }

    // Every step of the game, whatever its state: what the screen shows and
    // how the Walker King's fight goes, as a player would see them.
    void FrameStarted(float secondsElapsed) override
    {
        mGameTime += secondsElapsed;
        // First what happened, then what the screen shows of it.
        CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
        const auto* gate = dynamic_cast<const CDoor*>(physicals->FindPhysical(L"gate"));
        if (mGateOpenedAt < 0.0f && gate && gate->mState == CDoor::Open)
            mGateOpenedAt = mGameTime;
        const auto* queen = dynamic_cast<const CActor*>(physicals->FindPhysical(L"hex-queen"));
        if (mQueenFellAt < 0.0f && queen && queen->IsDead())
            mQueenFellAt = mGameTime;
        for (const CMessageSystem::SRecord& record : CMessageSystem::GetSingleton()->GetVisible())
            if (record.widget && record.widget->mVisible)
                NoteShown(mMessages, record.text, mGameTime);
        const GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
        const GUI::CTextArea* subtitle = cutscene->GetTextArea();
        if (cutscene->IsPlaying() && subtitle && subtitle->mVisible && !subtitle->mText.empty())
            NoteShown(mSubtitles, subtitle->mText, cutscene->GetElapsed());
        NoteBossFights();
        const GUI::BossHud& bar = CLogic::GetSingleton()->mGameScreens.mBossHud;
        if (bar.mWindow && bar.mWindow->mVisible && bar.mNameText)
            mBarNames.insert(bar.mNameText->mText);
    }
    // The bosses' fights: when each began and where the player stood, the
    // hits the boss takes and the player's health, until it falls.
    void NoteBossFights()
    {
        const CPlayer* player = Player();
        if (!player)
            return;
        const auto* active = dynamic_cast<const CActor*>(CBossManager::GetSingleton()->mActiveBoss.Get());
        if (active && mFights[active->mName].began < 0.0f)
            mFights[active->mName] = SBossFight{mGameTime,
                                                -1.0f,
                                                Distance(active->mPosition, player->mPosition),
                                                0,
                                                active->mStats.mHP,
                                                player->mStats.mHP,
                                                player->mStats.mHP};
        for (auto& [name, fight] : mFights)
        {
            if (fight.fell >= 0.0f)
                continue;
            const auto* boss =
                dynamic_cast<const CActor*>(CPhysicalManager::GetSingleton()->FindPhysical(name));
            if (boss && boss->mStats.mHP < fight.health)
                ++fight.hits;
            if (!boss || boss->IsDead())
            {
                fight.fell = mGameTime;
                continue;
            }
            fight.health = boss->mStats.mHP;
            fight.lowest = std::min(fight.lowest, player->mStats.mHP);
        }
    }
    // The fight's numbers kept in the test's report.
    void ReportFight(const char* name, const SBossFight& fight)
    {
        RecordProperty(std::string(name) + "-hits", fight.hits);
        RecordProperty(std::string(name) + "-seconds", std::to_string(fight.fell - fight.began));
        RecordProperty(std::string(name) + "-health-at-start", std::to_string(fight.start));
        RecordProperty(std::string(name) + "-lowest-health", std::to_string(fight.lowest));
        RecordProperty(std::string(name) + "-begun-at", std::to_string(fight.distance));
    }
    bool RunsInState(int /*runState*/) override { return true; }
    bool MessageShown(const std::wstring& text) const { return mMessages.count(text) > 0; }

    static CPlayer* Player() { return CCanvasPlayer::Player(); }
    // Whether the player lives; notes the lowest health it was seen with.
    bool Alive()
    {
        if (!Player() || Player()->IsDead())
            return false;
        mLowest = std::min(mLowest, Player()->mStats.mHP);
        if (const CPhysical* boss = CBossManager::GetSingleton()->mActiveBoss.Get())
            mBossSeen = boss;
        return true;
    }
    // The lowest health seen on the map, kept in the test's report (the
    // margin a newcomer had), and counted afresh on the next.
    void ReportLowestHealth(const char* map)
    {
        RecordProperty(std::string("lowest-health-") + map, std::to_string(mLowest));
        mLowest = Player() ? Player()->mStats.mHP : 0.0f;
    }

    // The living monster nearest to the point within the distance, of that
    // template when one is named, and one the player sees when asked; null
    // when none.
    static CActor* MonsterNear(const sf::Vector2f& point, float within, const std::string& file = "",
                               bool seen = false)
    {
        CActor* nearest = nullptr;
        float best = within;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        {
            auto* foe = dynamic_cast<CActor*>(physical);
            if (!foe || foe->IsDead() || foe->mCategory != PHYSICAL_MONSTER ||
                (!file.empty() && foe->mTemplate->mFileName != file))
                continue;
            const float distance = Distance(foe->mPosition, point);
            if (distance < best && (!seen || InSight(foe->mPosition)))
            {
                nearest = foe;
                best = distance;
            }
        }
        return nearest;
    }

    // Whether nothing stands between the player and the point: no wall, no
    // obstacle and no shut door, which a bolt would strike instead.
    static bool InSight(const sf::Vector2f& point)
    {
        const sf::Vector2f from = Player()->mPosition;
        const int steps = static_cast<int>(Distance(from, point) / 0.1f) + 1;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        {
            const auto* door = dynamic_cast<const CDoor*>(physical);
            if (!(physical->mCategory & (PHYSICAL_WALL | PHYSICAL_OBSTACLE)) &&
                !(door && door->mState != CDoor::Open))
                continue;
            // A box as the collisions see it; anything else by its radius.
            const sf::Vector2f half = physical->mShape == 1
                                          ? physical->mBoxSize / 2.0f
                                          : sf::Vector2f(physical->mRadius, physical->mRadius);
            for (int step = 1; step < steps; ++step)
            {
                const sf::Vector2f at = from + (point - from) * (static_cast<float>(step) / steps);
                if (std::fabs(at.x - physical->mPosition.x) < half.x &&
                    std::fabs(at.y - physical->mPosition.y) < half.y)
                    return false;
            }
        }
        return true;
    }

    // The living monster nearest to the player within the distance that it
    // can see, and strike; null when none.
    static CActor* FoeInSight(float within) { return MonsterNear(Player()->mPosition, within, "", true); }

    // Frames run, the player alive after them.
    bool Frames(int frames) { return mHarness.RunFrames(frames) && Alive(); }

    // Whether the physical is still there.
    static bool Present(const CPhysical* thing)
    {
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (physical == thing)
                return !physical->mDead;
        return false;
    }

    // Whether the foe is still there and standing.
    static bool Standing(const CPhysical* foe)
    {
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (physical == foe)
            {
                const auto* actor = dynamic_cast<const CActor*>(physical);
                return actor && !actor->IsDead();
            }
        return false;
    }

    // Whether the foe has a quarter of its health or less left.
    static bool NearlyDown(const CPhysical* foe)
    {
        const auto* actor = dynamic_cast<const CActor*>(foe);
        return actor && actor->mStats.mHP <= 0.25f * actor->mStats.mCurrent.Get(aMaxHP);
    }

    // The index of mend among the player's abilities, when it has learnt
    // it; -1 otherwise.
    static int Mend()
    {
        const std::vector<SAbilityRecord>& abilities = Player()->mAbilities;
        for (size_t i = 0; i < abilities.size(); ++i)
            if (abilities[i].ability && abilities[i].active && abilities[i].GetTrigger() == "ba")
                return static_cast<int>(i);
        return -1;
    }

    // Badly hurt in a fight, with mana to spare for mend and a bolt after
    // it, the player mends as soon as mend is ready again, between strikes.
    bool MendsInTheFight()
    {
        const int mend = Mend();
        if (mend < 0 || Player()->mStats.mHP >= 0.5f * Player()->mStats.mCurrent.Get(aMaxHP) ||
            Player()->mStats.mMana < 25.0f)
            return false;
        std::vector<int> ready;
        Player()->mAbilityPerformer.GetReadyAbilities(ready);
        if (std::find(ready.begin(), ready.end(), mend) == ready.end())
            return false;
        mPlayer.Type("ba");
        return true;
    }

    // Fights whatever monster is within reach, the nearest first, each until
    // it is down or gone far off, and then the quarry (a monster or a lair)
    // when one is given, until nothing is left to fight.
    bool Fight(const CPhysical* quarry = nullptr)
    {
        const CPhysical* target = nullptr;
        for (int frame = 0; frame < 6000; ++frame)
        {
            if (!Alive())
                return false;
            if (MendsInTheFight())
                continue;
            // A foe behind a wall is let be until it comes round: a bolt
            // would strike the wall.
            if (target && Standing(target) && !InSight(target->mPosition))
                target = nullptr;
            // The quarry first when it is within reach, as one that calls
            // others to its side is best struck down first; then the
            // nearest, unless the quarry is nearly down: its fall ends the
            // others it called.
            CActor* nearest = FoeInSight(kStrikeReach);
            if (quarry && Standing(quarry) &&
                Distance(quarry->mPosition, Player()->mPosition) <= kFightReach &&
                InSight(quarry->mPosition) && (!nearest || NearlyDown(quarry)))
                target = quarry;
            else if (nearest && nearest != target &&
                     !(target && Distance(target->mPosition, Player()->mPosition) < kStrikeReach))
                target = nearest;
            else if (!target || !Standing(target) ||
                     Distance(target->mPosition, Player()->mPosition) > kGiveUpReach)
                target = FoeInSight(kFightReach);
            if (!target && quarry && Standing(quarry))
                target = quarry;
            if (!target)
            {
                mPlayer.Hold(nullptr);
                return true;
            }
            const sf::Vector2f at = target->mPosition;
            const float distance = Distance(at, Player()->mPosition);
            const bool close = distance < kStrikeReach;
            // Out of mana, the player closes in to strike.
            const bool bolt = Player()->mStats.mMana >= 10.0f;
            if (distance > (bolt ? kBoltReach : kStrikeReach * 0.75f) || !InSight(at))
            {
                if (!mPlayer.Steer(at, 10.0f, true) || !Alive())
                    return false;
                continue;
            }
            if (!mPlayer.Face(at, close ? 25.0f : 8.0f, 40))
            {
                if (!Alive())
                    return false;
                continue;
            }
            // Up close the quick attack, which costs nothing and strikes at
            // once; the bolt takes its cast time and spreads past a foe this
            // near.
            if (distance < kSlashReach || (close && !bolt))
            {
                mPlayer.Tap("QuickAttack");
                if (!Frames(3))
                    return false;
            }
            else if (bolt)
            {
                mPlayer.Type("ab");
                if (!Alive())
                    return false;
            }
            else if (!Frames(2))
                return false;
        }
        ADD_FAILURE() << "a fight that never ends";
        return false;
    }

    // Walks to the point, fighting whatever comes within reach on the way.
    bool WalkTo(sf::Vector2f point, float within = 0.6f)
    {
        for (int frame = 0; frame < 4000; ++frame)
        {
            if (!Alive())
                return false;
            if (FoeInSight(kFightReach - 1.0f))
            {
                if (!Fight())
                    return false;
                continue;
            }
            if (Distance(point, Player()->mPosition) <= within)
            {
                mPlayer.Hold(nullptr);
                return Frames(1);
            }
            if (!mPlayer.Steer(point, 10.0f, true))
                return false;
        }
        ADD_FAILURE() << "the player never reached " << point.x << " " << point.y;
        return false;
    }

    // Seeks the foe of that template standing about the map's place out and
    // fights it (and whatever joins it) until it is down.
    bool Hunt(const std::string& file, const sf::Vector2f& place)
    {
        const CActor* foe = MonsterNear(place, 6.0f, file);
        if (!foe)
            return true;
        const CPhysical* quarry = foe;
        for (int round = 0; round < 50; ++round)
        {
            if (!Alive())
                return false;
            if (!Standing(quarry))
                return true;
            // Where it stands now: it may fall on the way.
            const sf::Vector2f at = quarry->mPosition;
            if (!WalkTo(at, kFightReach - 1.5f) || !Fight(quarry))
                return false;
        }
        ADD_FAILURE() << "the hunt for " << file << " never ended";
        return false;
    }

    // The skill points a level brings spent in the ability window: opened
    // by its key, the page of the tree shown by its tab, the node clicked,
    // closed by its key again. Each wanted node that the window shows as
    // one to buy now is bought, in the order given.
    void SpendSkillPoints()
    {
        struct SWish
        {
            const char* tab;
            const char* page;
            const char* node;
        };
        static const SWish kWishes[] = {{"tree-switcher2", "abilities-support", "mend"},
                                        {"tree-switcher0", "abilities-fire", "spark"},
                                        {"tree-switcher0", "abilities-fire", "bolt"}};
        if (Player()->mSkillPoints <= 0)
            return;
        ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Abilities"));
        ASSERT_EQ(CLogic::GetSingleton()->mOpenPanel, L"abilities0");
        for (const SWish& wish : kWishes)
        {
            if (Player()->mSkillPoints <= 0)
                break;
            ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("abilities0", wish.tab));
            GUI::CGUIObject* page =
                GUI::CRoot::GetSingleton()->FindObject("abilities0")->FindObject(wish.page);
            ASSERT_NE(page, nullptr);
            auto* tree = dynamic_cast<GUI::CAbilityTreeDisplayer*>(page->FindObject("abilities"));
            ASSERT_NE(tree, nullptr);
            // The page rebuilds its nodes once shown.
            ASSERT_TRUE(mHarness.RunFrames(2));
            for (const auto& record : tree->GetNodes())
                if (record->node && record->node->code == wish.node && record->canBuy && record->button)
                {
                    const int points = Player()->mSkillPoints;
                    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget(record->button.Get()));
                    EXPECT_EQ(Player()->mSkillPoints, points - 1) << wish.node;
                    break;
                }
        }
        ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Abilities"));
        ASSERT_EQ(CLogic::GetSingleton()->mOpenPanel, L"");
    }

    // Between fights: rests, mending its wounds when it knows how, until
    // its mana is nearly full again, as a player does before the next group.
    bool Recover()
    {
        const bool mends = Mend() >= 0;
        for (int round = 0; round < 200; ++round)
        {
            if (!Alive())
                return false;
            if (FoeInSight(kFightReach) && !Fight())
                return false;
            const float missing = Player()->mStats.mCurrent.Get(aMaxHP) - Player()->mStats.mHP;
            const float mana = Player()->mStats.mMana;
            if (mends && missing >= 12.0f && mana >= 15.0f)
            {
                mPlayer.Type("ba");
                if (!Frames(30))
                    return false;
            }
            else if (mana < 0.9f * Player()->mStats.mCurrent.Get(aMaxMana) || (mends && missing >= 12.0f))
            {
                if (!Frames(20))
                    return false;
            }
            else
                break;
        }
        return true;
    }

    // Walks over the potion lying about the point when the player has lost
    // the health it gives back.
    bool TakePotion(const sf::Vector2f& point)
    {
        const CPhysical* potion = nullptr;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (physical->mCategory == PHYSICAL_ITEM && !physical->mDead &&
                Distance(physical->mPosition, point) < 1.0f)
                potion = physical;
        const float missing = Player()->mStats.mCurrent.Get(aMaxHP) - Player()->mStats.mHP;
        if (!potion || missing < 25.0f)
            return Alive();
        return WalkTo(potion->mPosition, 0.3f) && mHarness.RunUntil([potion] { return !Present(potion); }) &&
               Alive();
    }

    // Walks on toward the point until the map is the one named.
    void WalkOnto(const sf::Vector2f& point, const char* map)
    {
        for (int frame = 0; frame < 400 && !OnMap(map); ++frame)
            ASSERT_TRUE(mPlayer.Steer(point, 10.0f, true));
        mPlayer.Hold(nullptr);
        ASSERT_TRUE(mHarness.RunUntil([map] { return OnMap(map); }));
        ASSERT_TRUE(Alive());
    }

    // The standing monsters left anywhere on the map sought out and fought,
    // the nearest first, until none is left.
    bool ClearTheMap()
    {
        for (int round = 0; round < 40; ++round)
        {
            if (!Alive())
                return false;
            const CActor* foe = MonsterNear(Player()->mPosition, 1000.0f);
            if (!foe)
                return true;
            if (!Hunt(foe->mTemplate->mFileName, foe->mPosition))
                return false;
        }
        ADD_FAILURE() << "monsters that never stop coming";
        return false;
    }

    void PlayTheMeadow();
    void ArriveOnTheChase();
    void PlayTheChase();
    void SeeTheVision();
    void FellTheQueenAndGoHome();

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
    float mLowest = 1e9f;
    // The last boss whose fight the player was seen in.
    const CPhysical* mBossSeen = nullptr;
    // Seconds of game steps since the test began.
    float mGameTime = 0.0f;
    // The timed messages shown, by game time.
    std::map<std::wstring, SShown> mMessages;
    // The cutscene's subtitles shown, by the cutscene's own time.
    std::map<std::wstring, SShown> mSubtitles;
    // The bosses' fights, by the bosses' names, and the names the boss bar
    // showed.
    std::map<std::wstring, SBossFight> mFights;
    std::set<std::wstring> mBarNames;
    // When the gate opened and the queen fell, by game time; negative
    // before.
    float mGateOpenedAt = -1.0f;
    float mQueenFellAt = -1.0f;
};

void NewcomerPlayTest::PlayTheMeadow()
{
    // Nobody comes for the player while it stands at the entry.
    const sf::Vector2f entry = Player()->mPosition;
    ASSERT_TRUE(Frames(100));
    EXPECT_EQ(Player()->mStats.mHP, Player()->mStats.mCurrent.Get(aMaxHP));
    EXPECT_EQ(MonsterNear(entry, 5.0f), nullptr);

    // The walkers of the north, past the crates; the shambler and the walker
    // of the south.
    ASSERT_TRUE(WalkTo(sf::Vector2f(9.0f, 15.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(10.0f, 10.0f)));
    ASSERT_TRUE(Hunt(kWalker, sf::Vector2f(14.5f, 6.5f)));
    ASSERT_TRUE(Hunt(kWalker, sf::Vector2f(21.5f, 10.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(12.0f, 16.0f)));
    ASSERT_TRUE(Hunt(kShambler, sf::Vector2f(13.5f, 20.5f)));
    ASSERT_TRUE(Hunt(kWalker, sf::Vector2f(16.5f, 24.5f)));
    ASSERT_TRUE(Hunt(kPackWalker, sf::Vector2f(25.5f, 26.0f)));
    ASSERT_TRUE(TakePotion(sf::Vector2f(30.5f, 28.5f)));
    // The third walker's body goes once it has fallen.
    ASSERT_TRUE(mHarness.RunUntil(
        [this]
        { return Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"walkers-culled") || !Alive(); }));
    ASSERT_TRUE(Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"walkers-culled"));
    ASSERT_NO_FATAL_FAILURE(SpendSkillPoints());

    // The villager, struck at with the quick attack, talks and gives its
    // charm for the walkers.
    CPhysical* villager = CPhysicalManager::GetSingleton()->FindPhysical(L"villager");
    ASSERT_NE(villager, nullptr);
    ASSERT_TRUE(WalkTo(sf::Vector2f(12.0f, 15.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(8.0f, 13.5f)));
    ASSERT_TRUE(WalkTo(villager->mPosition, 1.2f));
    ASSERT_TRUE(mPlayer.Face(villager->mPosition, 5.0f));
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    mPlayer.Tap("QuickAttack");
    ASSERT_TRUE(mHarness.RunUntil([dialog] { return dialog->IsRunning(); }));
    for (unsigned key : {GDK_KEY_space, GDK_KEY_Down, GDK_KEY_Return, GDK_KEY_space, GDK_KEY_space})
    {
        mHarness.PressKey(key);
        ASSERT_TRUE(Frames(2));
    }
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_TRUE(CEquipment::GetSingleton()->HasItem(L"villager-charm"));
    // The world stood still while they talked: a key lets it run again.
    mHarness.PressKey(GDK_KEY_x);
    ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));
    ASSERT_TRUE(Recover());

    // East, past the second shambler, to the gap in the wall of the king's
    // arena, where the player rests eight tiles from the king: the king
    // keeps to its post. The player comes in and strikes first, from just
    // outside the king's five tiles: the bolt starts the fight.
    ASSERT_TRUE(WalkTo(sf::Vector2f(20.0f, 12.0f)));
    ASSERT_TRUE(Hunt(kShambler, sf::Vector2f(26.5f, 15.5f)));
    CPhysical* king = CPhysicalManager::GetSingleton()->FindPhysical(L"walker-king");
    ASSERT_NE(king, nullptr);
    const sf::Vector2f post(40.5f, 16.5f);
    ASSERT_TRUE(WalkTo(sf::Vector2f(32.5f, 16.5f)));
    ASSERT_TRUE(Recover());
    ASSERT_TRUE(Frames(200));
    EXPECT_EQ(CBossManager::GetSingleton()->mActiveBoss.Get(), nullptr) << "the king waits in its arena";
    EXPECT_LT(Distance(king->mPosition, post), 0.05f) << "the king keeps to its post";
    ASSERT_TRUE(WalkTo(sf::Vector2f(35.0f, 16.5f), 0.25f));
    const auto fighting = [king] { return CBossManager::GetSingleton()->mActiveBoss.Get() == king; };
    for (int shot = 0; shot < 8 && !fighting(); ++shot)
    {
        // A bolt that missed is followed by another once the first is
        // ready; a turn past the king is turned back.
        if (mPlayer.Face(king->mPosition, 4.0f, 40))
            mPlayer.Type("ab");
        mHarness.RunUntil(fighting, CEditorHarness::FramesIn(2.0f));
    }
    ASSERT_TRUE(fighting()) << "the king struck";
    ASSERT_TRUE(Frames(1));
    EXPECT_GT(mFights[L"walker-king"].distance, 5.0f) << "begun from outside its five tiles";
    ASSERT_TRUE(Hunt(kWalkerKing, king->mPosition));
    EXPECT_TRUE(
        mHarness.RunUntil([] { return !CPhysicalManager::GetSingleton()->FindPhysical(L"walker-king"); }));
    // A boss's fight: its name on the bar, and more hits than fell a walker.
    EXPECT_EQ(mBossSeen, king) << "the king's fight";
    EXPECT_EQ(mBarNames.count(L"The Walker King"), 1u) << "the king's name on the boss bar";
    EXPECT_GT(mFights[L"walker-king"].hits, 3) << "the king outlasts a walker's three hits";
    ReportFight("king", mFights[L"walker-king"]);
    ASSERT_NO_FATAL_FAILURE(SpendSkillPoints());
    ASSERT_TRUE(Recover());

    // The switch opens the gate, which the screen tells, and the player walks
    // through it to the exit behind, which leads to the chase.
    auto* gate = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"gate"));
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(WalkTo(sf::Vector2f(40.5f, 22.5f), 0.4f));
    ASSERT_TRUE(mHarness.RunUntil([gate] { return gate->mState == CDoor::Open; }));
    ASSERT_TRUE(mHarness.RunUntil([this] { return MessageShown(kGateOpens); })) << "the gate's message";
    EXPECT_GE(mMessages[kGateOpens].first, mGateOpenedAt) << "shown once the gate opened";
    ASSERT_TRUE(WalkTo(sf::Vector2f(42.5f, 15.5f), 0.4f));
    ASSERT_NO_FATAL_FAILURE(WalkOnto(sf::Vector2f(45.5f, 15.5f), "data/maps/chase.xml"));
    ReportLowestHealth("meadow");
}

void NewcomerPlayTest::ArriveOnTheChase()
{
    // Nothing falls on the player while it stands where it arrived.
    const float health = Player()->mStats.mHP;
    ASSERT_TRUE(Frames(60));
    EXPECT_EQ(Player()->mStats.mHP, health);
}

void NewcomerPlayTest::PlayTheChase()
{
    // The shambler of the first room, then through the gap in its wall to
    // the pack of the middle room's south.
    ASSERT_TRUE(Hunt(kShambler, sf::Vector2f(4.5f, 9.5f)));
    ASSERT_TRUE(Recover());
    ASSERT_TRUE(WalkTo(sf::Vector2f(5.5f, 10.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(8.5f, 10.5f)));
    ASSERT_TRUE(Hunt(kPackWalker, sf::Vector2f(12.75f, 10.5f)));
    // Back for the first room's potion when the pack has hurt the player.
    ASSERT_TRUE(TakePotion(sf::Vector2f(1.5f, 10.5f)));
    ASSERT_TRUE(Recover());

    // North: the fire caster and the walker beside it.
    ASSERT_TRUE(WalkTo(sf::Vector2f(5.5f, 10.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(8.5f, 10.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(9.5f, 7.0f)));
    ASSERT_TRUE(Hunt(kFireCaster, sf::Vector2f(13.5f, 2.5f)));
    ASSERT_TRUE(Fight());
    ASSERT_TRUE(Recover());

    // The nest and the walkers it has let out.
    CLair* nest = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* lair = dynamic_cast<CLair*>(physical); lair && !lair->IsDead())
            nest = lair;
    ASSERT_NE(nest, nullptr);
    ASSERT_TRUE(WalkTo(sf::Vector2f(13.5f, 2.5f)));
    ASSERT_TRUE(Fight(nest));
    ASSERT_FALSE(Standing(nest));
    ASSERT_TRUE(Recover());

    // The warden by its door: the door opens as it falls.
    auto* door = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"warden-door"));
    ASSERT_NE(door, nullptr);
    // Unless the warden came out to the player before, its door is shut.
    if (CPhysicalManager::GetSingleton()->FindPhysical(L"warden"))
    {
        EXPECT_EQ(door->mState, CDoor::Closed);
    }
    ASSERT_TRUE(Hunt(kWarden, sf::Vector2f(18.0f, 10.0f)));
    ASSERT_TRUE(mHarness.RunUntil([door] { return door->mState == CDoor::Open; }));
    ASSERT_TRUE(ClearTheMap());
    ASSERT_NO_FATAL_FAILURE(SpendSkillPoints());
    ASSERT_TRUE(Recover());

    // Nothing is left: the exit's gate has opened, which the screen tells.
    auto* gate = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"exit-gate"));
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(mHarness.RunUntil([gate] { return gate->mState == CDoor::Open; }));
    ASSERT_TRUE(mHarness.RunUntil([this] { return MessageShown(kExitGateOpens); }))
        << "the exit gate's message";

    // Through the door and the gate to the exit.
    ASSERT_TRUE(WalkTo(sf::Vector2f(18.0f, 5.5f), 0.4f));
    ASSERT_TRUE(WalkTo(sf::Vector2f(21.0f, 5.5f), 0.4f));
    ASSERT_NO_FATAL_FAILURE(WalkOnto(sf::Vector2f(22.5f, 5.5f), "data/maps/boss.xml"));
    ReportLowestHealth("chase");
}

void NewcomerPlayTest::SeeTheVision()
{
    // The first step into the vision plays the cutscene, its subtitles
    // shown one after the other, never both at once, each for about three
    // seconds of the game's time, long enough to read.
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    for (int frame = 0; frame < 400 && !cutscene->IsPlaying(); ++frame)
        ASSERT_TRUE(mPlayer.Steer(sf::Vector2f(4.5f, 3.5f), 10.0f, true));
    mPlayer.Hold(nullptr);
    ASSERT_TRUE(cutscene->IsPlaying()) << "the vision";
    ASSERT_TRUE(
        mHarness.RunUntil([cutscene] { return !cutscene->IsPlaying(); }, CEditorHarness::FramesIn(60.0f)));
    ASSERT_EQ(mSubtitles.size(), 2u);
    ASSERT_EQ(mSubtitles.count(kFirstVision), 1u);
    ASSERT_EQ(mSubtitles.count(kSecondVision), 1u);
    const SShown first = mSubtitles[kFirstVision];
    const SShown second = mSubtitles[kSecondVision];
    EXPECT_LT(first.last, second.first) << "the second line comes once the first has gone";
    EXPECT_NEAR(first.last - first.first, 3.0f, 0.1f);
    EXPECT_NEAR(second.last - second.first, 3.0f, 0.1f);
    if (CGame::GetSingleton()->mFrozen)
    {
        mHarness.PressKey(GDK_KEY_x);
        ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));
    }
}

void NewcomerPlayTest::FellTheQueenAndGoHome()
{
    // The queen waits in her arena; her fight, with its bar, starts as the
    // player comes near.
    CPhysical* queen = CPhysicalManager::GetSingleton()->FindPhysical(L"hex-queen");
    ASSERT_NE(queen, nullptr);
    EXPECT_EQ(CBossManager::GetSingleton()->mActiveBoss.Get(), nullptr) << "the queen waits in her arena";
    ASSERT_TRUE(TakePotion(sf::Vector2f(2.5f, 6.5f)));
    ASSERT_TRUE(Recover());
    ASSERT_TRUE(WalkTo(sf::Vector2f(7.5f, 3.5f)));
    ASSERT_TRUE(Hunt(kQueen, queen->mPosition));
    EXPECT_EQ(mBossSeen, queen) << "the queen's fight";
    ASSERT_TRUE(
        mHarness.RunUntil([] { return !CPhysicalManager::GetSingleton()->FindPhysical(L"hex-queen"); }));
    // The last boss, the adventure's strongest fight: her name on the bar,
    // and a fight that costs the player more health than the first boss's.
    EXPECT_EQ(mBarNames.count(L"The Hex Queen"), 1u) << "the queen's name on the boss bar";
    EXPECT_GT(mFights[L"hex-queen"].Cost(), mFights[L"walker-king"].Cost()) << "the queen, the harder fight";
    ReportFight("queen", mFights[L"hex-queen"]);
    EXPECT_TRUE(Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"queen-fallen"));
    // The screen tells her fall, then the quest's end.
    ASSERT_TRUE(mHarness.RunUntil([this] { return MessageShown(kQueenFalls) && MessageShown(kQuestDone); },
                                  CEditorHarness::FramesIn(30.0f)));
    ASSERT_GE(mQueenFellAt, 0.0f);
    EXPECT_GE(mMessages[kQueenFalls].first, mQueenFellAt) << "shown once she fell";
    EXPECT_LT(mMessages[kQueenFalls].first, mMessages[kQuestDone].first);
    ASSERT_TRUE(ClearTheMap());
    ReportLowestHealth("arena");

    // The way home's gate has opened, which the screen tells; through it the
    // way leads back to the meadow's entry.
    auto* gate = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"home-gate"));
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(mHarness.RunUntil([gate] { return gate->mState == CDoor::Open; }));
    ASSERT_TRUE(mHarness.RunUntil([this] { return MessageShown(kHomeGateOpens); }))
        << "the home gate's message";
    ASSERT_TRUE(WalkTo(sf::Vector2f(12.0f, 6.5f), 0.4f));
    ASSERT_NO_FATAL_FAILURE(WalkOnto(sf::Vector2f(14.5f, 6.5f), "data/maps/sample.xml"));
    EXPECT_TRUE(Alive());
}

TEST_F(NewcomerPlayTest, ANewcomerPlaysTheSampleAdventureToItsEndByKeysAlone)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(PlayTheMeadow());
    ASSERT_NO_FATAL_FAILURE(ArriveOnTheChase());
    ASSERT_NO_FATAL_FAILURE(PlayTheChase());
    ASSERT_NO_FATAL_FAILURE(SeeTheVision());
    ASSERT_NO_FATAL_FAILURE(FellTheQueenAndGoHome());
    RecordProperty("health-left", std::to_string(Player()->mStats.mHP));
    RecordProperty("play-seconds", std::to_string(mGameTime));
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
