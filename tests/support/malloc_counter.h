#pragma once

// Counts every malloc of the process while a MallocCount is alive, SDL's and Box2D's own
// included. Only the AddressSanitizer build can: it gives the hooks. Elsewhere `available`
// is false and tests skip.

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC ships the library but not this header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace test_support {

inline std::atomic<bool> gCountingMallocs{false};
inline std::atomic<int64_t> gMallocs{0};

inline bool InstallMallocHook() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(
                                      [](const volatile void*, size_t) {
                                          if (gCountingMallocs.load(std::memory_order_relaxed))
                                              gMallocs.fetch_add(1);
                                      },
                                      [](const volatile void*) {}) != 0;
    return installed;
#else
    return false;
#endif
}

class MallocCount {
  public:
    static bool available() { return InstallMallocHook(); }
    MallocCount() {
        gMallocs = 0;
        gCountingMallocs = true;
    }
    ~MallocCount() { gCountingMallocs = false; }
    MallocCount(const MallocCount&) = delete;
    MallocCount& operator=(const MallocCount&) = delete;
    int64_t count() const { return gMallocs.load(); }
};

}  // namespace test_support
