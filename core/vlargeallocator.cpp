#include "core/vlargeallocator.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// From this size on an array gets its own mapping: a few huge pages' worth.
constexpr std::size_t LargeBytes = std::size_t(4) << 20;

} // namespace

void *VLargeAllocatorBase::allocateBytes(std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= LargeBytes) {
        void *pointer
            = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pointer == MAP_FAILED)
            throw std::bad_alloc();
        // Only advice: without huge pages the mapping works as well.
        madvise(pointer, bytes, MADV_HUGEPAGE);
        return pointer;
    }
#endif
    return ::operator new(bytes);
}

void VLargeAllocatorBase::deallocateBytes(void *pointer, std::size_t bytes)
{
    if (!pointer)
        return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= LargeBytes) {
        munmap(pointer, bytes);
        return;
    }
#endif
    ::operator delete(pointer);
}
