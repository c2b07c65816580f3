#pragma once
// One way for a test to hear the room's task reports: a component beside the
// room's behaviours on the main camera that the task progress tells of every
// task it counts, with the finished item's position, for as long as it lives.

#include <gtest/gtest.h>

#include "room/TaskProgress.h"
#include "tidy/engine.h"

namespace tidy::test {

// Derive as `class Ledger : public TaskReportWatcher<Ledger>` with a
// `static constexpr const char* kTypeName` and a `void TaskCompleted(Vec3)`;
// register W::StaticType() before adding it.
template <class W>
class TaskReportWatcher : public Component {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo info = MakeType<W>(W::kTypeName);
        return info;
    }
    const TypeInfo& Type() const override { return StaticType(); }
    void Awake() override {
        TaskProgress* progress = gameObject().GetComponent<TaskProgress>();
        ASSERT_TRUE(progress) << "watchers sit beside the room's task progress";
        progress->WatchReports([h = Handle<W>(static_cast<W*>(this))](Vec3 itemPos) {
            if (W* w = h.Get()) w->TaskCompleted(itemPos);
        });
    }
};

}  // namespace tidy::test
