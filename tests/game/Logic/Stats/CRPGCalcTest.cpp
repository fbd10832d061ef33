/*
 * Checks the rules object that turns aspect values into scaled values and resisted damage and that
 * holds the level table. One object serves the whole process, so whatever a test loads stays in
 * force until the next Load, and a test has to load its own rules before it asks for results. The
 * fixture class handles the first creation and collects the messages of each load in `loadErrors`.
 * The calculations take their input as an aspect batch plus a mask or a damage type, and the
 * tables of cases compare them with values worked out by hand.
 */
#include "Logic/Stats/CRPGCalc.h"
#include "Logic/Stats/EDamageType.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// The path starts at HV_SOURCE_DIR and not at the working directory, because some tests switch the
// working directory to a temporary folder.
std::string Fixture(const std::string& name)
{
    return std::string(HV_SOURCE_DIR) + "/tests/data/rpg/" + name;
}

class CRPGCalcTest : public testing::Test
{
protected:
    CRPGCalcTest()
    {
        // The first use reads "data/rpg.xml" of the working directory: an
        // empty folder here, so nothing of the checkout is read; every test
        // loads the fixture it needs.
        if (!CRPGCalc::GetSingletonIfExists())
        {
            // Both objects live only to the end of this block, so the changed directory and the
            // recording cover just the creation and not the test body.
            ScopedWorkingDir workingDir(folder.Path());
            RecordedDiagnostics recorded;
            CRPGCalc::GetSingleton();
        }
        // This object may still hold the rules of an earlier test; nothing here resets it.
        rules = CRPGCalc::GetSingleton();
    }

    // The rules of a fixture file; the warnings of reading it are in `loadErrors`.
    CRPGCalc* Rules(const std::string& fixture)
    {
        // The recorder has to exist before Load runs, and its text is copied out before it goes
        // out of scope at the return.
        RecordedDiagnostics recorded;
        rules->Load(Fixture(fixture));
        loadErrors = recorded.Text();
        return rules;
    }

    // Rules with only the two constants given.
    CRPGCalc* RulesWith(float normalisation, float reference)
    {
        // std::to_string writes six decimals, so 2.5 becomes "2.500000"; a constant below that
        // precision would reach the file as 0.
        const std::string path = folder.Write(
            "rpg.xml", "<root type=\"rpg\"><normalisation-factor>" + std::to_string(normalisation) +
                           "</normalisation-factor><level-reference-value>" + std::to_string(reference) +
                           "</level-reference-value></root>");
        RecordedDiagnostics recorded;
        rules->Load(path);
        loadErrors = recorded.Text();
        return rules;
    }

    static CAspectBatch Aspects(std::initializer_list<std::pair<int, float>> values)
    {
        CAspectBatch batch;
        // Aspects that the caller does not list keep their defaults, which are not all 0: strength
        // is 0, but speed is 5 and both maxima are 100. If an aspect is listed twice, the later
        // value stands.
        batch.SetDefaults();
        for (const auto& [aspect, value] : values)
            batch.Set(aspect, value);
        return batch;
    }

    // Serves as the empty working directory of the first use and later as the place for the file
    // of RulesWith. The constructor runs before any test body, so the folder is still empty when
    // it matters.
    TempFolder folder;
    CRPGCalc* rules = nullptr;
    std::string loadErrors;
};
} // namespace

// A plain TEST and not a TEST_F: the fixture's constructor would create the object in an empty
// folder before this body could supply a file.
TEST(CRPGCalcFirstUse, ReadsDataRpgXmlOfTheWorkingDirectory)
{
    TempFolder folder;
    folder.Write("data/rpg.xml", ReadWholeFile(Fixture("rpg.xml")));
    ScopedWorkingDir workingDir(folder.Path());
    CRPGCalc* rules = CRPGCalc::GetSingletonIfExists();
    // When another test in the same process has already created the object, the first use cannot
    // be repeated, so the same relative path is loaded by hand. The expectations hold for either
    // order of tests.
    if (rules)
        rules->Load("data/rpg.xml");
    else
        rules = CRPGCalc::GetSingleton();
    EXPECT_EQ(rules->GetNormalisationFactor(), 10.0f);
    EXPECT_EQ(rules->GetLevelReferenceValue(), 9.0f);
    EXPECT_EQ(rules->GetLevelCount(), 4u);
}

TEST_F(CRPGCalcTest, LevelsComeFromTheFileAfterTheImplicitFirstLevel)
{
    Rules("rpg.xml");
    EXPECT_EQ(loadErrors, "");
    // Levels count from 1. Anything outside 1 to 4, here 0, 5 and -7, yields an entry that needs 1
    // << 30 experience and grants no points, so callers may ask for the level after the last.
    struct
    {
        int level;
        SLevelInfo expected;
    } const cases[] = {
        {0, {1 << 30, 0, 0}},
        {1, {0, 0, 0}},
        {2, {100, 1, 2}},
        {3, {250, 3, 1}},
        // A missing element reads 0, not the text of another element.
        {4, {500, 0, 1}},
        {5, {1 << 30, 0, 0}},
        {-7, {1 << 30, 0, 0}},
    };
    for (const auto& c : cases)
    {
        const SLevelInfo& info = rules->GetLevelInfo(c.level);
        EXPECT_EQ(info.reqXp, c.expected.reqXp) << c.level;
        EXPECT_EQ(info.attrPoints, c.expected.attrPoints) << c.level;
        EXPECT_EQ(info.skillPoints, c.expected.skillPoints) << c.level;
    }
}

// The factor is the product of the parts named in the mask: the level term, and every other aspect
// divided by the normalisation factor of 10. Strength 20 and intelligence 5 give 2 * 0.5 = 1, so 3
// stays 3; level 3 with strength 20 gives 1.44 * 2, so 10 becomes 28.8. With modInv the value is
// divided, 3 / 2 = 1.5, and a factor of 0 yields 0. With modLog the results match value^factor:
// 3^2 = 9 and 5^0 = 1.
TEST_F(CRPGCalcTest, TheModifiedValueScalesByTheAspectsOfTheMask)
{
    Rules("rpg.xml");
    struct SCase
    {
        const char* name;
        CAspectBatch aspects;
        float value;
        int mask;
        float expected;
        const char* warnings;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SCase cases[] = {
        {"mask 0", Aspects({{aStrength, 50.0f}}), 7.0f, 0, 7.0f, ""},
        {"mask 0 keeps NaN", Aspects({}), nan, 0, nan, ""},
        {"level 1", Aspects({{aLevel, 1.0f}}), 7.0f, aLevel, 7.0f, ""},
        // ((3 + 9) / (9 + 1))^2 = 1.44
        {"level 3, reference 9", Aspects({{aLevel, 3.0f}}), 10.0f, aLevel, 14.4f, ""},
        {"strength 20 of 10", Aspects({{aStrength, 20.0f}}), 3.0f, aStrength, 6.0f, ""},
        {"strength and intelligence", Aspects({{aStrength, 20.0f}, {aIntelligence, 5.0f}}), 3.0f,
         aStrength | aIntelligence, 3.0f, ""},
        {"level and strength", Aspects({{aLevel, 3.0f}, {aStrength, 20.0f}}), 10.0f, aLevel | aStrength,
         28.8f, ""},
        {"inv", Aspects({{aStrength, 20.0f}}), 3.0f, aStrength | Aspects::modInv, 1.5f, ""},
        {"inv with strength 0", Aspects({{aStrength, 0.0f}}), 3.0f, aStrength | Aspects::modInv, 0.0f, ""},
        {"log", Aspects({{aStrength, 20.0f}}), 3.0f, aStrength | Aspects::modLog, 9.0f, ""},
        {"log of 0", Aspects({{aStrength, 20.0f}}), 0.0f, aStrength | Aspects::modLog, 0.0f,
         "[WARNING] CRPGCalc::CalculateModifiedValue - cant calculate logarithm from non-positive value "
         "0.000000\n"},
        {"log of -2", Aspects({{aStrength, 20.0f}}), -2.0f, aStrength | Aspects::modLog, -2.0f,
         "[WARNING] CRPGCalc::CalculateModifiedValue - cant calculate logarithm from non-positive value "
         "-2.000000\n"},
        // With a factor of 0, "inv" gives way to "log".
        {"inv and log with factor 0", Aspects({{aStrength, 0.0f}}), 5.0f,
         aStrength | Aspects::modInv | Aspects::modLog, 1.0f, ""},
    };
    for (const SCase& c : cases)
    {
        // A new recorder for each case keeps the warning of one case out of the comparison of the
        // next.
        RecordedDiagnostics recorded;
        const float value = rules->CalculateModifiedValue(c.aspects, c.value, c.mask);
        EXPECT_EQ(recorded.Text(), c.warnings) << c.name;
        // NaN differs from everything, itself included, so EXPECT_NEAR could not pass for it.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(value)) << c.name;
        else
            EXPECT_NEAR(value, c.expected, 1e-5f) << c.name;
    }
}

TEST_F(CRPGCalcTest, AtLevel1TheLevelFactorIs1ForAnyReference)
{
    const CAspectBatch aspects = Aspects({{aLevel, 1.0f}});
    // The level term is ((1 + r) / (r + 1))^2, which is 1 for every r except -1, where it would be
    // 0 / 0. That value is left out here and has its own test.
    for (const float reference : {0.0f, 0.5f, 2.5f, 9.0f, 100.0f, -3.0f, -0.5f})
    {
        RulesWith(10.0f, reference);
        EXPECT_FLOAT_EQ(rules->CalculateModifiedValue(aspects, 7.0f, aLevel), 7.0f) << reference;
    }
}

TEST_F(CRPGCalcTest, AReferenceOfMinus1WarnsAndLeavesTheLevelWithoutEffect)
{
    Rules("level-reference-minus-one.xml");
    EXPECT_EQ(loadErrors, "warning: CRPGCalc::Load - level-reference-value -1 in " +
                              Fixture("level-reference-minus-one.xml") + " leaves levels without effect\n");
    // With a reference of -1 the divisor r + 1 is 0, so the level term has to drop out entirely;
    // even level 0 leaves 7 as it is.
    for (const float level : {1.0f, 5.0f, 0.0f})
    {
        const float value = rules->CalculateModifiedValue(Aspects({{aLevel, level}}), 7.0f, aLevel);
        EXPECT_EQ(value, 7.0f) << level;
    }
    // The other aspects of the mask still count.
    EXPECT_FLOAT_EQ(rules->CalculateModifiedValue(Aspects({{aLevel, 5.0f}, {aStrength, 20.0f}}), 7.0f,
                                                  aLevel | aStrength),
                    14.0f);
}

// The damage halves for every 10 points of resistance: 100 * 0.5^(resistance / 10). So 20 leaves
// 25, 5 leaves 70.71, and a negative resistance of -10 doubles the damage to 200.
TEST_F(CRPGCalcTest, AResistanceOfOneNormalisationFactorHalvesEveryDamageButVorpal)
{
    Rules("rpg.xml");
    struct SCase
    {
        int type;
        float resistance;
        float expected;
    };
    const SCase cases[] = {
        {dtPhysical, 10.0f, 50.0f},  {dtFire, 10.0f, 50.0f},      {dtIce, 10.0f, 50.0f},
        {dtLightning, 10.0f, 50.0f}, {dtPoison, 10.0f, 50.0f},    {dtVorpal, 10.0f, 100.0f},
        {dtFire, 20.0f, 25.0f},      {dtFire, 0.0f, 100.0f},      {dtIce, -10.0f, 200.0f},
        {dtVorpal, -10.0f, 100.0f},  {dtPoison, 5.0f, 70.71068f},
    };
    for (const SCase& c : cases)
    {
        // Every resistance holds the value; only the type's own counts.
        CAspectBatch aspects = Aspects({});
        // The shift steps through the resistance flags one bit at a time, so they have to stay
        // adjacent. A wrongly read 1000 would cut the damage to almost 0 and fail the case. For
        // dtVorpal no flag matches, so all of them hold 1000 and the full 100 shows that none
        // counts.
        for (int aspect = aPhysResist; aspect <= aPoisonResist; aspect <<= 1)
            aspects.Set(aspect, aspect == GetResistanceAspect(c.type) ? c.resistance : 1000.0f);
        EXPECT_NEAR(rules->CalculateResistedDamage(aspects, 100.0f, c.type), c.expected, 1e-3f)
            << c.type << " " << c.resistance;
    }
}

TEST_F(CRPGCalcTest, WithoutAPositiveNormalisationFactorTheRulesUse1AndStayFinite)
{
    struct SCase
    {
        const char* fixture;
        bool present;
    };
    // missing.xml has to stay last, because the checks after the loop read the rules it leaves
    // behind.
    for (const SCase& c : {SCase{"no-normalisation-factor.xml", true},
                           SCase{"negative-normalisation-factor.xml", true}, SCase{"missing.xml", false}})
    {
        Rules(c.fixture);
        // One warning naming the file (after the reader's own line for a missing file).
        const std::string warning = "warning: CRPGCalc::Load - " + Fixture(c.fixture) +
                                    " has no positive normalisation-factor; using 1\n";
        EXPECT_NE(loadErrors.find(warning), std::string::npos) << loadErrors;
        // The first and the last match are at the same position only if the warning occurs exactly
        // once.
        EXPECT_EQ(loadErrors.find(warning), loadErrors.rfind(warning)) << loadErrors;
        EXPECT_EQ(rules->GetNormalisationFactor(), 1.0f);

        const CAspectBatch none = Aspects({});
        EXPECT_EQ(rules->CalculateResistedDamage(none, 40.0f, dtFire), 40.0f) << c.fixture;
        // With a normalisation factor of 1, a single point of resistance already halves the
        // damage, and strength 3 multiplies by 3.
        EXPECT_FLOAT_EQ(rules->CalculateResistedDamage(Aspects({{aFireResist, 1.0f}}), 40.0f, dtFire), 20.0f);
        EXPECT_EQ(rules->CalculateModifiedValue(Aspects({{aStrength, 3.0f}}), 2.0f, aStrength), 6.0f);
        // Strength defaults to 0, so the inverse would divide by 0; the result is 0 and not
        // infinity.
        EXPECT_EQ(rules->CalculateModifiedValue(none, 2.0f, aStrength | Aspects::modInv), 0.0f);
    }
    // A missing file leaves only the first level.
    EXPECT_EQ(rules->GetLevelCount(), 1u);
    EXPECT_EQ(rules->GetLevelInfo(2).reqXp, 1 << 30);
}
