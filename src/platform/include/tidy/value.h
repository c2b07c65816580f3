#pragma once
// The one argument a named message, a button binding or a named sequence can
// carry: nothing, a bool, an int, a float, a string or a 3-vector.

#include <string>
#include <variant>

#include "tidy/math.h"

namespace tidy {

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3>;

// Converts an argument to the parameter type an operation declares. Numbers
// convert between int and float; anything else must match exactly. Returns
// false when it cannot.
template <class T>
bool ValueAs(const Value& v, T& out) {
    if constexpr (std::is_same_v<T, float>) {
        if (auto p = std::get_if<float>(&v)) { out = *p; return true; }
        if (auto p = std::get_if<int>(&v)) { out = static_cast<float>(*p); return true; }
        return false;
    } else if constexpr (std::is_same_v<T, int>) {
        if (auto p = std::get_if<int>(&v)) { out = *p; return true; }
        if (auto p = std::get_if<float>(&v)) { out = static_cast<int>(*p); return true; }
        return false;
    } else {
        if (auto p = std::get_if<T>(&v)) { out = *p; return true; }
        return false;
    }
}

// Short text for log lines: "none", "true", "3", "0.5", "\"x\"", "(1, 2, 3)".
std::string Describe(const Value& v);

}  // namespace tidy
