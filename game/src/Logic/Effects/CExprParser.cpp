/*
 * Evaluates muParser expressions against a caster's aspects and exported ability levels. Compile
 * builds the parser once and runs it to expose errors and undefined names. Evaluate then copies
 * the inputs into variables whose addresses the parser holds, and runs it again. The aspect inputs
 * are shared by all parsers, so they must be filled right before each run, while export variables
 * belong to each object. A failure drops the parser, after which Evaluate gives 0 until the next
 * Compile.
 */
#include "Logic/Effects/CExprParser.h"

#include "Logic/Abilities/CAbiCodes.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/Diagnostics.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>

namespace
{
// The inputs of the evaluation under way; evaluations never nest.
double gCalcLevel = 0.0;
double gCalcIntelligence = 0.0;
double gCalcStrength = 0.0;
double gCalcWillpower = 0.0;
// What every name the expression does not define reads.
double gCalcUnknownName = 0.0;
int gCalcRebinds = 0;

// An "=" that is not part of "==", "<=", ">=" or "!=": the parser would
// store into the variable on its left, which may be a caster's level.
bool AssignsToVariable(const std::string& expression)
{
    for (size_t i = 0; i < expression.size(); ++i)
    {
        if (expression[i] != '=')
            continue;
        const char before = i > 0 ? expression[i - 1] : '\0';
        const char after = i + 1 < expression.size() ? expression[i + 1] : '\0';
        if (after == '=')
        {
            // Steps over the second sign of "==", which would otherwise look like a lone "=" on
            // the next pass. So "lvl==3" passes, "lvl<=3" passes by the test below, and "lvl=3" is
            // refused.
            ++i;
            continue;
        }
        if (before == '<' || before == '>' || before == '!')
            continue;
        return true;
    }
    return false;
}
} // namespace

CExprParser::CExprParser() = default;
CExprParser::~CExprParser() = default;

double* CExprParser::AnswerUnknownName(const char* name, void* parser)
{
    // The parser asks for every name it meets that is not defined: an
    // export name before its first binding, or a name that is nothing.
    static_cast<CExprParser*>(parser)->mOtherNames.insert(name);
    return &gCalcUnknownName;
}

int CExprParser::GetRebindCount()
{
    return gCalcRebinds;
}

void CExprParser::Fail(const std::string& message)
{
    Diagnostics::Printf("error - parsing of expresion %s failed: %s\n", mExpression.c_str(), message.c_str());
    // With the parser gone, later evaluations return before reaching it, so a broken expression is
    // not reported on every cast.
    mParser.reset();
}

void CExprParser::Compile(const std::string& expression, const std::string& file)
{
    mExpression = expression;
    mFile = file;
    mOtherNames.clear();
    mReportedNames.clear();
    // A new parser knows no export names, so forgetting the table makes the next evaluation with
    // one bind them again. The slots point into mExports, so the two are emptied together.
    mBound = nullptr;
    mExports.clear();
    mExportSlots.clear();
    if (AssignsToVariable(expression))
    {
        Fail("assignment is not allowed");
        return;
    }
    try
    {
        mParser = std::make_unique<mu::Parser>();
        mParser->SetVarFactory(AnswerUnknownName, this);
        mParser->DefineVar("lvl", &gCalcLevel);
        mParser->DefineVar("int", &gCalcIntelligence);
        mParser->DefineVar("str", &gCalcStrength);
        mParser->DefineVar("wp", &gCalcWillpower);
        mParser->SetExpr(expression);
        // The parser reads the expression only when it is evaluated, so this run brings syntax
        // errors out at load and collects the undefined names through AnswerUnknownName. The
        // result is not used.
        mParser->Eval();
    }
    catch (mu::Parser::exception_type& e)
    {
        Fail(e.GetMsg());
    }
}

void CExprParser::ReportUnknownNames()
{
    for (const std::string& name : mOtherNames)
    {
        const bool exported =
            mBound && std::any_of(mBound->mEntries.begin(), mBound->mEntries.end(),
                                  [&name](const SAbiCode& entry) { return entry.exportName == name; });
        // A name is marked as reported only when the bound table lacks it. One that this caster
        // exports can therefore still be reported later for a caster that does not.
        if (exported || !mReportedNames.insert(name).second)
            continue;
        const std::string file = mFile.empty() ? std::string() : mFile + ": ";
        Diagnostics::Printf("warning: CExprParser::Evaluate - %s\"%s\" in %s names no variable of the caster "
                            "(lvl, int, str, wp or an ability it exports); it reads 0\n",
                            file.c_str(), name.c_str(), mExpression.c_str());
    }
}

void CExprParser::Rebind()
{
    ++gCalcRebinds;
    // The count covers all parsers, so the line appears at 10000, 20000 and so on.
    if (gCalcRebinds % 10000 == 0)
        Diagnostics::Printf("CExprParser::Rebind() performed total %d times\n", gCalcRebinds);
    mExportSlots.clear();
    if (!mBound || !mParser)
        return;
    for (size_t i = 0; i < mBound->mEntries.size(); ++i)
    {
        const std::string& name = mBound->mEntries[i].exportName;
        if (name.empty())
            continue;
        // Finds the name's variable from an earlier table or adds one at 0. Two entries with the
        // same export name share it, and CopyExports writes in entry order, so levels 2 and then 5
        // read as 5.
        double* slot = &mExports[name];
        try
        {
            mParser->DefineVar(name, slot);
            // Reached only if the parser took the name, so a refused name gets no slot to copy
            // into.
            mExportSlots.emplace_back(i, slot);
        }
        catch (mu::Parser::exception_type& e)
        {
            Diagnostics::Printf("warning: CExprParser::Rebind - export name %s is not a variable name: %s\n",
                                name.c_str(), e.GetMsg().c_str());
        }
    }
}

void CExprParser::CopyExports(const CAbiCodes* table)
{
    if (!table)
    {
        // No caster's table: every export name reads 0, never a freed table.
        for (auto& exported : mExports)
            exported.second = 0.0;
        mBound = nullptr;
        return;
    }
    // The address alone is not enough, since a new table may be allocated where a freed one was;
    // the serial and version are compared too.
    if (table != mBound || table->GetSerial() != mBoundSerial || table->mVersion != mBoundVersion)
    {
        // Names bound from an earlier table that this one lacks read 0.
        for (auto& exported : mExports)
            exported.second = 0.0;
        // Set before Rebind, which reads the entries through mBound.
        mBound = table;
        mBoundSerial = table->GetSerial();
        mBoundVersion = table->mVersion;
        Rebind();
    }
    // Levels are copied on every evaluation, not just after a rebind, so a level that changes
    // under the same version is still seen. An index past the end reads 0.
    for (const auto& slot : mExportSlots)
        *slot.second = slot.first < table->mEntries.size() ? table->mEntries[slot.first].level : 0.0;
}

float CExprParser::Evaluate(const RefCntPtr<CExecutionContext>& context)
{
    if (!mParser)
        return 0.0f;
    if (context)
    {
        const CAspectBatch& aspects = context->mAspects;
        gCalcLevel = aspects.Get(aLevel);
        gCalcWillpower = aspects.Get(aWillpower);
        gCalcIntelligence = aspects.Get(aIntelligence);
        gCalcStrength = aspects.Get(aStrength);
        CopyExports(context->GetAbilityCodes());
        // Must follow CopyExports, which sets the table that the names are checked against.
        ReportUnknownNames();
    }
    else
    {
        gCalcLevel = gCalcWillpower = gCalcIntelligence = gCalcStrength = 0.0;
    }
    double result = 0.0;
    try
    {
        result = mParser->Eval();
    }
    catch (mu::Parser::exception_type& e)
    {
        Fail(e.GetMsg());
        return 0.0f;
    }
    // Narrowed before the test, so a result too large for a float, such as 1e39, becomes infinite
    // here and is caught as well.
    const float value = static_cast<float>(result);
    if (!std::isfinite(value))
    {
        // A division by zero at one level must not make a duration endless
        // or an amount infinite.
        if (!mReportedNonFinite)
            Diagnostics::Printf("warning: CExprParser::Evaluate - expression %s gives %g; using 0\n",
                                mExpression.c_str(), result);
        mReportedNonFinite = true;
        return 0.0f;
    }
    return value;
}
