/*
 * Writes small XML templates into a temporary folder, loads them through the resource manager and
 * checks the enemies, NPCs, lairs and players made from them. Numeric ranges become single values
 * when an actor is initialised, and lists of abilities, sounds and animations are either shared
 * with the template or copied into the actor. Lairs also read, apply and write back parameters of
 * a map object. The logic, drop manager and registry are singletons, so tests that change them put
 * them back, and the fixture kills the remaining physicals at the end.
 */
#include "Logic/CActorTemplate.h"

#include "CLocalizator.h"
#include "CRand.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CDropManager.h"
#include "Logic/CEnemy.h"
#include "Logic/CEnemyTemplate.h"
#include "Logic/CLair.h"
#include "Logic/CLairTemplate.h"
#include "Logic/CLogic.h"
#include "Logic/CNPC.h"
#include "Logic/CNPCTemplate.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerTemplate.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/animations/AnimSet.h"
#include "Rendering/animations/CAnimationManager.h"
#include "input/CPlayerController.h"
#include "resourcemanager/CResourceManager.h"
#include "resourcemanager/CSound.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

using System::Resource::CResourceManager;
using testing::HasSubstr;

namespace
{
class CActorTemplateTest : public FixtureGameTest
{
protected:
    // This body runs before the temporary folder and the base fixture are destroyed, so the actors
    // are killed while both still exist.
    ~CActorTemplateTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    // Wraps the body in a root element of the given type and loads the file as a template. The
    // result is null both when loading fails and when the template made is not a T, so callers
    // check it before use.
    template <typename T>
    T* Load(const std::string& name, const std::string& type, const std::string& body)
    {
        return dynamic_cast<T*>(CResourceManager::GetSingleton()->GetTemplate(
            folder.Write(name, "<root type=\"" + type + "\">" + body + "</root>")));
    }

    // The tests compare animations by pointer, which works because asking for the same name again
    // gives the same state.
    static const SAnimation* Anim(const char* name)
    {
        return CAnimationManager::GetSingleton()->CreateAnimationState(name);
    }

    TempFolder folder;
};

// Shared body for enemies and players. Each minimum and maximum differ, so a value taken from the
// wrong end of a range shows up. It has no abilities, AI schemes, sight or HUD, which tests append
// when they need them.
const char* const kRanges =
    "<xp min=\"10\" max=\"20\"/>"
    "<scale min=\"1\" max=\"2\"/>"
    "<radius min=\"0.2\" max=\"0.6\"/>"
    "<shadow-offset min=\"0.1\" max=\"0.3\"/>"
    "<maxhp min=\"100\" max=\"200\"/>"
    "<maxmana min=\"40\" max=\"80\"/>"
    "<manaregen min=\"2\" max=\"4\"/>"
    "<strength min=\"4\" max=\"8\"/>"
    "<genre>orc</genre>"
    "<color r=\"0.5\" g=\"1\" b=\"1\" a=\"0.75\"/>"
    "<anim type=\"default\" name=\"walker-idle\"/><anim type=\"move\" name=\"walker-walk\"/>";
} // namespace

// One factor for every range: a large monster is also a strong one.
TEST_F(CActorTemplateTest, EveryRangeOfAnActorComesFromTheOneFactor)
{
    auto* orcs = Load<CEnemyTemplate>("orc.xml", "enemy", kRanges);
    ASSERT_NE(orcs, nullptr);
    CEnemy* orc = CPhysicalManager::GetSingleton()->Create<CEnemy>(L"orc");
    // Each value is min + (max - min) * factor. With 0.25, xp is 10 + 10 * 0.25 = 12.5, strength 4
    // + 4 * 0.25 = 5 and maximum mana 40 + 40 * 0.25 = 50.
    orcs->InitActor(orc, 0.25f);
    EXPECT_EQ(orc->mTemplate, orcs);
    EXPECT_EQ(orc->mXpValue, 12.5f);
    // 0.2 and 0.6 have no exact binary form, so the radius is compared with a tolerance, while
    // results such as 12.5 are exact.
    EXPECT_FLOAT_EQ(orc->mRadius, 0.3f);
    EXPECT_FLOAT_EQ(orc->mShadowOffset, 0.15f);
    EXPECT_EQ(orc->mGenre, L"orc");
    EXPECT_EQ(orc->mStats.mBase.Get(aMaxHP), 125.0f);
    EXPECT_EQ(orc->mStats.mCurrent.Get(aStrength), 5.0f);
    EXPECT_EQ(orc->mStats.mBase.Get(aScale), 1.25f);
    // Health and mana start full, at the maximum drawn for this actor and not at the template's
    // upper bound.
    EXPECT_EQ(orc->mStats.mHP, 125.0f);
    EXPECT_EQ(orc->mStats.mMana, 50.0f);
    // The actor points to the template's own animation set, so the template has to outlive it.
    EXPECT_EQ(orc->mAnimationSet, orcs->mDefaultAnimSet);
    EXPECT_EQ(orc->mAnimation, Anim("walker-idle"));
    EXPECT_EQ(orc->mColor, (std::array<float, 4>{0.5f, 1.0f, 1.0f, 0.75f}));
    ASSERT_NE(orc->mDisplayable, nullptr);
    ASSERT_NE(orc->mShadow, nullptr);
    // Sprite and shadow both take the drawn scale, 1 + 1 * 0.25 = 1.25.
    EXPECT_EQ(orc->mDisplayable->GetSizeX(), 1.25f);
    EXPECT_EQ(orc->mShadow->GetSizeY(), 1.25f);
    EXPECT_EQ(orc->mSummonContainer, &orc->mSummons);
}

TEST_F(CActorTemplateTest, ArcadeModeDoublesManaAndHalvesItsRegeneration)
{
    auto* orcs = Load<CEnemyTemplate>("orc.xml", "enemy", kRanges);
    ASSERT_NE(orcs, nullptr);
    // The flag sits in a singleton, so it is set just around the creation and cleared before any
    // check can end the test early.
    CLogic::GetSingleton()->mArcadeMode = true;
    CEnemy* orc = CPhysicalManager::GetSingleton()->Create<CEnemy>(L"orc");
    orcs->InitActor(orc, 0.5f);
    CLogic::GetSingleton()->mArcadeMode = false;
    // Factor 0.5 gives 40 + 40 * 0.5 = 60 mana, doubled to 120, and 2 + 2 * 0.5 = 3 regeneration,
    // halved to 1.5. Current mana follows the doubled maximum.
    EXPECT_EQ(orc->mStats.mBase.Get(aMaxMana), 120.0f);
    EXPECT_EQ(orc->mStats.mMana, 120.0f);
    EXPECT_EQ(orc->mStats.mBase.Get(aManaRegen), 1.5f);
    // The template keeps its own ranges.
    EXPECT_EQ(orcs->mMaxStats.mBase.Get(aMaxMana), 80.0f);
}

TEST_F(CActorTemplateTest, AbilitiesAnimationSetsAndSoundsAreReadInOrder)
{
    const std::string fireball = folder.Write("fireball.xml", "<root type=\"ability\" class=\"self\"/>");
    const std::string heal = folder.Write("heal.xml", "<root type=\"ability\" class=\"self\"/>");
    // The second ability names a file that is never written, and the third an animation that does
    // not exist, so both failures are covered next to a good entry.
    auto* mages = Load<CNPCTemplate>(
        "mage.xml", "npc",
        "<animset><anim type=\"default\" name=\"walker-idle\"/></animset>"
        "<animset><anim type=\"default\" name=\"walker-walk\"/><anim type=\"3\" "
        "name=\"torch-flame\"/></animset>"
        "<ability name=\"" +
            fireball +
            "\" anim=\"attack\" default=\"1\"/>"
            "<ability name=\"" +
            folder / "lost.xml" +
            "\" anim=\"2\"/>"
            "<ability name=\"" +
            heal +
            "\" anim=\"dance\" default=\"1\"/>"
            "<sound type=\"death\" filename=\"data/sounds/click.wav\"/>"
            "<sound type=\"death\" filename=\"data/sounds/click.wav\"/>"
            "<dialog file=\"data/dialogs/hello.xml\"/><dialog file=\"data/dialogs/bye.xml\"/>");
    ASSERT_NE(mages, nullptr);
    ASSERT_EQ(mages->mAnimSets.size(), 2u);
    EXPECT_EQ(mages->mDefaultAnimSet, mages->mAnimSets[0].get());
    // A numeric animation type is moved up by 5: type 3 lands in slot 8.
    EXPECT_EQ(GetAnimSetAnimation(mages->mAnimSets[1].get(), 8), Anim("torch-flame"));

    // A missing ability keeps its place; the last one marked is the default.
    ASSERT_EQ(mages->mAbilities.size(), 3u);
    EXPECT_EQ(mages->mAbilities[0].ability, CResourceManager::GetSingleton()->GetAbility(fireball));
    EXPECT_NE(mages->mAbilities[0].ability, nullptr);
    EXPECT_EQ(mages->mAbilities[1].ability, nullptr);
    // Slots run parallel to the abilities. The name "attack" is slot 2, the number 2 becomes 2 + 5
    // = 7, and the unknown name "dance" gives -1.
    EXPECT_EQ(mages->mAbilityAnimSlots, (std::vector<int>{2, 7, -1}));
    EXPECT_EQ(mages->mDefaultAbility, 2);
    ASSERT_EQ(mages->mSounds["death"].size(), 2u);
    EXPECT_NE(mages->mSounds["death"][0], nullptr);

    CNPC* mage = dynamic_cast<CNPC*>(mages->CreatePhysical(L"mage"));
    ASSERT_NE(mage, nullptr);
    EXPECT_EQ(mage->mCategory, PHYSICAL_NPC);
    EXPECT_EQ(mage->mDialogTree.mFiles,
              (std::vector<std::string>{"data/dialogs/hello.xml", "data/dialogs/bye.xml"}));
    EXPECT_EQ(mage->GetAI()->mHold, 1);
    // An NPC's performer points at the template's lists and does not copy them, so a change to the
    // template's abilities reaches each NPC made from it. A player differs here and holds its own
    // lists.
    EXPECT_EQ(mage->mAbilityPerformer.mAbilities, &mages->mAbilities);
    EXPECT_EQ(mage->mAbilityPerformer.mAnimationSlots, &mages->mAbilityAnimSlots);
    // One entry for each ability, the missing one included, so that indexes such as the default
    // attack, 2, mean the same in both lists.
    EXPECT_EQ(mage->mAbilityPerformer.mEntries.size(), 3u);
    EXPECT_EQ(mage->mAbilityPerformer.mDefaultAttack, 2);
    EXPECT_EQ(mage->mSounds["death"], mages->mSounds["death"]);
    EXPECT_TRUE(mages->AlwaysSpawn());

    // This displayable belongs to no actor, so killing the physicals would not remove it and the
    // test destroys it by hand.
    CDisplayable* cursor = CDrawableManager::GetSingleton()->CreateDisplayable(50);
    mages->SetupPreview(cursor);
    EXPECT_EQ(cursor->GetAnimationName(), "walker-idle");
    CDrawableManager::GetSingleton()->DestroyDrawable(cursor);
}

// The template without schemes leaves the AI's parameter at 0, and the one with schemes passes 1.
// As the drawn scheme is not found, that parameter is what shows a scheme was asked for.
TEST_F(CActorTemplateTest, AnEnemyTakesOneOfItsSchemesOrKeepsItsAI)
{
    auto* plain = Load<CEnemyTemplate>("plain.xml", "enemy", kRanges);
    auto* schemed = Load<CEnemyTemplate>("schemed.xml", "enemy",
                                         std::string(kRanges) + "<ai name=\"chaser\"/><ai name=\"coward\"/>"
                                                                "<bestiary><name value=\"Orc\"/>"
                                                                "<desc value=\"Green.\"/></bestiary>");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(schemed, nullptr);
    EXPECT_EQ(schemed->mAISchemes, (std::vector<std::wstring>{L"chaser", L"coward"}));
    EXPECT_EQ(schemed->mBestiaryName, "Orc");
    EXPECT_EQ(schemed->mBestiaryDesc, "Green.");
    EXPECT_EQ(plain->mBestiaryName, "");
    EXPECT_FALSE(plain->AlwaysSpawn());

    auto* calm = dynamic_cast<CEnemy*>(plain->CreatePhysical(L"orc"));
    ASSERT_NE(calm, nullptr);
    EXPECT_EQ(calm->mCategory, PHYSICAL_MONSTER);
    EXPECT_EQ(calm->mLayer, CPhysical::kDefaultLayer);
    EXPECT_EQ(calm->GetAI()->mSchemeParameter, 0.0f);
    // No scheme is registered yet: the drawn name finds none, passed on.
    auto* wild = dynamic_cast<CEnemy*>(schemed->CreatePhysical(L"orc"));
    EXPECT_EQ(wild->GetAI()->mScheme, nullptr);
    EXPECT_EQ(wild->GetAI()->mSchemeParameter, 1.0f);
}

// An enemy's "sight" is drawn from its range for each monster; without one
// the monster sees every player wherever it stands.
TEST_F(CActorTemplateTest, AnEnemysSightIsDrawnFromItsRange)
{
    auto* blind = Load<CEnemyTemplate>("plain.xml", "enemy", kRanges);
    auto* watchful =
        Load<CEnemyTemplate>("watchful.xml", "enemy", std::string(kRanges) + "<sight min=\"4\" max=\"6\"/>");
    ASSERT_NE(blind, nullptr);
    ASSERT_NE(watchful, nullptr);
    EXPECT_FALSE(blind->mHasSight);
    EXPECT_TRUE(watchful->mHasSight);
    EXPECT_EQ(watchful->mSightMin, 4.0f);
    EXPECT_EQ(watchful->mSightMax, 6.0f);

    auto* everywhere = dynamic_cast<CEnemy*>(blind->CreatePhysical(L"orc"));
    ASSERT_NE(everywhere, nullptr);
    EXPECT_EQ(everywhere->GetAI()->mSightRadius, CActorAI::kUnlimitedSight);
    EXPECT_FALSE(everywhere->GetAI()->KeepsToItsPlace());
    // The radius is random, so several monsters are drawn and each has to lie within 4 to 6,
    // bounds included. Having a limited sight also makes them keep to their place.
    for (int i = 0; i < 10; ++i)
    {
        auto* guard = dynamic_cast<CEnemy*>(watchful->CreatePhysical(L"orc"));
        ASSERT_NE(guard, nullptr);
        EXPECT_GE(guard->GetAI()->mSightRadius, 4.0f);
        EXPECT_LE(guard->GetAI()->mSightRadius, 6.0f);
        EXPECT_TRUE(guard->GetAI()->KeepsToItsPlace());
    }
}

// A dying monster drops from the drop list, once.
TEST_F(CActorTemplateTest, AKilledEnemyDropsAnItemOnce)
{
    const std::string gem =
        folder.Write("gem.xml", "<root type=\"item\"><name value=\"Gem\"/><level value=\"1\"/>"
                                "<droprate value=\"2\"/><effect/></root>");
    CDropManager* drops = CDropManager::GetSingleton();
    // The drop manager is a singleton. Emptying it first leaves the gem as the one possible drop,
    // and emptying it again at the end keeps the gem out of later tests.
    drops->ClearItems();
    ASSERT_EQ(drops->LoadItems(folder.Write("drops.xml", "<root type=\"droplist\"><item filename=\"" + gem +
                                                             "\"/></root>")),
              CDropManager::Loaded);
    auto* orcs = Load<CEnemyTemplate>("orc.xml", "enemy", kRanges);
    CPhysical* orc = orcs->CreatePhysical(L"orc");
    orc->SetPosition(sf::Vector2f(4.0f, 5.0f));
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    // Counted while the orc is alive. Kill marks it dead but leaves it in the registry, so the
    // count grows by exactly the dropped item.
    const size_t before = physicals->GetPhysicals().size();
    orc->Kill();
    // The second call must find the orc already dead and do nothing, or a second item would raise
    // the count to before + 2.
    orc->Kill();
    EXPECT_TRUE(orc->mDead);
    EXPECT_TRUE(orc->mKilled);
    ASSERT_EQ(physicals->GetPhysicals().size(), before + 1);
    // New physicals go to the end of the registry, so the last one is the item, lying where the
    // orc died.
    EXPECT_EQ(physicals->GetPhysicals().back()->mPosition, sf::Vector2f(4.0f, 5.0f));
    drops->ClearItems();
}

TEST_F(CActorTemplateTest, ALairDrawsItsLimitAndStartsOutOfStep)
{
    auto* nests =
        Load<CLairTemplate>("nest.xml", "lair",
                            "<anim type=\"default\" name=\"walker-idle\"/><spawnLimit min=\"2\" max=\"4\"/>"
                            "<spawnRate min=\"0.5\" max=\"0.5\"/><spawnPosition x=\"1\" "
                            "y=\"-2\"/><grouping-hint>3</grouping-hint>"
                            "<spawnSound filename=\"data/sounds/click.wav\"/><genre>nest</genre>"
                            "<monster filename=\"data/physicals/monsters/walker.xml\"/>"
                            "<monster filename=\"" +
                                folder / "lost.xml" + "\"/>");
    ASSERT_NE(nests, nullptr);
    // A fixed seed makes the 30 draws below the same on every run.
    CRand::GetSingleton()->Seed(9);
    std::set<int> limits;
    for (int i = 0; i < 30; ++i)
    {
        auto* nest = dynamic_cast<CLair*>(nests->CreatePhysical(L""));
        ASSERT_NE(nest, nullptr);
        limits.insert(nest->mSpawnLimit);
        // Between -0.5 and +0.5 spawn intervals of 2 s.
        EXPECT_GE(nest->mSpawnTimer, -1.0f);
        EXPECT_LE(nest->mSpawnTimer, 1.0f);
    }
    // Both bounds can be drawn: a limit of 2 to 4 yields 2, 3 and 4, and an upper bound left out
    // would lose the 4.
    EXPECT_EQ(limits, (std::set<int>{2, 3, 4}));

    auto* nest = dynamic_cast<CLair*>(nests->CreatePhysical(L"nest"));
    EXPECT_EQ(nest->mCategory, PHYSICAL_LAIR);
    EXPECT_EQ(nest->mLayer, CLair::kLayer);
    EXPECT_EQ(nest->mSpawnRate, 0.5f);
    EXPECT_EQ(nest->mSpawnOffset, sf::Vector2f(1.0f, -2.0f));
    EXPECT_EQ(nest->mGroupingHint, 3);
    EXPECT_EQ(nest->mSpawnSound, "data/sounds/click.wav");
    EXPECT_EQ(nest->mGenre, L"nest");
    // No map object parameters were applied to this lair, so it keeps -1, which means no limit on
    // the monsters it spawns.
    EXPECT_EQ(nest->mMonsterCount, -1);
    // The missing monster file is left out.
    ASSERT_EQ(nest->mTemplates.size(), 1u);
    EXPECT_EQ(nest->mLargestRadius, 0.45f);
    // A wave waits until the whole group has been earned: a grouping hint of 3 at 2 s for each
    // monster makes 6 s, so 6.1 is due and 5.9 is not.
    nest->mSpawnTimer = 6.1f;
    EXPECT_TRUE(nest->IsWaveDue());
    nest->mSpawnTimer = 5.9f;
    EXPECT_FALSE(nest->IsWaveDue());
}

// A lair without a spawn rate has no spawn interval: its timer stays a
// number and no wave is ever due.
TEST_F(CActorTemplateTest, ALairWithoutASpawnRateNeverSpawns)
{
    // Absent, zero and negative rates all count as no rate. The interval is the inverse of the
    // rate, so 0 would otherwise make it infinite.
    for (const char* rate : {"", "<spawnRate min=\"0\" max=\"0\"/>", "<spawnRate min=\"-1\" max=\"-0.5\"/>"})
    {
        SCOPED_TRACE(rate);
        // The three rate strings differ in length, so each case gets a file name of its own and
        // cannot meet another case's template.
        auto* nests = Load<CLairTemplate>("still" + std::to_string(std::string(rate).size()) + ".xml", "lair",
                                          std::string(rate) + "<grouping-hint>1</grouping-hint>");
        ASSERT_NE(nests, nullptr);
        auto* nest = dynamic_cast<CLair*>(nests->CreatePhysical(L""));
        // The random start offset is a share of the interval, so without an interval the timer
        // must be left at 0.
        EXPECT_EQ(nest->mSpawnTimer, 0.0f);
        for (float timer : {0.0f, 1.0f, 1e6f})
        {
            nest->mSpawnTimer = timer;
            EXPECT_FALSE(nest->IsWaveDue()) << timer;
        }
    }
}

// "monster-count" is written only when the map object gave it; absent, the
// lair spawns without limit.
TEST_F(CActorTemplateTest, ALairsMonsterCountIsKeptOnlyWhenGiven)
{
    auto* nests = Load<CLairTemplate>("nest.xml", "lair", "<spawnRate min=\"1\" max=\"1\"/>");
    ASSERT_NE(nests, nullptr);
    // A map object, the count its lair ends up with, and the exact text written back for it.
    struct Case
    {
        const char* object;
        int applied;
        const char* written;
    };
    // Absent and unreadable counts both apply as -1 but are written differently: nothing for the
    // first, an explicit -1 for "many", because the element was given. A count of 0 is a real
    // value and is kept as such.
    const Case cases[] = {
        {"<obj/>", -1, ""},
        {"<obj><monster-count>3</monster-count></obj>", 3, "<monster-count>3</monster-count>\n"},
        {"<obj><monster-count>0</monster-count></obj>", 0, "<monster-count>0</monster-count>\n"},
        {"<obj><monster-count>many</monster-count></obj>", -1, "<monster-count>-1</monster-count>\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.object);
        XmlDocument document(folder.Write("obj.xml", c.object), "obj");
        std::unique_ptr<PhysicalParams> params = nests->ReadParams(document, nullptr, nullptr);
        auto* nest = dynamic_cast<CLair*>(nests->CreatePhysical(L""));
        nests->ApplyParams(nest, params.get());
        EXPECT_EQ(nest->mMonsterCount, c.applied);
        std::ostringstream out;
        nests->WriteParams(out, params.get(), 1);
        EXPECT_EQ(out.str(), c.written);
    }
    std::ostringstream none;
    // An object may have no parameters at all; a null pointer then writes nothing.
    nests->WriteParams(none, nullptr, 1);
    EXPECT_EQ(none.str(), "");
}

// An actor's condition, from its map object, is applied and written back.
TEST_F(CActorTemplateTest, AConditionOfAMapObjectIsAppliedAndWrittenBack)
{
    auto* nests = Load<CLairTemplate>("nest.xml", "lair", "<spawnRate min=\"1\" max=\"1\"/>");
    // Serves as input and as expected output, so its tabs and line breaks count. The first element
    // follows the opening tag directly, while the condition starts on a line of its own, two tabs
    // deep.
    const std::string body = "<monster-count>2</monster-count>\n"
                             "\t\t<cond check=\"once\">\n"
                             "\t\t\t<type>killed</type>\n"
                             "\t\t\t<param>boss</param>\n"
                             "\t\t</cond>\n";
    XmlDocument document(folder.Write("obj.xml", "<obj>" + body + "\t</obj>"), "obj");
    std::unique_ptr<PhysicalParams> params = nests->ReadParams(document, nullptr, nullptr);
    auto* nest = dynamic_cast<CLair*>(nests->CreatePhysical(L""));
    nests->ApplyParams(nest, params.get());
    ASSERT_NE(nest->mCondition.Get(), nullptr);
    // The lair and the parameters refer to the same condition object, not to two equal ones.
    EXPECT_EQ(nest->mCondition.Get(), params->GetCondition("cond"));
    EXPECT_EQ(nest->mCondition->mType, CCondition::Killed);
    EXPECT_EQ(nest->mMonsterCount, 2);
    std::ostringstream out;
    nests->WriteParams(out, params.get(), 1);
    EXPECT_EQ(out.str(), body);
}

TEST_F(CActorTemplateTest, APlayerGetsItsOwnAbilitiesTreesEffectsAndHud)
{
    const std::string fireball = folder.Write("fireball.xml", "<root type=\"ability\" class=\"self\"/>");
    const std::string triggers = folder.Write("triggers.xml", "<root type=\"trigger-effects\"/>");
    auto* heroes = Load<CPlayerTemplate>(
        "player0.xml", "player",
        std::string(kRanges) + "<ability name=\"" + fireball + "\" anim=\"attack\"/>" + "<trigger-effects>" +
            triggers +
            "</trigger-effects>"
            "<ability-tree code=\"f\">data/trees/fire.xml</ability-tree>"
            "<ability-tree code=\"i\">data/trees/ice.xml</ability-tree>"
            "<hud><hp path=\"hp.png\"/><seq-r path=\"r.png\"/><cape path=\"cape.png\"/><circle1/></hud>");
    ASSERT_NE(heroes, nullptr);
    ASSERT_NE(heroes->mTriggerEffects, nullptr);
    EXPECT_EQ(heroes->mTriggerEffects->mFile, triggers);
    EXPECT_EQ(heroes->mTriggerEffects->mAnimationSet, heroes->mDefaultAnimSet);
    EXPECT_EQ(heroes->mAbilityTreeCodes, (std::vector<std::string>{"f", "i"}));
    ASSERT_EQ(heroes->mAbilityTrees.size(), 2u);
    // Codes and trees are matched by position: "i" and the ice tree are both at index 1.
    EXPECT_EQ(heroes->mAbilityTrees[1]->mFile, "data/trees/ice.xml");
    // Each HUD element has a fixed index that does not depend on its order in the file: hp is 9
    // and seq-r is 18.
    EXPECT_EQ(heroes->mHudImages[9], "hp.png");
    EXPECT_EQ(heroes->mHudImages[18], "r.png");
    EXPECT_EQ(heroes->mHudImages[0], "");

    auto* hero = dynamic_cast<CPlayer*>(heroes->CreatePhysical(L"player0"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->mCategory, PHYSICAL_PLAYER);
    EXPECT_EQ(hero->mLayer, CPlayer::kLayer);
    EXPECT_EQ(hero->mState, 1);
    EXPECT_EQ(hero->mStats.mBase.Get(aLevel), 1.0f);
    // The performer points at the player's own list, not at the template's as for an NPC, so one
    // player's abilities can change alone. The copy is shallow: the entry still refers to the same
    // ability object.
    EXPECT_EQ(hero->mAbilityPerformer.mAbilities, &hero->mAbilities);
    ASSERT_EQ(hero->mAbilities.size(), 1u);
    EXPECT_EQ(hero->mAbilities[0].ability, heroes->mAbilities[0].ability);
    EXPECT_EQ(hero->mAbilityAnimationSlots, std::vector<int>{2});
    EXPECT_EQ(hero->mAbilityPerformer.mEntries.size(), 1u);
    EXPECT_EQ(hero->mAbilityTreeCodes, heroes->mAbilityTreeCodes);
    // Trees and trigger effects stay owned by the template and the player holds plain pointers to
    // them, so the template has to outlive the player.
    EXPECT_EQ(hero->mAbilityTrees[0], heroes->mAbilityTrees[0].get());
    EXPECT_EQ(hero->GetController()->mTriggerEffects, heroes->mTriggerEffects.get());
    EXPECT_EQ(hero->mHudImages, heroes->mHudImages);
}

TEST_F(CActorTemplateTest, APlayerFileWithoutHudOrOfAnotherTypeFails)
{
    const std::string noHud =
        folder.Write("player1.xml", std::string("<root type=\"player\">") + kRanges + "</root>");
    RecordedDiagnostics diagnostics;
    // The ranges alone are a valid enemy but not a valid player: without a HUD the whole template
    // is refused and none is returned.
    EXPECT_EQ(CResourceManager::GetSingleton()->GetTemplate(noHud), nullptr);
    EXPECT_THAT(diagnostics.Text(), HasSubstr("ERROR: didn't find <hud> in player xml"));

    // Each class reads only files of its own type.
    CPlayerTemplate player;
    // The templates are built directly, because the resource manager would pick the class from the
    // root type and never give a file to the wrong one.
    CEnemyTemplate enemy;
    CNPCTemplate npc;
    CLairTemplate lair;
    // Both documents contain a HUD, so the player template can refuse this one for its type alone.
    XmlDocument orc(folder.Write("orc.xml", "<root type=\"enemy\"><hud/></root>"), "root");
    XmlDocument hero(folder.Write("hero.xml", "<root type=\"player\"><hud/></root>"), "root");
    EXPECT_FALSE(player.ReadXml(orc));
    EXPECT_TRUE(player.ReadXml(hero));
    EXPECT_FALSE(npc.ReadXml(orc));
    EXPECT_FALSE(lair.ReadXml(orc));
    EXPECT_FALSE(enemy.ReadXml(hero));
    EXPECT_TRUE(enemy.ReadXml(orc));
}

TEST_F(CActorTemplateTest, TheBestiaryShowsTheStatRanges)
{
    auto* orcs = Load<CEnemyTemplate>("orc.xml", "enemy", kRanges);
    ASSERT_NE(orcs, nullptr);
    const std::wstring text = orcs->FormatAspectResists();
    // No locale is loaded here: each key shows as the localizer's text for it.
    const std::wstring key = CLocalizator::GetSingleton()->GetText("ASPECT_STRENGTH");
    // The text begins with strength. The 9 is the length of the part after the key: a colon, two
    // spaces, "4 - 8" and the line break.
    EXPECT_EQ(text.substr(0, key.size() + 9), key + L":  4 - 8\n");
    EXPECT_NE(text.find(L":  100 - 200\n"), std::wstring::npos);
    // None of the ranges given is 0, so this line comes from an aspect without one, shown as a
    // single number and not as "0 - 0".
    EXPECT_NE(text.find(L":  0\n - "), std::wstring::npos);
    // The resistances follow under a heading of their own, after a line break, with each entry led
    // by a dash.
    const std::wstring resists = L"\n" + CLocalizator::GetSingleton()->GetText("ASPECT_RESISTS") + L":\n - ";
    EXPECT_NE(text.find(resists), std::wstring::npos);
}
