#ifndef CREFPOOLABLE_H
#define CREFPOOLABLE_H

#include "Utils/Memory/CPoolBase.h"
#include "Utils/Memory/CPoolable.h"

#include <cstdint>

namespace Memory
{
// An intrusively reference-counted object: when its last RefCntPtr lets go it
// goes back to its pool, or is deleted when it was allocated on its own.
class CRefPoolable : public CPoolable
{
public:
    ~CRefPoolable() override = default;
    void SetPool(CPoolBase* pool) override { mPool = pool; }
    virtual void Release()
    {
        if (mPool)
            mPool->Free(this);
        else
            delete this;
    }

    // The references of RefCntPtr handles.
    void AddReference() { ++mRefCount; }
    void RemoveReference()
    {
        if (--mRefCount < 1)
            Release();
    }

    int32_t mRefCount = 0;
    CPoolBase* mPool = nullptr;

protected:
    CRefPoolable() = default;
};
} // namespace Memory

#endif
