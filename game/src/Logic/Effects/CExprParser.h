#ifndef CEXPRPARSER_H
#define CEXPRPARSER_H

#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mu
{
class Parser;
}
class CAbiCodes;
class CExecutionContext;

// A "calc" expression over the caster's level ("lvl"), intelligence ("int"),
// strength ("str") and willpower ("wp") and the export names of the caster's
// ability codes; any other name reads one shared variable. Parsed once, at
// load.
class CExprParser
{
public:
    CExprParser();
    ~CExprParser();
    CExprParser(const CExprParser&) = delete;
    CExprParser& operator=(const CExprParser&) = delete;

    // Builds the parser; an expression that does not parse, or that assigns
    // to a variable, is reported once and leaves no parser. `file` is the
    // data file of the expression, named in its warnings.
    void Compile(const std::string& expression, const std::string& file = std::string());
    // 0 without a parser; a result that is not a finite number becomes 0,
    // reported once per expression. A name that is no variable of the
    // caster's (a misspelt "lvl", an export no ability of the caster's
    // trees has) reads 0, reported once per expression and name.
    float Evaluate(const RefCntPtr<CExecutionContext>& context);
    // Defines the export names of the bound table in the parser.
    void Rebind();

    bool IsValid() const { return mParser != nullptr; }
    const std::string& GetExpression() const { return mExpression; }
    // How many rebinds the program has made.
    static int GetRebindCount();

private:
    static double* AnswerUnknownName(const char* name, void* parser);
    void Fail(const std::string& message);
    // Reports the names the expression reads that the bound table does not
    // export.
    void ReportUnknownNames();
    // Copies the export levels of the table into the variables the parser
    // reads, so that the parser never reads the table itself.
    void CopyExports(const CAbiCodes* table);

    std::unique_ptr<mu::Parser> mParser;
    const CAbiCodes* mBound = nullptr;
    uint64_t mBoundSerial = 0;
    int mBoundVersion = 0;
    std::string mExpression;
    std::string mFile;
    // The names the expression reads besides "lvl", "int", "str" and "wp",
    // and those already reported.
    std::set<std::string> mOtherNames;
    std::set<std::string> mReportedNames;
    // The parser's own variables of the export names; node addresses stay put.
    std::map<std::string, double> mExports;
    // Entry index of the bound table and the variable its level goes to.
    std::vector<std::pair<size_t, double*>> mExportSlots;
    bool mReportedNonFinite = false;
};

#endif
