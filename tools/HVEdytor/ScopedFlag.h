#ifndef SCOPEDFLAG_H
#define SCOPEDFLAG_H

#include "Utils/ScopedValue.h"

// Sets a flag for the life of the scope and gives it back its old value.
class ScopedFlag : public ScopedValue<bool>
{
public:
    explicit ScopedFlag(bool& flag) : ScopedValue(flag, true) {}
};

#endif
