#include "tidy/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tidy {

namespace {
bool Absolute(const char* path) { return path && path[0] == '/'; }
}  // namespace

std::string ChooseBaseDir(const char* value, const char* envHome, const char* accountHome, std::string_view homeRelative) {
    if (Absolute(value)) return value;
    const char* home = Absolute(envHome) ? envHome : Absolute(accountHome) ? accountHome : nullptr;
    if (!home) return "";
    return (std::filesystem::path(home) / homeRelative).string();
}

std::string AccountHomeDir() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry = {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return "";
    return found->pw_dir;
}

std::string UserBaseDir(const char* variable, std::string_view homeRelative) {
    const char* value = std::getenv(variable);
    const char* envHome = std::getenv("HOME");
    if (Absolute(value) || Absolute(envHome)) return ChooseBaseDir(value, envHome, nullptr, homeRelative);
    // Only when the environment does not say: the lookup may be slow (a
    // network directory).
    const std::string account = AccountHomeDir();
    return ChooseBaseDir(value, envHome, account.c_str(), homeRelative);
}

std::string UserDataDir() { return UserBaseDir("XDG_DATA_HOME", ".local/share"); }

}  // namespace tidy
