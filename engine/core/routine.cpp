#include "engine/core/routine.h"

#include <cstdlib>
#include <new>
#include <vector>

// Under AddressSanitizer every frame is a plain allocation: a pooled frame never goes back
// to the heap, so a routine touched after it was destroyed would go unseen.
#if defined(__SANITIZE_ADDRESS__)
#define LUMIVALE_PLAIN_ROUTINE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMIVALE_PLAIN_ROUTINE_FRAMES 1
#endif
#endif

namespace engine {

#ifdef LUMIVALE_PLAIN_ROUTINE_FRAMES

void* Routine::promise_type::operator new(std::size_t size) {
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* pointer, std::size_t /*size*/) {
    ::operator delete(pointer);
}

#else

namespace {

// Frames are recycled by size class (64-byte steps); a freed frame waits for the next
// routine of its class instead of going back to the heap. An empty class takes a whole
// slab at once: a breaking platform starts a routine every physics step the character
// stands on it, and a hundred of them may be alive together.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kSlabFrames = 128;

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

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses) return ::operator new(size);
    if (!FreeList(sizeClass)) {
        const std::size_t bytes = sizeClass * kClassBytes;
        auto* slab = static_cast<char*>(::operator new(bytes* kSlabFrames));
        for (std::size_t i = kSlabFrames; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * bytes);
            block->next = FreeList(sizeClass);
            FreeList(sizeClass) = block;
        }
    }
    FreeBlock* block = FreeList(sizeClass);
    FreeList(sizeClass) = block->next;
    return block;
}

void Routine::promise_type::operator delete(void* pointer, std::size_t size) {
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
