#pragma once
// The base of the systems an engine makes for itself (audio, input, the
// renderer, physics, the device): each belongs to one engine for that
// engine's whole life, keeps it by reference and is never copied or moved,
// since the engine hands out references to it.

namespace tidy {

class Engine;

class EngineSystem {
public:
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;

protected:
    explicit EngineSystem(Engine& engine) : engine_(engine) {}
    ~EngineSystem() = default;

    Engine& engine_;  // the owner, which outlives the system
};

}  // namespace tidy
