#pragma once
// Objects a program hands to its engine to keep for the engine's whole life,
// one per type and found by type: the place for state that belongs to a run
// rather than to a scene. A second engine in the same process has its own.

#include <cassert>
#include <memory>
#include <utility>
#include <vector>

namespace tidy {

class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { Clear(); }

    // Takes ownership of service; one per type (a second is a programming
    // error). The reference lives until Clear or the end of the owner.
    template <class T>
    T& Add(std::unique_ptr<T> service) {
        assert(service && !Find<T>());
        T& ref = *service;
        items_.push_back({Key<T>(), std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    // The service of type T, or null when none was added.
    template <class T>
    T* Find() const {
        for (const auto& [key, ptr] : items_)
            if (key == Key<T>()) return static_cast<T*>(ptr.get());
        return nullptr;
    }
    // The service of type T, which must have been added (a programming error
    // otherwise).
    template <class T>
    T& Get() const {
        T* service = Find<T>();
        assert(service && "no service of this type was added to the engine");
        return *service;
    }
    // Adds the service make() returns unless one of type T is there already.
    template <class T, class Make>
    T& AddOnce(Make&& make) {
        if (T* service = Find<T>()) return *service;
        return Add<T>(make());
    }
    // Destroys every service, the last added first.
    void Clear() {
        while (!items_.empty()) items_.pop_back();
    }

private:
    // One distinct address per type, without run-time type information.
    template <class T>
    static const void* Key() {
        static constexpr char tag = 0;
        return &tag;
    }
    std::vector<std::pair<const void*, std::shared_ptr<void>>> items_;
};

}  // namespace tidy
