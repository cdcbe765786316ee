#include "core/MemoryPolicy.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tamdesk::core {

void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    // A posting frees most of what it allocated, and so do Qt's PDF and print engines after each
    // page (a few hundred kilobytes of page and compression buffers). By default glibc gives that
    // memory back to the system each time (a trim, then a TLB flush across the processors, or a
    // block mapped and unmapped of its own) only to fault it in again for the next posting or page,
    // which costs more than the work itself. The process keeps up to 64 MiB of freed heap instead,
    // and takes blocks below 32 MiB from the heap (setting the first fixes the second, which glibc
    // would otherwise raise as large blocks are freed). Its peak stays the same.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

} // namespace tamdesk::core
