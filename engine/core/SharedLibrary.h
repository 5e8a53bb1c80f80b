#pragma once
// A library the game calls but does not need to start (HTTP, PNG writing, the
// sound mixer), opened on first use so a start does not load and bind it and
// the hundred libraries behind it. Names are our own constants, never outside
// input. Every function a caller uses is bound at once, so a missing library
// or function shows as one clear error when the feature starts, not as a crash
// in the middle of it. The library is never closed: pointers stay valid.
#include <string>

namespace engine {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Looks up one function; a miss leaves fn null and makes the library unusable.
    template <typename Fn>
    void Bind(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(Find(name));
    }

    [[nodiscard]] bool Usable() const { return error_.empty(); }
    // Names the library and, if it opened, the first function it lacks.
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    void* Find(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};

// The functions we call of one such library, as a table of pointers: Table
// derives from this, names its soname and binds its pointers in its constructor.
template <typename Table>
struct LibraryFunctions {
    // The process's one copy, opened on first use; thread-safe.
    static const Table& Shared() {
        static const Table shared;
        return shared;
    }

    SharedLibrary library;

protected:
    explicit LibraryFunctions(const char* soname) : library(soname) {}
};

}  // namespace engine

// The browser build links these libraries statically and has no dlopen: there
// a function is bound to the linked one of the same name.
#if LANELOOP_WEB
#define LANELOOP_BIND(library, fn, name) ((void)(library), (fn) = &::name)
#else
#define LANELOOP_BIND(library, fn, name) (library).Bind((fn), #name)
#endif
