#pragma once
// Generational handles to scene objects and components.
//
// The ObjectTable gives every live object and component a slot. A handle
// remembers the slot and its generation; once the object is destroyed the
// slot's generation moves on and every handle to it reads as none. Handles
// never own what they point to.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tidy {

class ObjectTable {
public:
    struct Slot {
        void* ptr = nullptr;
        std::uint32_t generation = 1;
    };
    struct Id {
        std::uint32_t index = 0;  // 0 is never used: a default Id is none
        std::uint32_t generation = 0;
        bool operator==(const Id&) const = default;
    };

    ObjectTable() { slots_.push_back({}); }
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // Registers ptr; the returned id stays valid until Release.
    Id Acquire(void* ptr) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].ptr = ptr;
        return {index, slots_[index].generation};
    }
    // Ends the id: every handle holding it reads as none from now on.
    void Release(Id id) {
        assert(Get(id) != nullptr);
        Slot& s = slots_[id.index];
        s.ptr = nullptr;
        ++s.generation;
        free_.push_back(id.index);
    }
    void* Get(Id id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.ptr : nullptr;
    }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// What type a slot's pointer was registered as: components register as
// Component*, so a handle to a derived type casts down from there.
template <class T>
struct HandleStorage {
    using type = T;
};

// A weak, typed reference. T is GameObject or a component type.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const ObjectTable* table, ObjectTable::Id id) : table_(table), id_(id) {}
    // From a live object: T must expose table() and id().
    Handle(T* object) {  // NOLINT(google-explicit-constructor): handles read like pointers
        if (object) {
            table_ = object->table();
            id_ = object->id();
        }
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Handle(const Handle<U>& o) : table_(o.RawTable()), id_(o.RawId()) {}

    // The object, or nullptr once it is destroyed.
    T* Get() const {
        if (!table_) return nullptr;
        using Stored = typename HandleStorage<T>::type;
        return static_cast<T*>(static_cast<Stored*>(table_->Get(id_)));
    }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced a handle to a destroyed object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id_ == o.id_ && (table_ == o.table_ || id_.index == 0); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    const ObjectTable* RawTable() const { return table_; }
    ObjectTable::Id RawId() const { return id_; }

private:
    const ObjectTable* table_ = nullptr;
    ObjectTable::Id id_{};
};

}  // namespace tidy
