#ifndef VECTORPATHS_H
#define VECTORPATHS_H

// The collision sweep's innermost loops have x86-64 vector paths (SSE, and
// AVX2 or AVX-512 where the processor has them) and plain C++ paths that
// give the same results. The vector paths are built on x86-64 unless the
// build defines HV_PORTABLE_PATHS; elsewhere the plain ones are.
#if defined(__x86_64__) && !defined(HV_PORTABLE_PATHS)
#define HV_X86_VECTORS 1
#else
#define HV_X86_VECTORS 0
#endif

#endif
