// libFuzzer target: the automation script parser. Any text either parses
// into commands of known verbs, or is refused with "<file>:<line>: ...".

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tidy/automation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto commands = tidy::ParseScript(text, "fuzz.script", error);
    if (!commands) {
        if (error.rfind("fuzz.script:", 0) != 0) std::abort();
        return 0;
    }
    int lastLine = 0;
    for (const auto& c : *commands) {
        if (c.verb.empty() || c.line <= lastLine) std::abort();  // one command a line, in order
        lastLine = c.line;
    }
    return 0;
}
