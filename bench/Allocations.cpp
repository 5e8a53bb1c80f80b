// Replaces the C allocator's entry points in this executable and forwards to
// glibc's own, counting calls on threads that asked for it.
#include "bench/Allocations.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
}

namespace {
thread_local bool counting = false;
thread_local long calls = 0;

inline void Note() {
    if (counting) ++calls;
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) {
    Note();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    Note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    Note();
    return __libc_realloc(p, n);
}
}

namespace bench {

AllocationCount::AllocationCount() : start_(calls) { counting = true; }
AllocationCount::~AllocationCount() { counting = false; }
long AllocationCount::Calls() const { return calls - start_; }

}  // namespace bench
