#include "extras/StringLoggingExtensions.h"

namespace tidy {

std::string_view StringLoggingExtensions::Name(Colors color) {
    static constexpr std::string_view kNames[] = {"aqua",  "black",  "blue",    "brown",  "cyan",   "darkblue", "fuchsia",
                                                  "green", "grey",   "lightblue", "lime", "magenta", "maroon",  "navy",
                                                  "olive", "purple", "red",     "silver", "teal",   "white",    "yellow"};
    auto i = static_cast<std::size_t>(color);
    return i < std::size(kNames) ? kNames[i] : std::string_view("white");
}

namespace {
std::string Wrap(std::string_view open, std::string_view message, std::string_view close) {
    std::string out;
    out.reserve(open.size() + message.size() + close.size());
    out.append(open).append(message).append(close);
    return out;
}
}  // namespace

std::string StringLoggingExtensions::Colored(std::string_view message, Colors color) {
    return Colored(message, Name(color));
}

std::string StringLoggingExtensions::Colored(std::string_view message, std::string_view colorCode) {
    return Wrap("<color=" + std::string(colorCode) + ">", message, "</color>");
}

std::string StringLoggingExtensions::Sized(std::string_view message, int size) {
    return Wrap("<size=" + std::to_string(size) + ">", message, "</size>");
}

std::string StringLoggingExtensions::Bold(std::string_view message) { return Wrap("<b>", message, "</b>"); }

std::string StringLoggingExtensions::Italics(std::string_view message) { return Wrap("<i>", message, "</i>"); }

}  // namespace tidy
