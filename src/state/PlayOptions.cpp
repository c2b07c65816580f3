#include "state/PlayOptions.h"

#include <cassert>
#include <string>

#include "state/GameData.h"
#include "state/ReadingAids.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/settings.h"

namespace tidy {

const PlayOptions::Entry& PlayOptions::EntryFor(bool PlayOptions::*flag) {
    for (const Entry& e : kEntries)
        if (e.flag == flag) return e;
    assert(false && "every option has an entry");
    return kEntries.front();
}

PlayOptions PlayOptions::Load(const Settings& store) {
    PlayOptions options;
    for (const Entry& e : kEntries) {
        const int value = store.GetInt(e.storeKey, 0);
        if (value != 0 && value != 1)
            LogWarning(std::string("Settings: \"") + e.storeKey + "\" holds " + std::to_string(value) +
                       ", not 0 or 1; the option stays off");
        options.*e.flag = value == 1;
    }
    return options;
}

void PlayOptions::Store(Settings& store, bool PlayOptions::*flag, bool on) {
    store.SetInt(EntryFor(flag).storeKey, on ? 1 : 0);
    store.Save();
}

PlayOptions PlayOptions::Current(Engine& engine) {
    if (const GlobalVariables* g = engine.FindObjectOfType<GlobalVariables>()) return g->options;
    return {};
}

bool PlayOptions::Set(Engine& engine, bool PlayOptions::*flag, bool on) {
    GlobalVariables* g = engine.FindObjectOfType<GlobalVariables>();
    if (!g) return false;
    g->options.*flag = on;
    ApplyReadingAids(engine, g->options);
    return true;
}

}  // namespace tidy
