#pragma once

// Counts heap allocations while gCounting is set: C++ ones in operator new, C ones (Box2D's
// b2Alloc, SDL) in malloc. Both hand the work to glibc's allocator underneath. Include it in
// exactly one file of a benchmark program, since it replaces the global functions.

#include <cstddef>
#include <new>

inline bool gCounting = false;
inline size_t gNews = 0;
inline size_t gMallocs = 0;

extern "C" void* __libc_malloc(size_t size);
extern "C" void __libc_free(void* memory);

extern "C" void* malloc(size_t size) noexcept {
    if (gCounting) ++gMallocs;
    return __libc_malloc(size);
}

void* operator new(std::size_t size) {
    if (gCounting) ++gNews;
    void* memory = __libc_malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    return memory;
}
void operator delete(void* memory) noexcept {
    __libc_free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    __libc_free(memory);
}
