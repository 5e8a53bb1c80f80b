/*
 * Checks that SharedLibrary loads a library by name, binds functions from it and keeps one error
 * text for whatever was missing. Callers bind all they need and then ask Usable once, so a failed
 * Bind must leave a null pointer and not stop later ones.
 */
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::SharedLibrary;

using AbsFn = int (*)(int);

TEST(SharedLibrary, OpensAndBindsOrNamesWhatIsMissing) {
    struct Case {
        const char* soname;
        const char* function;
        bool usable;
        std::string errorNames;  // empty: no error
    };
    const Case cases[] = {
        {"libc.so.6", "abs", true, ""},
        {"liblaneloop-not-installed.so.0", "abs", false, "liblaneloop-not-installed.so.0 cannot be loaded"},
        {"libc.so.6", "laneloop_no_such_function", false, "libc.so.6 has no laneloop_no_such_function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.soname) + " " + c.function);
        SharedLibrary library(c.soname);
        AbsFn fn = nullptr;
        // Called even when the library could not be loaded; the pointer then has to stay null and
        // the error has to name the library.
        library.Bind(fn, c.function);
        EXPECT_EQ(library.Usable(), c.usable);
        EXPECT_EQ(fn != nullptr, c.usable);
        if (c.usable) {
            EXPECT_TRUE(library.Error().empty());
            // Calling through the pointer shows that it really is abs and not just some address.
            EXPECT_EQ(fn(-3), 3);
        } else {
            EXPECT_NE(library.Error().find(c.errorNames), std::string::npos) << library.Error();
        }
    }
}

TEST(SharedLibrary, FirstMissingFunctionIsTheOneNamedAndLaterOnesStayNull) {
    SharedLibrary library("libc.so.6");
    AbsFn missing = nullptr;
    AbsFn found = nullptr;
    library.Bind(missing, "laneloop_first_missing");
    library.Bind(found, "abs");
    library.Bind(missing, "laneloop_second_missing");
    // One missing function makes the whole library unusable, although abs was bound between the
    // two failures.
    EXPECT_FALSE(library.Usable());
    EXPECT_NE(found, nullptr);
    EXPECT_NE(library.Error().find("laneloop_first_missing"), std::string::npos) << library.Error();
    EXPECT_EQ(library.Error().find("laneloop_second_missing"), std::string::npos) << library.Error();
}

}  // namespace
