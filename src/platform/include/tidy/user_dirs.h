#pragma once
// The user's own folders by the XDG base-directory rules: where a program
// keeps its data and its state when its command line does not say.

#include <string>
#include <string_view>

namespace tidy {

// The rule itself, on values already looked up (null: unset): value when it
// is an absolute path; else home + "/" + homeRelative, home being envHome
// when absolute, else accountHome when absolute. The rules ignore a relative
// or empty value. "" when none gives an absolute folder: the caller must
// then do without, never fall back on the working folder.
std::string ChooseBaseDir(const char* value, const char* envHome, const char* accountHome, std::string_view homeRelative);

// The account's home folder from the password database; "" when the
// account has no entry (a container's made-up user id).
std::string AccountHomeDir();

// ChooseBaseDir over the environment variable and the account's home, e.g.
// UserBaseDir("XDG_DATA_HOME", ".local/share").
std::string UserBaseDir(const char* variable, std::string_view homeRelative);

// $XDG_DATA_HOME, else ~/.local/share; "" when no home is known.
std::string UserDataDir();

}  // namespace tidy
