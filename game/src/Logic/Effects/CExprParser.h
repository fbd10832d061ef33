#ifndef CEXPRPARSER_H
#define CEXPRPARSER_H

#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>
#include <map>
#include <memory>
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
    // to a variable, is reported once and leaves no parser.
    void Compile(const std::string& expression);
    // 0 without a parser; a result that is not a finite number becomes 0,
    // reported once per expression.
    float Evaluate(const RefCntPtr<CExecutionContext>& context);
    // Defines the export names of the bound table in the parser.
    void Rebind();

    bool IsValid() const { return mParser != nullptr; }
    const std::string& GetExpression() const { return mExpression; }
    // How many rebinds the program has made.
    static int GetRebindCount();

private:
    void Fail(const std::string& message);
    // Copies the export levels of the table into the variables the parser
    // reads, so that the parser never reads the table itself.
    void CopyExports(const CAbiCodes* table);

    std::unique_ptr<mu::Parser> mParser;
    const CAbiCodes* mBound = nullptr;
    uint64_t mBoundSerial = 0;
    int mBoundVersion = 0;
    std::string mExpression;
    // The parser's own variables of the export names; node addresses stay put.
    std::map<std::string, double> mExports;
    // Entry index of the bound table and the variable its level goes to.
    std::vector<std::pair<size_t, double*>> mExportSlots;
    bool mReportedNonFinite = false;
};

#endif
