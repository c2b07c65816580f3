/*
 * Typed lookups search by T::StaticType() and cast the result down to T, so T must declare its own
 * table; with an inherited one, the cast could hit an object of the base class.
 */
#pragma once
// Template members of GameObject and Component; included by object.h.

#include "tidy/reflect.h"

namespace tidy {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which leaves c null.
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticType()));
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    // IsA follows the base tables, so derived classes match too, and disabled components are kept.
    for (const auto& c : components_)
        if (c->Type().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
    return out;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    CollectComponents(&T::StaticType(), includeInactive, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    CollectComponents(&T::StaticType(), includeInactive, found);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at this object, so its own component wins over an ancestor's.
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    // owner_ is null until AttachComponent runs, after construction, so a component's constructor
    // must not call this.
    return owner_->GetComponent<T>();
}

}  // namespace tidy
