#pragma once
// The save key of every fuzz target that reads or writes encrypted bytes, set once.
#include <string>

#include "game/persistence/Crypto.h"

namespace fuzzing {

inline void UseFuzzKey() {
    static const bool set = [] {
        game::Crypto::SetAesSecretKey(std::string("FuzzingKey-00001"));
        return true;
    }();
    (void)set;
}

}  // namespace fuzzing
