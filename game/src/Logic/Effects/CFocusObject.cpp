#include "Logic/Effects/CFocusObject.h"

#include "Logic/Effects/SEffectCounters.h"

CFocusObject::CFocusObject()
{
    ++gEffectCounters.focusObjects;
}

CFocusObject::~CFocusObject()
{
    --gEffectCounters.focusObjects;
}

RefCntPtr<CFocusObject> CFocusObject::Create()
{
    return RefCntPtr<CFocusObject>(GetPool().Allocate());
}

Memory::CPool<CFocusObject>& CFocusObject::GetPool()
{
    static Memory::CPool<CFocusObject> pool;
    return pool;
}
