#include "tidy/object.h"

#include <utility>

#include <algorithm>
#include <cassert>

#include "engine_state.h"
#include "tidy/log.h"

namespace tidy {

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Engine& Component::engine() const { return owner_->engine(); }
const ObjectTable* Component::table() const { return &EngineState::Of(owner_->engine()).table; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) EngineState::Of(owner_->engine()).NoteStructureChanged();
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (on) {
        OnEnable();
        if (!started_) EngineState::Of(engine()).ComponentAdded(*this);
    } else {
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

TaskHandle Component::StartCoroutine(Task task, std::string name) {
    if (!owner_->activeInHierarchy()) {
        LogWarning("Coroutine '" + (name.empty() ? Type().name : name) + "' couldn't be started because \"" +
                   owner_->Path() + "\" is inactive");
        return {};
    }
    if (!task.Valid()) return {};
    return TaskHandle(this, EngineState::Of(engine()).ScheduleCoroutine(*this, std::move(task), std::move(name)));
}

bool TaskHandle::Running() const { return owner_ && EngineState::Of(owner_->engine()).CoroutineRunning(*owner_, serial_); }

void TaskHandle::Stop() {
    if (owner_) EngineState::Of(owner_->engine()).StopCoroutine(*owner_, serial_);
    *this = {};
}

bool Component::StartCoroutine(std::string_view name, const Value& arg) {
    const SeqInfo* seq = Type().FindSeq(name);
    if (!seq) {
        LogError("No sequence \"" + std::string(name) + "\" on " + Type().name + " of \"" + owner_->Path() + "\"");
        return false;
    }
    bool ok = false;
    Task t = seq->make(*this, arg, ok);
    if (!ok) {
        detail::LogBadArgument(*this, name, arg);
        return false;
    }
    return static_cast<bool>(StartCoroutine(std::move(t), std::string(name)));
}

void Component::StopCoroutine(std::string_view name) { EngineState::Of(engine()).StopCoroutines(*this, name, false); }
void Component::StopAllCoroutines() { EngineState::Of(engine()).StopCoroutines(*this, {}, true); }
int Component::RunningCoroutines(std::string_view name) const { return EngineState::Of(engine()).CountCoroutines(*this, name); }

void Component::Invoke(std::string_view op, double delaySec, Clock clock) {
    EngineState::Of(engine()).ScheduleInvoke(*this, std::string(op), delaySec, 0, clock);
}
void Component::InvokeRepeating(std::string_view op, double delaySec, double repeatSec, Clock clock) {
    EngineState::Of(engine()).ScheduleInvoke(*this, std::string(op), delaySec, repeatSec, clock);
}
void Component::CancelInvoke(std::string_view op) { EngineState::Of(engine()).CancelInvokes(*this, op, op.empty()); }
bool Component::IsInvoking(std::string_view op) const { return EngineState::Of(engine()).HasInvokes(*this, op, op.empty()); }

// --------------------------------------------------------------- GameObject

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    std::string old = std::exchange(name_, std::move(name));
    EngineState::Of(*engine_).ObjectRenamed(*this, old);
}

GameObject::~GameObject() = default;

const ObjectTable* GameObject::table() const { return &EngineState::Of(*engine_).table; }

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    EngineState::Of(*engine_).NoteStructureChanged();
    ActiveChanged(was);
}

// Tells the engine and the components of this subtree that the effective
// active state may have changed.
void GameObject::ActiveChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now) return;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != this && !o->activeSelf_) continue;  // an inactive child keeps its subtree as it was
        if (now) {
            EngineState::Of(*engine_).ObjectActivated(*o);
        } else {
            for (auto& c : o->components_)
                if (c->awoken_ && c->enabled_) c->OnDisable();
        }
        for (GameObject* ch : o->children_) stack.push_back(ch);
    }
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : EngineState::Of(*engine_).roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    EngineState::Of(*engine_).NoteStructureChanged();
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    assert(newParent != this && (!newParent || !newParent->IsChildOf(this)) && "re-parenting under itself");
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = activeInHierarchy();
    EngineState::Of(*engine_).Reparent(*this, newParent);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    ActiveChanged(wasActive);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// World transform: parent world * translate * rotate * scale.
Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation_.Rotate(local.Scaled(localScale_)) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse().Rotate(p - localPosition_);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 GameObject::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void GameObject::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void GameObject::SetRotation(Quat world) {
    localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vec3 GameObject::lossyScale() const {
    return parent_ ? parent_->lossyScale().Scaled(localScale_) : localScale_;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        LogError("Cannot add abstract component " + type.name + " to \"" + Path() + "\"");
        return nullptr;
    }
    std::unique_ptr<Component> c = type.create();
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    c->id_ = EngineState::Of(*engine_).table.Acquire(static_cast<Component*>(c.get()));
    Component* raw = c.get();
    components_.push_back(std::move(c));
    EngineState::Of(*engine_).ComponentAdded(*raw);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->Type().IsA(type)) return c.get();
    return nullptr;
}

void GameObject::CollectComponents(const TypeInfo* type, bool includeInactive, std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (c->Type().IsA(*type)) out.push_back(c.get());
    for (GameObject* ch : children_)
        if (includeInactive || ch->activeSelf_) ch->CollectComponents(type, includeInactive, out);
}

int GameObject::SendMessage(std::string_view op, const Value& arg, bool required) {
    int received = 0;
    if (activeInHierarchy()) {
        // Copy: a receiver may add components while we walk.
        std::vector<Handle<Component>> targets;
        for (auto& c : components_) targets.emplace_back(c.get());
        for (auto& h : targets) {
            Component* c = h.Get();
            if (!c) continue;
            if (const OpInfo* info = c->Type().FindOp(op)) {
                info->invoke(*c, arg);
                ++received;
            }
        }
    }
    if (received == 0 && required)
        LogError("SendMessage " + std::string(op) + " has no receiver on \"" + Path() + "\"");
    return received;
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    root->dontDestroy_ = true;
}

bool GameObject::survivesLoads() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->dontDestroy_;
}

}  // namespace tidy
