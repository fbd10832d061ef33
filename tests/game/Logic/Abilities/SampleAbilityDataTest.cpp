// The shipped abilities, tree and trigger effects as the game reads them:
// the players' template with its tree and key sequences, and the sample map
// whose walkers strike with their default ability.
#include "CLocalizator.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/CBulletEmitter.h"
#include "Logic/Abilities/CSummonContainer.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CActor.h"
#include "Logic/CActorTemplate.h"
#include "Logic/CBullet.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerTemplate.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CExprParser.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Stats/EAspect.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Effects/CLightning.h"
#include "Utils/MathsFunc.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace
{
// The tests open files by relative paths such as "data/abilities", so the constructor puts the
// shipped data in place before a test body runs.
class SampleAbilityDataTest : public testing::Test
{
protected:
    SampleAbilityDataTest()
    {
        FixtureData::InstallShippedGame();
        ConsoleTest::StartConsole();
    }

    // A member initializer runs before the constructor's body, so only the pointer is fetched
    // here; the tests load through it once the data is installed.
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
};
} // namespace

// Every sample ability holds what its file says, element by element, as the
// XML reader reads the file: class, texts, icons, trigger, values (a number
// or a calc), effects, focus, hint, width, level limit and whether it can be
// bought; what the file leaves out keeps its default.
TEST_F(SampleAbilityDataTest, TheSampleAbilitiesAreWhatTheirFilesSay)
{
    // Serves twice: it translates the file's class text to the expected enum value, and its size
    // is the number of classes that the samples have to cover at the end.
    const std::map<std::string, EAbilityClass> classes = {{"melee", acMelee},
                                                          {"bullet", acBullet},
                                                          {"self", acSelf},
                                                          {"passive", acPassive},
                                                          {"export", acExport}};
    const CLocalizator* localizator = CLocalizator::GetSingleton();
    // A set, so that several abilities of one class count once.
    std::set<std::string> kinds;
    for (const auto& entry : std::filesystem::directory_iterator("data/abilities"))
    {
        if (entry.path().extension() != ".xml")
            continue;
        // Built with forward slashes on every platform, since the iterator's own path may hold the
        // native separator. The same string then goes to the XML reader and to the resource
        // manager.
        const std::string path = "data/abilities/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        // A separate reading of the file, which supplies the expected values for the ability that
        // the resource manager built.
        const XmlDocument document(path, "root");
        ASSERT_NE(document.GetRoot(), nullptr);
        const CAbility* ability = resources->GetAbility(path);
        ASSERT_NE(ability, nullptr);

        const std::string kind = document.GetString("class");
        // Stops here on an unknown class, because classes.at() below would throw.
        ASSERT_EQ(classes.count(kind), 1u) << kind;
        kinds.insert(kind);
        EXPECT_EQ(ability->mClass, classes.at(kind));
        auto text = [&document](const char* name) { return document.GetChildText(name, nullptr); };
        EXPECT_EQ(ability->mDisplayName, localizator->Translate(text("name")));
        EXPECT_EQ(ability->mDescription, localizator->Translate(text("description")));
        EXPECT_EQ(ability->mIcon, text("icon"));
        EXPECT_EQ(ability->mUnavailableIcon, text("unavailable-icon"));
        // For a passive or an export ability the trigger is expected to be empty, even if its file
        // names one.
        const bool used = kind != "passive" && kind != "export";
        EXPECT_EQ(ability->mTrigger, used ? text("trigger") : "");

        // Holds pointers into the ability, so one loop can check all the values. The address also
        // serves to recognise the focus duration, which has a rule of its own.
        const std::pair<const char*, const SEffectValue*> values[] = {
            {"manacost", &ability->mManaCost},
            {"delay", &ability->mDelay},
            {"cooldown", &ability->mCooldown},
            {"casttime", &ability->mCastTime},
            {"range", &ability->mRange},
            {"focus-mana-cost", &ability->mFocusManaCost},
            {"focus-max-duration", &ability->mFocusMaxDuration},
        };
        // The presence of this element alone makes an ability a focus ability, whatever cost it
        // states.
        const bool focus = document.GetChild("focus-mana-cost") != nullptr;
        for (const auto& [name, value] : values)
        {
            // The longest focus counts only for a focus ability.
            xml_node* element =
                focus || value != &ability->mFocusMaxDuration ? document.GetChild(name) : nullptr;
            // A missing element gives an empty calc and so takes the second branch: without a
            // "range" element, mRange must have no calc and a base of 0. Where an element has a
            // calc, that is what counts and its "value" is not compared.
            const std::string calc = element ? document.GetString("calc", element) : "";
            if (!calc.empty())
            {
                ASSERT_NE(value->calc, nullptr) << name;
                EXPECT_EQ(value->calc->GetExpression(), calc) << name;
            }
            else
            {
                EXPECT_EQ(value->calc, nullptr) << name;
                EXPECT_EQ(value->base, element ? document.GetFloat("value", element) : 0.0f) << name;
            }
        }

        // Compared in both directions: an element in the file must produce the part, and a part
        // must not appear without its element. The content of the parts is not looked at here.
        const std::pair<const char*, bool> parts[] = {
            {"effect", ability->mEffect != nullptr},
            {"self-effect", ability->mSelfEffect != nullptr},
            {"cast-time-effect", ability->mCastTimeEffect != nullptr},
            {"delay-effect", ability->mDelayEffect != nullptr},
            {"ai-hint", ability->mAIHint != nullptr},
        };
        for (const auto& [name, present] : parts)
            EXPECT_EQ(present, document.GetChild(name) != nullptr) << name;
        EXPECT_EQ(ability->mFocus, focus);
        EXPECT_EQ(ability->mBulletEmitter != nullptr, kind == "bullet");
        xml_node* width = document.GetChild("width");
        // Only a melee ability takes its width from the file; for the other classes 0 is expected
        // even where the element exists.
        EXPECT_EQ(ability->mWidth, kind == "melee" && width ? document.GetFloat("value", width) : 0.0f);
        xml_node* maxLevel = document.GetChild("max-level");
        // INT_MAX stands for no limit, so a file without the element does not end up with a
        // maximum level of 0.
        EXPECT_EQ(ability->mMaxLevel, maxLevel ? document.GetInt("value", maxLevel) : INT_MAX);
        // Counts by its presence; a value inside "no-buy" plays no part.
        EXPECT_EQ(ability->mBuyable, document.GetChild("no-buy") == nullptr);
    }
    // The samples show every class.
    EXPECT_EQ(kinds.size(), classes.size());
}

TEST_F(SampleAbilityDataTest, ThePlayersTemplateBringsItsTreeCodesAndKeySequences)
{
    // Started before the template is fetched, so that warnings from the files it pulls in are
    // caught as well.
    RecordedDiagnostics diagnostics;
    // The cast gives null both for a missing template and for one of another type, and the
    // assertion below stops the test in either case.
    auto* heroes = dynamic_cast<CPlayerTemplate*>(resources->GetTemplate("data/player/player0.xml"));
    ASSERT_NE(heroes, nullptr);
    // The game a new user plays reads without a warning.
    EXPECT_EQ(diagnostics.Text().find("WARNING"), std::string::npos) << diagnostics.Text();
    // The order matters as well as the number: tree 0 is taken as the fire tree below, in step
    // with "fire" being the first code.
    ASSERT_EQ(heroes->mAbilityTrees.size(), 4u);
    EXPECT_EQ(heroes->mAbilityTreeCodes,
              (std::vector<std::string>{"fire", "electricity", "support", "special"}));
    // Every tree of the ability window has nodes on two rows or more.
    for (const auto& tree : heroes->mAbilityTrees)
    {
        EXPECT_GE(tree->mRowCount, 2) << tree->mFile;
        for (const SAbilityTreeNode& node : tree->mNodes)
        {
            // An assertion, because the next line reads through the pointer.
            ASSERT_NE(node.ability, nullptr) << node.name;
            EXPECT_FALSE(node.ability->mIcon.empty()) << node.name;
        }
    }
    const CAbilityTree& fire = *heroes->mAbilityTrees[0];
    EXPECT_EQ(fire.mRowCount, 3);
    ASSERT_EQ(fire.mNodes.size(), 4u);
    for (const SAbilityTreeNode& node : fire.mNodes)
        EXPECT_NE(node.ability, nullptr) << node.name;
    EXPECT_EQ(fire.mBackground, L"data/GUI/skills-bkg.jpg");

    ASSERT_NE(heroes->mTriggerEffects, nullptr);
    const CTriggerEffects& triggers = *heroes->mTriggerEffects;
    // Keys 0 and 1 are the letters "a" and "b" of the trigger.
    ASSERT_NE(triggers.FindSequence({0, 1}), nullptr);
    EXPECT_NE(triggers.FindSequence({0, 1})->sound, nullptr);
    EXPECT_NE(triggers.FindSequence({0, 1})->effect, nullptr);
    // Each sequence is an ability's whole sequence, which nothing follows.
    EXPECT_EQ(triggers.FindSequence({0, 1, 2}), nullptr);
    // A key that led on to a longer sequence would give an empty effect and not null, so this
    // shows that no sequence starts with key 3.
    EXPECT_EQ(triggers.FindSequence({3}), nullptr);
    // The homing bolt's and the chain spark's sound too.
    for (const std::vector<int>& sequence : {std::vector<int>{2, 0, 1}, std::vector<int>{2, 1, 1}})
    {
        ASSERT_NE(triggers.FindSequence(sequence), nullptr);
        EXPECT_NE(triggers.FindSequence(sequence)->sound, nullptr);
    }

    auto* hero = dynamic_cast<CPlayer*>(heroes->CreatePhysical(L"player0"));
    ASSERT_NE(hero, nullptr);
    // The inborn relic's health is there, and the hero starts whole.
    EXPECT_GT(hero->mStats.mCurrent.Get(aMaxHP), hero->mStats.mBase.Get(aMaxHP));
    // Health is measured against the current maximum, which includes the relic's bonus, and not
    // against the lower base value.
    EXPECT_EQ(hero->mStats.mHP, hero->mStats.mCurrent.Get(aMaxHP));
    const CAbiCodes& codes = *hero->GetAbilityCodes();
    // Stops unless there is exactly one entry, since the next line indexes it.
    ASSERT_EQ(codes.mEntries.size(), 1u);
    EXPECT_EQ(codes.mEntries[0].exportName, "spark");
    // Exported, not learnt yet.
    EXPECT_EQ(codes.GetLevel("fire", "spark"), 0);
}

TEST_F(SampleAbilityDataTest, TheSampleMapsWalkersStrikeWithTheirDefaultAbility)
{
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test.xml", true, ""));
    // The walkers' ability is compared with this by address, so the test also requires that the
    // manager hands out one shared object for a path.
    CAbility* slash = resources->GetAbility("data/abilities/slash.xml");
    int walkers = 0;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
    {
        CActor* actor = dynamic_cast<CActor*>(physical);
        // The map holds other physicals too; the cast and the genre leave only the walkers.
        if (!actor || actor->mGenre != L"walker")
            continue;
        ++walkers;
        const CAbilityPerformer& performer = actor->mAbilityPerformer;
        ASSERT_NE(performer.mAbilities, nullptr);
        ASSERT_EQ(performer.mAbilities->size(), 1u);
        EXPECT_EQ((*performer.mAbilities)[0].ability, slash);
        EXPECT_EQ(performer.mEntries.size(), 1u);
        // An index into the performer's entries: with a single entry, 0 is the slash.
        EXPECT_EQ(performer.mDefaultAttack, 0);
    }
    // Without this the test would pass on a map that has no walkers, as the checks in the loop
    // would not run.
    EXPECT_GT(walkers, 0);
}

// The firebolt fans out three arrows, "summon-walkers" puts two walkers
// around its caster, "chain-spark" strikes the monster near it, and the
// homing bolt's arrows carry its chooser.
TEST_F(SampleAbilityDataTest, TheSampleVolleysSummonsAndSparksAct)
{
    // A blank map of 16 by 16 tiles leaves only what the test creates, with the caster in the
    // middle at (8, 8).
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(16, 16, "data/maps/blank.xml"));
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/blank.xml", true, ""));
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    CActor* caster = physicals->Create<CActor>(L"caster");
    caster->mCategory = PHYSICAL_PLAYER;
    caster->SetPosition({8.0f, 8.0f}, true);
    // The caster was placed by hand, so the quad tree is brought up to date before an ability
    // runs.
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    // Counts the physicals that the given predicate accepts, passing over those marked dead that
    // are still in the manager's list.
    auto count = [physicals](auto keep)
    {
        int n = 0;
        for (CPhysical* physical : physicals->GetPhysicals())
            n += !physical->mDead && keep(physical) ? 1 : 0;
        return n;
    };
    // Captures the caster by reference because the variable is given a new actor after each
    // KillAll. A copy of the pointer would still name the first one.
    auto context = [&caster] { return CExecutionContext::CreateAtLevel(caster, caster, nullptr, 1); };

    CAbility* firebolt = resources->GetAbility("data/abilities/firebolt.xml");
    ASSERT_NE(firebolt, nullptr);
    ASSERT_NE(firebolt->mBulletEmitter->mBullet, nullptr);
    EXPECT_EQ(firebolt->mBulletEmitter->mSpreadType, stEqual);
    EXPECT_EQ(firebolt->mBulletEmitter->mSpeed.Evaluate({}), 8.0f);
    CAbility::Perform(caster, firebolt, context(), {});
    EXPECT_EQ(count([](CPhysical* p) { return dynamic_cast<CBullet*>(p) != nullptr; }), 3);

    CAbility* homing = resources->GetAbility("data/abilities/homing-bolt.xml");
    ASSERT_NE(homing, nullptr);
    ASSERT_NE(homing->mBulletEmitter->mTargetChooser, nullptr);
    // This takes the caster along with the arrows, so a new one has to be created, placed and
    // filed before the next ability.
    physicals->KillAll(true);
    caster = physicals->Create<CActor>(L"caster");
    caster->mCategory = PHYSICAL_PLAYER;
    caster->SetPosition({8.0f, 8.0f}, true);
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    CAbility::Perform(caster, homing, context(), {});
    for (CPhysical* physical : physicals->GetPhysicals())
    {
        if (auto* bullet = dynamic_cast<CBullet*>(physical))
        {
            // Compares addresses: the emitter owns the chooser, and each arrow is expected to
            // refer to that same object and not to a copy.
            EXPECT_EQ(bullet->mTargetChooser, homing->mBulletEmitter->mTargetChooser.get());
        }
    }
    physicals->KillAll(true);
    caster = physicals->Create<CActor>(L"caster");
    caster->mCategory = PHYSICAL_PLAYER;
    caster->SetRadius(0.5f);
    caster->SetPosition({8.0f, 8.0f}, true);
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();

    CAbility* summon = resources->GetAbility("data/abilities/summon-walkers.xml");
    ASSERT_NE(summon, nullptr);
    CAbility::Perform(caster, summon, context(), {});
    auto isWalker = [](CPhysical* p) { return p->mGenre == L"walker"; };
    EXPECT_EQ(count(isWalker), 2);
    // Besides standing on the map, the walkers must be recorded with their caster, as the checks
    // below go through these records.
    EXPECT_EQ(caster->mSummons.GetRecords().size(), 2u);
    for (const SSummonRecord& record : caster->mSummons.GetRecords())
    {
        ASSERT_TRUE(record.summon);
        EXPECT_LE(VectorLength(record.summon->mPosition - caster->mPosition), 1.0f);
        // No update runs between the summoning and this check, so the full lifetime of 30 is still
        // there.
        EXPECT_EQ(record.ttl, 30.0f);
    }

    // The walkers have just appeared, and the spark looks for its targets by position, so they are
    // filed before it is performed.
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    CAbility* spark = resources->GetAbility("data/abilities/chain-spark.xml");
    ASSERT_NE(spark, nullptr);
    // Taken before the strike and in the order of the records, so that entry i can be compared
    // with the same walker afterwards.
    std::vector<float> health;
    for (const SSummonRecord& record : caster->mSummons.GetRecords())
        health.push_back(record.summon->mStats.mHP);
    CAbility::Perform(caster, spark, context(), {});
    for (size_t i = 0; i < health.size(); ++i)
        EXPECT_LT(caster->mSummons.GetRecords()[i].summon->mStats.mHP, health[i]) << i;
}

// Chain spark strikes the three nearest monsters in front of its caster, and
// the ground for each one it does not find: with none, one or two monsters
// near, three bolts of lightning run from the caster, to each monster and
// to the ground within the spark's reach, and nothing complains.
TEST_F(SampleAbilityDataTest, ChainSparkStrikesTheGroundForEveryMonsterItDoesNotFind)
{
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(16, 16, "data/maps/blank.xml"));
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/blank.xml", true, ""));
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    // The effects have to be read first, as the bolts counted below come from this manager.
    ASSERT_TRUE(effects->Init("data/effects/effects.xml"));
    CAbility* spark = resources->GetAbility("data/abilities/chain-spark.xml");
    ASSERT_NE(spark, nullptr);
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    // Nearest first: the first place is 2 tiles from the caster, the second about 2.12 (1.5 across
    // and 1.5 up). The bolts are compared by index below, so this order has to match the one in
    // which the spark picks its targets.
    const std::vector<sf::Vector2f> places = {{8.0f, 6.0f}, {9.5f, 6.5f}};
    // Runs up to and including the number of places, which gives rounds with 0, 1 and 2 monsters
    // and so 3, 2 and 1 bolts into the ground.
    for (size_t found = 0; found <= places.size(); ++found)
    {
        SCOPED_TRACE(testing::Message() << found << " monsters");
        physicals->KillAll(true);
        // Bolts left from the round before would otherwise be counted again.
        effects->ClearEffects();
        CActor* caster = physicals->Create<CActor>(L"caster");
        caster->mCategory = PHYSICAL_PLAYER;
        caster->SetPosition({8.0f, 8.0f}, true);
        std::vector<CActor*> monsters;
        for (size_t i = 0; i < found; ++i)
        {
            monsters.push_back(physicals->Create<CActor>(L""));
            monsters.back()->mCategory = PHYSICAL_MONSTER;
            monsters.back()->SetPosition(places[i], true);
        }
        // Filed after the last monster is placed, so that the search sees every one of this round.
        Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();

        // Made anew in each round, so that a complaint is reported under the number of monsters
        // that caused it.
        RecordedDiagnostics diagnostics;
        CAbility::Perform(caster, spark, CExecutionContext::CreateAtLevel(caster, caster, nullptr, 1), {});
        std::vector<const CLightning*> bolts;
        // Not every effect need be a bolt. The cast drops strips of other types, and also a null
        // strip, for which it gives null.
        for (const auto& effect : effects->GetEffects())
            if (const auto* bolt = dynamic_cast<const CLightning*>(effect->GetStrip()))
                bolts.push_back(bolt);
        ASSERT_EQ(bolts.size(), 3u);
        for (size_t i = 0; i < bolts.size(); ++i)
        {
            // Bolts are measured in units of 64 to a tile, while positions are in tiles: the
            // caster at (8, 8) is the point (512, 512).
            const sf::Vector2f from(bolts[i]->mFromX, bolts[i]->mFromY);
            const sf::Vector2f to(bolts[i]->mToX, bolts[i]->mToY);
            EXPECT_EQ(from, caster->mPosition * 64.0f) << i;
            if (i < found)
            {
                // Exact equality is sound here, because halves of a tile times 64 are whole
                // numbers: (9.5, 6.5) becomes (608, 416).
                EXPECT_EQ(to, monsters[i]->mPosition * 64.0f) << i;
            }
            else
            {
                // The reach of 5 tiles is 320 units, and the 0.01 allows for rounding. The point
                // itself is random, so only its distance can be checked.
                EXPECT_LE(VectorLength(to - from), 5.0f * 64.0f + 0.01f) << i;
            }
        }
        for (CActor* monster : monsters)
            EXPECT_LT(monster->mStats.mHP, 100.0f);
        const std::string printed = diagnostics.Take();
        // The search is case-sensitive, so both spellings are listed.
        for (const char* complaint : {"error", "ERROR", "warning", "WARNING"})
            EXPECT_EQ(printed.find(complaint), std::string::npos) << printed;
    }
    // The effects manager is a singleton, so bolts left in it would outlive this test.
    effects->ClearEffects();
}
