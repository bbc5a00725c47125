#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Memory for the small things a running scene makes and drops all the time: objects,
// components, physics records, routine frames. Blocks are recycled by size class (64-byte
// steps) instead of going back to the heap, so copying a template in steady play touches
// the heap only for what the copy itself owns (strings, lists). An empty class takes a
// slab of blocks at once; what the scene load made warms every class it will need.
// Sanitizer builds hand out plain allocations so that a use after free is still seen.
void* PoolAllocate(std::size_t size);
void PoolRelease(void* block, std::size_t size);

// For the short lists every object carries (its components, its children): a copied
// template's lists come out of the blocks its swallowed predecessors gave back.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(PoolAllocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { PoolRelease(block, count * sizeof(T)); }

    friend bool operator==(const PoolAllocator& /*a*/, const PoolAllocator& /*b*/) { return true; }
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace engine
