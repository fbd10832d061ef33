/*
 * Checks how a number in an effect's data becomes a value for a caster: a base with gains per
 * level, or an expression over level, strength and exported abilities. Text is parsed or compiled
 * into an SEffectValue, which is then evaluated against a context built by Caster, or against
 * none. Bad input has to give a defined number, with the diagnostics limited to one report per
 * expression. Expressions keep a binding to the caster's ability table between evaluations, so the
 * last test follows one expression through changes, swaps and the loss of that table.
 */
#include "Logic/Effects/SEffectValue.h"
#include "Logic/Abilities/CAbiCodes.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CExprParser.h"
#include "Logic/Stats/CRPGCalc.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Builds a context without actors, so level, strength and the ability table are the only inputs.
// The table is passed as a pointer and stays owned by the test.
RefCntPtr<CExecutionContext> Caster(int level, float strength, CAbiCodes* codes = nullptr)
{
    RefCntPtr<CExecutionContext> context = CExecutionContext::CreateAtLevel(nullptr, nullptr, codes, level);
    context->mAspects.Get(aStrength) = strength;
    return context;
}

// The value of `element` read as a value element, evaluated for the context.
float Value(const std::string& element, const RefCntPtr<CExecutionContext>& context,
            float defaultValue = 0.0f)
{
    // The wrapping root allows an empty element or one of another name, in which case the lookup
    // of "amount" finds nothing and the default applies.
    std::unique_ptr<XmlDocument> document =
        XmlDocument::FromText("<root>" + element + "</root>", "root", "v.xml");
    SEffectValue value = CEffectManager::ParseValue(document->GetChild("amount"), *document, defaultValue);
    return value.Evaluate(context);
}

// Compiles without a document, so messages about these expressions carry no file name.
SEffectValue Calc(const std::string& expression)
{
    SEffectValue value;
    value.calc = std::make_unique<CExprParser>();
    value.calc->Compile(expression);
    return value;
}
} // namespace

TEST(SEffectValueTest, ValuesGrowWithTheLevelOrComeFromTheirExpression)
{
    struct Case
    {
        const char* what;
        const char* element;
        bool withCaster;
        float defaultValue;
        float expected;
    };
    // At level 4 the gains give 10 + 2 * 4 + 0.5 * 16 = 26, and the expression gives 4 * 2 + 3 =
    // 11. Without a context level and strength read 0, which leaves the 1. In the comparisons the
    // first two hold and the last two do not, so the sum is 2. An unreadable number gives 0 and
    // not the default of 7, which is used only when there is no number or expression at all.
    const Case cases[] = {
        {"gains at level 4", "<amount value=\"10\" linear-gain=\"2\" square-gain=\"0.5\"/>", true, 0.0f,
         26.0f},
        {"no context: the base", "<amount value=\"10\" linear-gain=\"2\" square-gain=\"0.5\"/>", false, 0.0f,
         10.0f},
        {"calc", "<amount calc=\"lvl*2+str\"/>", true, 0.0f, 11.0f},
        {"calc without context", "<amount calc=\"lvl*2+str+1\"/>", false, 0.0f, 1.0f},
        {"value beats calc", "<amount value=\"4\" calc=\"lvl*100\"/>", true, 0.0f, 4.0f},
        {"a bad number reads 0", "<amount value=\"many\"/>", true, 7.0f, 0.0f},
        {"neither: the caller's default", "<amount linear-gain=\"3\"/>", true, 5.0f, 5.0f},
        {"missing element", "<other value=\"3\"/>", true, 0.0f, 0.0f},
        {"missing element, caller's default", "", true, 2.5f, 2.5f},
        {"comparisons are not assignments", "<amount calc=\"(lvl==4)+(lvl&lt;=4)+(lvl&gt;=5)+(lvl!=4)\"/>",
         true, 0.0f, 2.0f},
        {"unknown names read one shared variable", "<amount calc=\"mystery+1\"/>", true, 0.0f, 1.0f},
    };
    // Called before the recording begins, so that anything its creation reports stays out of the
    // lines compared at the end.
    CRPGCalc::GetSingleton();
    RecordedDiagnostics diagnostics;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(
            Value(c.element, c.withCaster ? Caster(4, 3.0f) : RefCntPtr<CExecutionContext>(), c.defaultValue),
            c.expected);
    }
    // The same expression for another caster: 3 * 2 + 7 = 13.
    EXPECT_FLOAT_EQ(Value("<amount calc=\"lvl*2+str\"/>", Caster(3, 7.0f)), 13.0f);
    // Only the element without a number and the name that is nothing say so,
    // with their file.
    EXPECT_EQ(diagnostics.Lines(),
              (std::vector<std::string>{
                  "WARNING: <amount> has neither \"value\" nor \"calc\", in file: v.xml; it reads 5",
                  "warning: CExprParser::Evaluate - v.xml: \"mystery\" in mystery+1 names no variable of the "
                  "caster (lvl, int, str, wp or an ability it exports); it reads 0"}));
}

TEST(SEffectValueTest, ExpressionsThatDoNotParseOrAssignReportOnceAndGiveZero)
{
    for (const char* file : {"bad-calc.xml", "assigning-calc.xml"})
    {
        SCOPED_TRACE(file);
        RecordedDiagnostics diagnostics;
        XmlDocument document(std::string(HV_SOURCE_DIR) + "/tests/data/effects/" + file, "effect");
        SEffectValue value = CEffectManager::ParseValue(document.GetChild("amount"), document, 0.0f);
        // A failed expression is kept and not dropped, so evaluating it remains possible and gives
        // 0.
        ASSERT_NE(value.calc, nullptr);
        EXPECT_FALSE(value.calc->IsValid());
        EXPECT_EQ(diagnostics.Lines().size(), 1u);
        EXPECT_THAT(diagnostics.Text(), testing::StartsWith("error - parsing of expresion " +
                                                            value.calc->GetExpression() + " failed: "));
        EXPECT_FLOAT_EQ(value.Evaluate(Caster(3, 7.0f)), 0.0f);
        EXPECT_FLOAT_EQ(value.Evaluate(RefCntPtr<CExecutionContext>()), 0.0f);
        // The report comes from parsing; the two evaluations since then add no further line.
        EXPECT_EQ(diagnostics.Lines().size(), 1u);
    }
    RecordedDiagnostics diagnostics;
    for (const char* assignment : {"lvl+=1", "str-=1", "wp*=2", "int/=2", "lvl = 100"})
    {
        SEffectValue value = Calc(assignment);
        EXPECT_FALSE(value.calc->IsValid()) << assignment;
    }
    // One line for each of the five assignments, although none of them was evaluated.
    EXPECT_EQ(diagnostics.Lines().size(), 5u);
    // Nothing was stored into the caster's level.
    EXPECT_FLOAT_EQ(Calc("lvl").Evaluate(Caster(3, 0.0f)), 3.0f);
}

TEST(SEffectValueTest, ANonFiniteResultIsZeroWithOneWarningPerExpression)
{
    RecordedDiagnostics diagnostics;
    SEffectValue value = Calc("10/(lvl-3)");
    // At level 3 the divisor is 0 and the result infinite. It is replaced by 0 both times but
    // reported only once, and level 4 then gives 10 / 1 = 10, so the expression stays usable.
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(3, 0.0f)), 0.0f);
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(3, 0.0f)), 0.0f);
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(4, 0.0f)), 10.0f);
    EXPECT_EQ(diagnostics.Lines(),
              (std::vector<std::string>{
                  "warning: CExprParser::Evaluate - expression 10/(lvl-3) gives inf; using 0"}));
    // The root of 3 - 5 = -2 is not a number. This is a second expression, so it gets its own
    // warning and the total becomes two.
    SEffectValue nan = Calc("sqrt(lvl-5)");
    EXPECT_FLOAT_EQ(nan.Evaluate(Caster(3, 0.0f)), 0.0f);
    EXPECT_EQ(diagnostics.Lines().size(), 2u);
}

TEST(SEffectValueTest, ExportedAbilityLevelsAreCopiedFromTheCastersTable)
{
    // Held by pointer so that the table can be destroyed in the middle of the test, while the
    // expression that was bound to it lives on.
    auto first = std::make_unique<CAbiCodes>();
    first->mEntries.push_back(SAbiCode{0, nullptr, "fire", "bolt", 0, 2.0, "bolt"});
    first->mEntries.push_back(SAbiCode{0, nullptr, "fire", "hidden", 1, 9.0, ""});
    CAbiCodes second;
    second.mEntries.push_back(SAbiCode{0, nullptr, "fire", "bolt", 0, 5.0, "bolt"});

    SEffectValue value = Calc("bolt*10+lvl");
    const int rebinds = CExprParser::GetRebindCount();
    // The level of "bolt" is 2, so the result is 2 * 10 + 1 = 21. The second evaluation uses a new
    // context but the same table, so one rebind serves both.
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(1, 0.0f, first.get())), 21.0f);
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(1, 0.0f, first.get())), 21.0f);
    EXPECT_EQ(CExprParser::GetRebindCount(), rebinds + 1);
    // Switching to the other table gives 5 * 10 + 1 = 51, and switching back gives 21 again. Each
    // switch costs one rebind, three in all.
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(1, 0.0f, &second)), 51.0f);
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(1, 0.0f, first.get())), 21.0f);
    EXPECT_EQ(CExprParser::GetRebindCount(), rebinds + 3);

    // A level that changes in place is read at the next evaluation; entries
    // added (the vector may move) are bound once the table says it changed.
    first->mEntries[0].level = 3.0;
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(1, 0.0f, first.get())), 31.0f);
    for (int i = 0; i < 100; ++i)
        first->mEntries.push_back(SAbiCode{0, nullptr, "x", "y", 0, 1.0, ""});
    first->mEntries[0].level = 4.0;
    // Growing the vector may have moved the entries and left the binding pointing at old memory.
    // Touch makes the next evaluation bind again, which then finds 4 * 10 + 1 = 41.
    first->Touch();
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(1, 0.0f, first.get())), 41.0f);

    // Without a table the exports read 0, even once the last table is gone;
    // a caster that exports no "bolt" is told of once.
    first.reset();
    RecordedDiagnostics diagnostics;
    // With "bolt" at 0 only the level is left, giving 1 and then 2; without a context the level
    // reads 0 as well. The three evaluations share a single warning.
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(1, 0.0f, nullptr)), 1.0f);
    EXPECT_FLOAT_EQ(value.Evaluate(Caster(2, 0.0f, nullptr)), 2.0f);
    EXPECT_FLOAT_EQ(value.Evaluate(RefCntPtr<CExecutionContext>()), 0.0f);
    EXPECT_EQ(diagnostics.Lines(),
              std::vector<std::string>{"warning: CExprParser::Evaluate - \"bolt\" in bolt*10+lvl "
                                       "names no variable of the caster (lvl, int, str, wp or "
                                       "an ability it exports); it reads 0"});
}
