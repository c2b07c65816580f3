// libFuzzer target: the animator controller reader. Any JSON document is
// either a controller whose every index points inside it, or one error line.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "internal/json.h"
#include "tidy/animator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    auto c = tidy::ParseAnimatorController(doc, error);
    if (!c) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    auto inside = [](int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; };
    if (!inside(c->defaultState, c->states.size())) std::abort();
    for (const auto& s : c->states)
        if (s.clip >= 0 && !inside(s.clip, c->clips.size())) std::abort();
    for (const auto& t : c->transitions) {
        if ((t.from >= 0 && !inside(t.from, c->states.size())) || !inside(t.to, c->states.size())) std::abort();
        for (const auto& cond : t.conditions)
            if (!inside(cond.param, c->params.size())) std::abort();
    }
    for (const auto& clip : c->clips)
        for (const auto& curve : clip.curves)
            if (curve.times.empty() || curve.width < 1 || curve.values.size() != curve.times.size() * static_cast<std::size_t>(curve.width))
                std::abort();
    return 0;
}
