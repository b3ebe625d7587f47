#ifndef VLARGEALLOCATOR_H
#define VLARGEALLOCATOR_H

#include <cstddef>
#include <vector>

// Allocator for the large working arrays of the sorting passes (several megabytes each on a
// big drawing). Such an array is read at random places, so with small pages nearly every
// access needs a page-table walk and every new page a fault of its own; on Linux these
// arrays ask for transparent huge pages instead. Small arrays come from the ordinary heap.
class VLargeAllocatorBase
{
protected:
    static void *allocateBytes(std::size_t bytes);
    static void deallocateBytes(void *pointer, std::size_t bytes);
};

template<typename T> class VLargeAllocator : private VLargeAllocatorBase
{
public:
    using value_type = T;

    VLargeAllocator() = default;
    template<typename U> VLargeAllocator(const VLargeAllocator<U> &) { }

    T *allocate(std::size_t count) { return static_cast<T *>(allocateBytes(count * sizeof(T))); }
    void deallocate(T *pointer, std::size_t count) { deallocateBytes(pointer, count * sizeof(T)); }

    template<typename U> bool operator==(const VLargeAllocator<U> &) const { return true; }
};

template<typename T> using VLargeVector = std::vector<T, VLargeAllocator<T>>;

#endif // VLARGEALLOCATOR_H
