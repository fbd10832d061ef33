#ifndef CTILECODES_H
#define CTILECODES_H

#include <string>
#include <unordered_set>

namespace Map
{
// The distinct tile codes of one map, each kept once: a large map's quarter
// million tiles use a handful of codes, and a string of its own in every
// tile would be most of the grid's memory. Codes stay until the map goes, so
// what `Intern` returns stays valid as long as the pool.
class CTileCodes
{
public:
    const std::string* Intern(const std::string& code) { return &*mCodes.insert(code).first; }

private:
    // Node-based: an insertion never moves a code already handed out.
    std::unordered_set<std::string> mCodes;
};
} // namespace Map

#endif
