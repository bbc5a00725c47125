#pragma once

#include <cstddef>

namespace engine {

// Memory for the small things a running scene makes and drops all the time: objects,
// components, physics records, routine frames. Blocks are recycled by size class (64-byte
// steps) instead of going back to the heap, so copying a template in steady play touches
// the heap only for what the copy itself owns (strings, lists). An empty class takes a
// slab of blocks at once; what the scene load made warms every class it will need.
// Sanitizer builds hand out plain allocations so that a use after free is still seen.
void* PoolAllocate(std::size_t size);
void PoolRelease(void* block, std::size_t size);

}  // namespace engine
