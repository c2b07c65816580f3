#include "tidy/device.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/render.h"

namespace tidy {

namespace {
std::tm ToTm(const DateTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    return tm;
}

std::int64_t DaysFromCivil(int y, int m, int d) {
    // Howard Hinnant's days-from-civil: exact for the proleptic Gregorian calendar.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

double DateTime::SecondsBetween(const DateTime& a, const DateTime& b) {
    auto secs = [](const DateTime& t) {
        return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second;
    };
    return secs(b) - secs(a);
}

int DateTime::DaysBetween(const DateTime& a, const DateTime& b) {
    return static_cast<int>(DaysFromCivil(b.year, b.month, b.day) - DaysFromCivil(a.year, a.month, a.day));
}

Device::Device(Engine& engine) : EngineSystem(engine) {}

bool Device::OpenURL(std::string_view url) {
    // Only web addresses: anything else could start a local program.
    bool web = url.substr(0, 8) == "https://" || url.substr(0, 7) == "http://";
    if (!web) {
        LogWarning("OpenURL: refused \"" + std::string(url) + "\" (only http and https addresses are opened)");
        return false;
    }
    lastURL_ = std::string(url);
    if (engine_.headless()) {
        LogInfo("OpenURL: " + lastURL_);
        return true;
    }
    if (SDL_OpenURL(lastURL_.c_str()) != 0) {
        LogWarning(std::string("OpenURL failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::vector<std::string> Device::PreferredLocales() const {
    if (fixedLocales_) return *fixedLocales_;
    std::vector<std::string> out;
    if (engine_.headless()) return out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    for (const SDL_Locale* l = list; l->language; ++l)
        out.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : std::string()));
    SDL_free(list);
    return out;
}

DateTime Device::Now() const {
    if (fixedNow_) return *fixedNow_;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string Device::FormatDateTime(const DateTime& t) {
    std::tm tm = ToTm(t);
    char buf[128];
    std::size_t n = std::strftime(buf, sizeof buf, "%x %X", &tm);
    return std::string(buf, n);
}

std::optional<DateTime> Device::ParseDateTime(std::string_view text) {
    std::tm tm{};
    std::string s(text);
    const char* end = strptime(s.c_str(), "%x %X", &tm);
    if (!end || *end != '\0') return std::nullopt;
    DateTime t{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    // strptime accepts out-of-range fields on some systems; round-trip to be sure.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 60)
        return std::nullopt;
    return t;
}

Vec2 Device::ScreenSize() const { return engine_.renderer().screenSize(); }

void Device::SetSleepTimeout(SleepTimeout t) {
    sleep_ = t;
    if (engine_.headless()) return;
    if (t == SleepTimeout::never) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

}  // namespace tidy
