#ifndef HEAPINUSE_H
#define HEAPINUSE_H

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define HV_HEAP_OF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_HEAP_OF_ASAN 1
#endif
#endif

#ifdef HV_HEAP_OF_ASAN
// The sanitizer's own count (its header does not ship with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// The bytes the process's heap holds now, large blocks included, whichever
// allocator serves it: how a test bounds what an operation made the program
// keep, without timing it.
inline size_t HeapInUse()
{
#ifdef HV_HEAP_OF_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

#endif
