#pragma once
// A parameterised test's name from its case's own name: letters and digits
// kept, everything else an underscore ("the card shrinks" -> the_card_shrinks).
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testsupport {

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

}  // namespace testsupport
