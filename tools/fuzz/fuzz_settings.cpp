// libFuzzer target: the settings store's reader. Any bytes parse without a
// crash, and whatever was read survives a write and a second read unchanged.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tidy/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tidy::Settings;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Settings::Entries first, second;
    int warnings = 0;
    Settings::Parse(text, first, [&](int lineNo, const std::string&) {
        if (lineNo < 1) std::abort();  // a warning always names a real line
        ++warnings;
    });
    bool clean = true;
    Settings::Parse(Settings::Serialize(first), second, [&](int, const std::string&) { clean = false; });
    if (!clean || first != second) std::abort();  // what the store writes, it reads back exactly
    return 0;
}
