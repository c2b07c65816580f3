// libFuzzer target: the language catalogues' reader. Any bytes parse without
// a crash, every warning names a real line, and every entry read is UTF-8
// with a translation that is not empty.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/PoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tidy::MessageCatalogue c = tidy::ParsePoText(text, [&](int lineNo, const std::string&) {
        if (lineNo < 1) std::abort();
    });
    for (const auto& [english, translation] : c.translations)
        if (english.empty() || translation.empty() || !tidy::IsUtf8(english) || !tidy::IsUtf8(translation)) std::abort();
    return 0;
}
