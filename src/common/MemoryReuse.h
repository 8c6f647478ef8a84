#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Pages such as the refund of a long order build and drop several hundred kilobytes at each
// open. glibc hands such memory back to the system on every free and faults it in again on
// the next open, which costs several times the page's own work. The program keeps freed
// memory (up to 64 MB) for reuse instead; call once at start, before any thread.
inline void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
