#pragma once
// A small behaviour used by the core tests: records its hooks, offers
// operations and sequences of every argument kind.

#include <string>
#include <vector>

#include "tidy/engine.h"

namespace tidy::test {

class Probe : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    int count = 0;
    float speed = 1.5f;
    std::string label;
    bool flag = false;
    Vec3 target;
    Handle<GameObject> other;
    std::vector<std::string> events;  // hooks and operations, in call order
    static int destroyedCount;

    void Awake() override { events.push_back("Awake"); }
    void Start() override { events.push_back("Start"); }
    void OnDestroy() override { ++destroyedCount; }

    void Ping() { events.push_back("Ping"); }
    void Add(int n) { count += n; events.push_back("Add " + std::to_string(n)); }
    void SetLabel(std::string s) { label = std::move(s); }
    void MoveTo(Vec3 p) { target = p; }

    // Logs the frame number at each step.
    Task Steps() {
        events.push_back("step0 f" + std::to_string(engine().time().frameCount));
        co_await WaitSeconds(1.0, Clock::real);
        events.push_back("step1 t" + std::to_string(engine().time().time));
        co_await WaitNextFrame();
        events.push_back("step2 f" + std::to_string(engine().time().frameCount));
        co_await WaitEndOfFrame();
        events.push_back("step3 f" + std::to_string(engine().time().frameCount));
    }
    Task Repeat(int times) {
        for (int i = 0; i < times; ++i) {
            ++count;
            co_await WaitSeconds(0.5, Clock::real);
        }
    }
};

}  // namespace tidy::test
