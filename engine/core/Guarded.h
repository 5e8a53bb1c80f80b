#pragma once
// Runs one component callback so that a throw is logged with the component's
// type and the callback's name, and the caller goes on with the next one.
#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

template <typename F>
void Guarded(const Component& c, const char* what, F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + typeid(c).name() + "::" + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + typeid(c).name() + "::" + what);
    }
}

}  // namespace engine
