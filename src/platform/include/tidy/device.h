#pragma once
// What the game asks of the device: web pages, the local date and time,
// the screen, the screen-sleep setting.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tidy/math.h"
#include "tidy/system.h"

namespace tidy {

class Engine;

// A local date and time.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
    // Seconds from a to b (b later is positive).
    static double SecondsBetween(const DateTime& a, const DateTime& b);
    // Days between the calendar dates (time of day ignored).
    static int DaysBetween(const DateTime& a, const DateTime& b);
};

class Device : public EngineSystem {
public:
    explicit Device(Engine& engine);

    // Opens a web address in the user's browser through SDL_OpenURL (never a
    // shell). Only http and https addresses are opened. Headless: logged only.
    bool OpenURL(std::string_view url);
    const std::string& lastOpenedURL() const { return lastURL_; }

    // Local now; tests can fix it with SetNow.
    DateTime Now() const;
    void SetNow(std::optional<DateTime> fixed) { fixedNow_ = fixed; }
    // "12/23/2026 14:05:09" style text in the regional format of the C
    // locale set from the environment ("%x %X"), and back.
    static std::string FormatDateTime(const DateTime& t);
    static std::optional<DateTime> ParseDateTime(std::string_view text);

    // The user's preferred languages, most wanted first, as "de-DE" or
    // "fr" (the system's, or the browser's in the browser). A headless
    // engine reports none, so tests and scripts never depend on the machine
    // they run on; SetPreferredLocales (the --locale option) fixes the list.
    std::vector<std::string> PreferredLocales() const;
    void SetPreferredLocales(std::optional<std::vector<std::string>> fixed) { fixedLocales_ = std::move(fixed); }

    // Screen size in pixels of the game's view (window or headless target).
    Vec2 ScreenSize() const;
    // Keep the screen from dimming while the game runs (SDL screensaver).
    enum class SleepTimeout { never, system };
    void SetSleepTimeout(SleepTimeout t);
    SleepTimeout sleepTimeout() const { return sleep_; }
    // Multi-touch: when off only the first finger counts.
    bool multiTouchEnabled = true;
    // A desktop computer (window, keyboard), not a phone or tablet: the
    // build's platform; tests may change it.
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    bool desktop = false;
#else
    bool desktop = true;
#endif

private:
    std::string lastURL_;
    std::optional<DateTime> fixedNow_;
    std::optional<std::vector<std::string>> fixedLocales_;
    SleepTimeout sleep_ = SleepTimeout::system;
};

}  // namespace tidy
