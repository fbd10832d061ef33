/*
 * Folds bytes one by one into a running value, so their order counts.
 */
#include "Rendering/CSceneDigest.h"

void CSceneDigest::AddBytes(const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
    {
        mValue ^= bytes[i];
        mValue *= 1099511628211ull;
    }
}
