#pragma once

#include <cstddef>
#include <new>

namespace host::detail {

// Memory for what a busy frame makes and unmakes by the hundred: scene objects, their
// behaviours, the small lists they keep, task frames and task records. A block that is freed is
// kept for the next one of its size, in steps of kStep bytes up to kLargest; larger blocks go to
// the heap. The scene and its tasks live on the main thread; each thread keeps its own blocks
// all the same. Under the address sanitizer every block goes to the heap, so that one used after
// it was freed is still caught.
struct KeptBlocks {
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kSizes = 64;
    static constexpr std::size_t kLargest = kStep * (kSizes - 1);
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kKeep = false;
#else
    static constexpr bool kKeep = true;
#endif
    struct Free {
        Free* next;
    };
    // Never freed: a block may come back while the program's statics are torn down.
    static inline thread_local Free* lists[kSizes] = {};

    static void* New(std::size_t size) {
        const std::size_t steps = (size + kStep - 1) / kStep;
        if (!kKeep || steps >= kSizes) return ::operator new(size);
        if (Free* b = lists[steps]) {
            lists[steps] = b->next;
            return b;
        }
        return ::operator new(steps * kStep);
    }
    static void Delete(void* block, std::size_t size) noexcept {
        if (!block) return;
        const std::size_t steps = (size + kStep - 1) / kStep;
        if (!kKeep || steps >= kSizes) {
            ::operator delete(block);  // unsized: not every compiler we build with sizes deletes by default
            return;
        }
        auto* b = static_cast<Free*>(block);
        b->next = lists[steps];
        lists[steps] = b;
    }
};

// A standard allocator over the kept blocks, for the lists of the objects above.
template <class T>
struct KeptAllocator {
    using value_type = T;
    KeptAllocator() = default;
    template <class U>
    KeptAllocator(const KeptAllocator<U>&) noexcept {}  // NOLINT: converts like std::allocator
    T* allocate(std::size_t n) {
        if (n > kMaxCount) throw std::bad_array_new_length();
        return static_cast<T*>(KeptBlocks::New(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { KeptBlocks::Delete(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const KeptAllocator<U>&) const noexcept {
        return true;
    }

private:
    static constexpr std::size_t kMaxCount = static_cast<std::size_t>(-1) / sizeof(T);
};

}  // namespace host::detail
