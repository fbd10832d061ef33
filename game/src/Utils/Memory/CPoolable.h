#ifndef CPOOLABLE_H
#define CPOOLABLE_H

namespace Memory
{
class CPoolBase;

// Base of objects that may live in a pool.
class CPoolable
{
public:
    virtual ~CPoolable() = default;
    virtual void SetPool(CPoolBase* pool) {}
};
} // namespace Memory

#endif
