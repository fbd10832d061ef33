#ifndef CFOCUSOBJECT_H
#define CFOCUSOBJECT_H

#include "Utils/Memory/CPool.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>

// The token of a channelled ability: the effects that hold it end as soon as
// the ability loses its focus and the token goes inactive.
class CFocusObject : public Memory::CRefPoolable
{
public:
    CFocusObject();
    ~CFocusObject() override;

    // A new active token from the pool.
    static RefCntPtr<CFocusObject> Create();
    static Memory::CPool<CFocusObject>& GetPool();

    uint8_t mActive = 1;
};

#endif
