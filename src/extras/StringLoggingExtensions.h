#pragma once
// Text helpers that wrap a log message in rich-text markup (colour, size,
// bold, italics). They can be chained: Bold(Colored("done", Colors::green)).

#include <string>
#include <string_view>

namespace tidy {

// The colours the helpers name; each name is also the word written into
// the markup.
enum class Colors {
    aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime,
    magenta, maroon, navy, olive, purple, red, silver, teal, white, yellow
};

struct StringLoggingExtensions {
    // "<color=NAME>message</color>"
    static std::string Colored(std::string_view message, Colors color);
    // "<color=CODE>message</color>" with the code as given ("#ff8800", "red").
    static std::string Colored(std::string_view message, std::string_view colorCode);
    // "<size=N>message</size>"
    static std::string Sized(std::string_view message, int size);
    static std::string Bold(std::string_view message);     // "<b>message</b>"
    static std::string Italics(std::string_view message);  // "<i>message</i>"
    // The word of a colour ("darkblue").
    static std::string_view Name(Colors color);
};

}  // namespace tidy
