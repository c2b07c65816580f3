#pragma once
// Scene objects a behaviour works with reach it through handle fields of its
// class table, filled by the scene file (a path the loader cannot resolve is
// reported by the loader). A field the scene left empty is bad scene data:
// ReportUnwired says so in one log line per field, naming the scene, the
// class and the field as the scene file writes it, and the behaviour goes on
// without that object.

#include <array>
#include <cstddef>

#include "tidy/engine.h"

namespace tidy {

namespace detail {
// Logs "<scene>: <Type>.<field> is not set" for the table field at address.
void LogUnwired(Component& owner, const void* address);

template <class T>
bool IsWired(const Handle<T>& h) {
    return h.Get() != nullptr;
}
template <class T, std::size_t N>
bool IsWired(const std::array<Handle<T>, N>& all) {
    for (const Handle<T>& h : all)
        if (!h.Get()) return false;
    return true;
}
}  // namespace detail

// Call once the scene has filled the fields (from Start): each argument is
// a handle field (or an array of them) of owner's class table.
template <class... Fields>
void ReportUnwired(Component& owner, const Fields&... fields) {
    ((detail::IsWired(fields) ? void() : detail::LogUnwired(owner, &fields)), ...);
}

}  // namespace tidy
