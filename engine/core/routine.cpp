#include "engine/core/routine.h"

#include "engine/core/block_pool.h"

namespace engine {

// Frames come from the block pool: starting a routine in steady play does not touch the
// heap once the pool has warmed up (and a sanitizer build sees every frame freed).
void* Routine::promise_type::operator new(std::size_t size) {
    return PoolAllocate(size);
}

void Routine::promise_type::operator delete(void* pointer, std::size_t size) {
    PoolRelease(pointer, size);
}

}  // namespace engine
