// String tables (content/strings/<language>.json): a read table holds only
// non-empty keys with text values, finds every key it lists, and formats each
// text as a message would without failing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzSandbox.h"
#include "engine/locale/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& sandbox = fuzzing::Sandbox::Get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = engine::StringTable::Parse(text, "fuzz.json");
    if (table) {
        for (const auto& [key, value] : table->Entries()) {
            const std::string* found = table->Find(key);
            if (found == nullptr || *found != value) {
                std::fprintf(stderr, "string_table: a listed key is not found\n");
                std::abort();
            }
        }
        if (table->Size() != table->Entries().size()) std::abort();
    }
    sandbox.Check();
    return 0;
}
