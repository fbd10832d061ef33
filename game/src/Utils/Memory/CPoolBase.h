#ifndef CPOOLBASE_H
#define CPOOLBASE_H

namespace Memory
{
class CPoolable;

// Base of every pool: takes an object back for reuse without destroying it.
class CPoolBase
{
public:
    virtual ~CPoolBase() = default;
    virtual void Free(CPoolable* object) = 0;
};
} // namespace Memory

#endif
