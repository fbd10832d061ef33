#ifndef ACTIONGROUP_H
#define ACTIONGROUP_H

#include <string>
#include <vector>

namespace System::Input
{
// Actions whose keys change to pressed or released together, once a press or
// release has settled for the settling time.
struct ActionGroup
{
    std::vector<std::string> actions;
    // Derived from the actions' bindings whenever those change.
    std::vector<int> keys;
    float settleTime = 0.0f;
};
} // namespace System::Input

#endif
