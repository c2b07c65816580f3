#pragma once
// Shared helpers for tests: a headless engine over a fixture folder and a
// temporary data folder per test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tidy/engine.h"

namespace tidy::test {

// Sets an environment variable for the scope of a test, and puts back what
// was there before.
class EnvOverride {
public:
    EnvOverride(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvOverride() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A fresh empty folder under the test temp dir, removed when the test ends.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "tidy";
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id too: two checkouts running their tests at once on one
        // machine must not clear each other's folders.
        path_ = std::filesystem::path(::testing::TempDir()) / ("tidy-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A valid gtest name from a case's free-text name: letters and digits stay,
// every other run of bytes becomes one '_' ("equal keys: last" ->
// "equal_keys_last"). gtest refuses any other byte in a test name.
inline std::string TestName(std::string_view text) {
    std::string name;
    for (char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "unnamed" : name;
}

// Name generator for INSTANTIATE_TEST_SUITE_P over case structs with a
// `name` field, so that ctest and --gtest_list_tests show the case, not a
// byte dump of it.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return TestName(info.param.name);
    }
};

// Name generator for integer parameters: the prefix and the number ("Room3";
// a negative number reads "Minus3").
struct NumberedName {
    const char* prefix;
    template <class Number>
    std::string operator()(const ::testing::TestParamInfo<Number>& info) const {
        auto n = static_cast<long long>(info.param);
        return std::string(prefix) + (n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n));
    }
};

// Sets (or, given nothing, clears) an environment variable for one test.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline std::string Fixture(const std::string& rel) { return std::string(TIDY_TEST_FIXTURES) + "/" + rel; }

// Headless engine (virtual clock, no drawing) reading assets from dir.
inline std::unique_ptr<Engine> MakeEngine(const std::string& assetsDir, const std::string& dataDir, std::uint64_t seed = 1) {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.draw = false;
    cfg.assetsDir = assetsDir;
    cfg.dataDir = dataDir;
    cfg.seed = seed;
    return std::make_unique<Engine>(cfg);
}

}  // namespace tidy::test
