/*
 * Serves small blocks from free lists, one per 64-byte size class, and passes larger requests to
 * the heap. Slabs are never given back. The lists are shared and take no lock, so calls must not
 * overlap between threads. Address sanitizer builds bypass all this.
 */
#include "engine/core/block_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define LUMIVALE_PLAIN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMIVALE_PLAIN_BLOCKS 1
#endif
#endif

namespace engine {

#ifdef LUMIVALE_PLAIN_BLOCKS

void* PoolAllocate(std::size_t size) {
    return ::operator new(size);
}

void PoolRelease(void* block, std::size_t /*size*/) {
    ::operator delete(block);
}

#else

namespace {

// A breaking platform starts a routine every physics step the character stands on it, and
// a hundred of them may be alive together: a slab holds that many of one class.
constexpr std::size_t kClassBytes = 64;
// Classes 1 to 31 are pooled, so 1984 bytes is the largest pooled size.
constexpr std::size_t kClasses = 32;
constexpr std::size_t kSlabBlocks = 128;

// The link occupies the free block's own memory and is overwritten once the block is in use.
struct FreeBlock {
    FreeBlock* next;
};

FreeBlock*& FreeList(std::size_t sizeClass) {
    static FreeBlock* lists[kClasses] = {};
    return lists[sizeClass];
}

std::size_t ClassOf(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses) return ::operator new(size);
    if (!FreeList(sizeClass)) {
        const std::size_t bytes = sizeClass * kClassBytes;
        auto* slab = static_cast<char*>(::operator new(bytes* kSlabBlocks));
        // Counting down leaves the lowest address at the head, so a new slab is handed out in
        // ascending order.
        for (std::size_t i = kSlabBlocks; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * bytes);
            block->next = FreeList(sizeClass);
            FreeList(sizeClass) = block;
        }
    }
    FreeBlock* block = FreeList(sizeClass);
    FreeList(sizeClass) = block->next;
    return block;
}

// Blocks carry no header, so `size` must give the same class as at allocation.
void PoolRelease(void* pointer, std::size_t size) {
    std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses) {
        ::operator delete(pointer);
        return;
    }
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = FreeList(sizeClass);
    FreeList(sizeClass) = block;
}

#endif

}  // namespace engine
