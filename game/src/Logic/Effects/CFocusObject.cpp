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
    // Never destroyed: objects of the pool are still held by physicals that
    // singletons destroy at exit, after function statics are gone.
    static auto* pool = new Memory::CPool<CFocusObject>();
    return *pool;
}
