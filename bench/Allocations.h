#pragma once
// Heap allocations made on the calling thread while counting is on: every
// malloc, calloc and realloc (SDL, FreeType and operator new all come here).
// Worker threads are not counted, so a frame's figure is the frame's own.
namespace bench {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    [[nodiscard]] long Calls() const;

private:
    long start_;
};

}  // namespace bench
