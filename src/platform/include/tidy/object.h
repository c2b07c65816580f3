#pragma once
// Scene objects, their transforms and the component base class.
//
// An Engine owns every GameObject; a GameObject owns its components. Code
// outside the engine keeps Handle<GameObject> / Handle<SomeComponent>, which
// read as none once the object is gone. Destroy() takes effect at the end of
// the frame; until then the object is still found and still updates.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tidy/handle.h"
#include "tidy/math.h"
#include "tidy/task.h"
#include "tidy/value.h"

namespace tidy {

class Engine;
class GameObject;
class Component;
struct TypeInfo;
struct PointerEvent;
struct EngineState;

template <class T>
    requires std::is_base_of_v<Component, T>
struct HandleStorage<T> {
    using type = Component;
};

// Base of every behaviour and engine component. Hooks are called by the
// engine's frame loop (see Engine for the order); all run on the game thread.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Reflection of the concrete class: fields, operations, sequences.
    virtual const TypeInfo& Type() const = 0;

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}          // once, when created (even if disabled)
    virtual void Start() {}          // once, before its first Update
    virtual void Update() {}         // every frame while active and enabled
    virtual void LateUpdate() {}     // after every frame's updates and sequences
    virtual void OnDestroy() {}      // once, when its object is destroyed
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // At the start of a frame after the settings store took in values that
    // another instance of the program saved (see Settings): whatever was read
    // from the store and shown may be read again.
    virtual void OnSettingsChangedOutside() {}

    // Pointer events routed to this object (see Input).
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    // True when the component takes pointer events at all (the router skips
    // objects without such a component).
    virtual bool WantsPointerEvents() const { return false; }

    // Timed sequences owned by this component. The first step runs inside
    // the call. Returns an empty handle (and logs) when the object is
    // inactive; keep the handle to stop the sequence or ask after it.
    TaskHandle StartCoroutine(Task task, std::string name = {});
    // By the name registered in the class table, with no or one argument.
    bool StartCoroutine(std::string_view name, const Value& arg = {});
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();
    int RunningCoroutines(std::string_view name = {}) const;

    // Calls the named operation after delaySec, then every repeatSec when
    // repeatSec > 0, counted on clock. Cancelled by name, or all with "".
    void Invoke(std::string_view op, double delaySec, Clock clock = Clock::real);
    void InvokeRepeating(std::string_view op, double delaySec, double repeatSec, Clock clock = Clock::real);
    void CancelInvoke(std::string_view op = {});
    bool IsInvoking(std::string_view op = {}) const;

    // Generic component lookups on this object and its relatives.
    template <class T> T* GetComponent() const;

    ObjectTable::Id id() const { return id_; }
    const ObjectTable* table() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend struct EngineState;
    friend struct SceneLoader;
    GameObject* owner_ = nullptr;
    ObjectTable::Id id_{};
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
};

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    ObjectTable::Id id() const { return id_; }
    const ObjectTable* table() const;
    Handle<GameObject> handle() { return Handle<GameObject>(this); }

    // --- identity
    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Physics layer index (see Engine::LayerName).
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Slash-separated names from the root: "Canvas/BlockAll".
    std::string Path() const;

    // --- active state
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return destroyPending_; }

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    std::size_t childCount() const { return children_.size(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Re-parents at once. keepWorld keeps world position, rotation and scale;
    // otherwise the local values stay. nullptr makes it a root of its scene.
    void SetParent(GameObject* newParent, bool keepWorld = true);
    // A direct or deeper child by slash path, inactive ones included.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject* ancestor) const;

    // --- transform (local values are relative to the parent)
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;               // world
    void SetPosition(Vec3 world);
    Quat rotation() const;               // world
    void SetRotation(Quat world);
    Vec3 lossyScale() const;             // world scale, ignoring skew
    // Rotates about its own z axis by degrees (after the current rotation).
    void RotateZ(float degrees) { localRotation_ = localRotation_ * Quat::AboutZ(degrees); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // --- components
    template <class T, class... Args> T* AddComponent(Args&&... args);
    Component* AddComponent(const TypeInfo& type);
    template <class T> T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- named messages
    // Calls the operation on every component of this object that has it, at
    // once. With required set, logs an error when none has it. Returns how
    // many received it.
    int SendMessage(std::string_view op, const Value& arg = {}, bool required = true);

    // --- scene membership
    // Survives scene loads from now on (applies to the root of its tree).
    void DontDestroyOnLoad();
    bool survivesLoads() const;
    int sceneId() const { return sceneId_; }

private:
    friend struct EngineState;
    friend struct SceneLoader;
    GameObject(Engine& engine, std::string name);
    void AttachComponent(std::unique_ptr<Component> c);
    void ActiveChanged(bool wasActive);
    void CollectComponents(const TypeInfo* type, bool includeInactive, std::vector<Component*>& out) const;

    Engine* engine_;
    ObjectTable::Id id_{};
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool dontDestroy_ = false;
    int sceneId_ = 0;
    std::size_t ownerSlot_ = 0;  // index in the engine's owning list
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace tidy

#include "tidy/object_inl.h"
