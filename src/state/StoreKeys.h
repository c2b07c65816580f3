#pragma once
// The names the game keeps its values under in the settings store (see
// tidy/settings.h). Saved stores rely on them: never rename one, only add.
// This file is the one list: the game's code names a key only through it,
// tools/store_keys.py reads it (each `inline constexpr const char* k... =
// "...";` line below), and the ctest "StoreKeys" checks that the tests, the
// tools' scripts and the browser tests name no key it does not list.

namespace tidy::store_keys {

inline constexpr const char* kLastLevel = "LastLevel";                // int: highest room unlocked; only grows
inline constexpr const char* kTutorial = "TUTORIAL";                  // int: 1 once the tutorial was finished; only grows
inline constexpr const char* kSoundOn = "SoundOn";                    // int: 1 on, 0 off
inline constexpr const char* kMusicOn = "MusicOn";                    // int: 1 on, 0 off; absent until first switched
inline constexpr const char* kLanguage = "Language";                  // string: two letters, the player's choice
inline constexpr const char* kAppStartedNumber = "appStartedNumber";  // int: launches since the rate prompt was offered
inline constexpr const char* kAlreadyRated = "alreadyRated";          // int: 1 once rated or declined
inline constexpr const char* kLevelReward = "LevelReward";            // int: the daily reward's day, 0..6
inline constexpr const char* kQuitTime = "VremeQuit";                 // string: when the game was last paused or left
inline constexpr const char* kOptionRelaxedMode = "OptionRelaxedMode";      // int 0/1, the ways of playing (PlayOptions)
inline constexpr const char* kOptionRememberRooms = "OptionRememberRooms";  // int 0/1
inline constexpr const char* kOptionTapToPlace = "OptionTapToPlace";        // int 0/1
inline constexpr const char* kOptionBiggerText = "OptionBiggerText";        // int 0/1
inline constexpr const char* kOptionClearCues = "OptionClearCues";          // int 0/1
inline constexpr const char* kOptionShowPlaces = "OptionShowPlaces";        // int 0/1

}  // namespace tidy::store_keys
