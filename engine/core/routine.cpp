#include "engine/core/routine.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace engine {
namespace {

// Frames are recycled by size class (64-byte steps); a freed frame waits for the next
// routine of its class instead of going back to the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;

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
    if (FreeBlock* block = FreeList(sizeClass)) {
        FreeList(sizeClass) = block->next;
        return block;
    }
    return ::operator new(sizeClass* kClassBytes);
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

}  // namespace engine
