/*
 * Opens a library by name and looks up its functions. The constructor opens it, Find resolves
 * names through the handle, and both report failure only by filling error_, whose first message
 * stays.
 */
#include "engine/core/SharedLibrary.h"

#if !LANELOOP_WEB
#include <dlfcn.h>
#endif

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
#if !LANELOOP_WEB
    // Local: its symbols must not stand in for another library's at later loads.
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = ::dlerror();
        error_ = soname_ + " cannot be loaded (" + (why != nullptr ? why : "not found") + ")";
    }
#endif
}

void* SharedLibrary::Find(const char* name) {
#if LANELOOP_WEB
    (void)name;
    (void)handle_;
    return nullptr;
#else
    if (handle_ == nullptr) return nullptr;
    ::dlerror();
    // The handle stays open after a miss, so later names still resolve, but the recorded error
    // remains.
    void* fn = ::dlsym(handle_, name);
    if (fn == nullptr && error_.empty()) error_ = soname_ + " has no " + name + " (too old?)";
    return fn;
#endif
}

}  // namespace engine
