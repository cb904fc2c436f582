/*
 * Tells which value type a profile key should hold, using tables of exact names and of name parts
 * joined with digits. TypeOf tries the text names, then the integer ones, and gives no type for a
 * key it does not know. The names must match those used where values are saved, such as in
 * PlayerPrefManager and Data::videoCountKey, letter case included.
 */
#include "profile/ProfileKeys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

using engine::PrefValueType;

// The size is written out, so it must grow with the list: too small fails to compile, while too
// large leaves empty names at the end, and an empty key would then count as listed. The search is
// linear, so the sorted order only helps the reader.
constexpr std::array<std::string_view, 33> kIntKeys = {"AdConsent",
                                                       "AimSensitivity",
                                                       "CompletedLevel",
                                                       "CurrentGun",
                                                       "CurrentLevelGold",
                                                       "CurrentLevelMoney",
                                                       "DailyRewards.Day",
                                                       "EarnMoney",
                                                       "EffectsVolume",
                                                       "Episod",
                                                       "EpisodLength",
                                                       "FirstTime",
                                                       "Fullscreen",
                                                       "GraphicsQuality",
                                                       "Gun",
                                                       "HeadShoot",
                                                       "InvertY",
                                                       "MasterVolume",
                                                       "MenDie",
                                                       "MusicVolume",
                                                       "NO_OF_TIMES_PLAYED",
                                                       "PlayerState",
                                                       "RATING_RESPONSE",
                                                       "Rank",
                                                       "SpinGranted",
                                                       "SpinPending",
                                                       "Vehicle",
                                                       "WindowHeight",
                                                       "WindowWidth",
                                                       "gold",
                                                       "money",
                                                       "savedFirstRun",
                                                       "spin"};
// The player's key bindings are text: the input's name.
constexpr std::array<std::string_view, 13> kTextKeys = {
    "LastSpinClick", "LastBonusClick", "Name",      "DailyRewards.LastClaim",
    "FireKey",       "ScopeKey",       "ReloadKey", "ZoomInKey",
    "ZoomOutKey",    "PauseKey",       "HelpKey",   "FreeCursorKey",
    "HoldBreathKey"};
// Text keys with a prize's index after the name.
constexpr std::string_view kIndexedTextPrefix = "TimedRewards.LastClaim";
// Compound keys: a name with episode, level or gun indexes before or after it.
constexpr std::array<std::string_view, 8> kIndexedPrefixes = {
    "CurrentLevelLength", "LevelStar", "SkullCounting",     "GunsLock",
    "GunUpgrade",         "Companion", "GetWatchVideoGold", "GetWatchVideo"};
// The one compound key with its index in front, as in 2CurrentLevel.
constexpr std::string_view kIndexedSuffix = "CurrentLevel";

// Empty text is refused, so a bare LevelStar without an index is not a known key. The unsigned
// char matters because isdigit is undefined for negative char values.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// N is deduced, so the same search serves tables of different lengths.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view key) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

// Needs digits alone beside the name: LevelStar12 leaves "12" and passes. GetWatchVideoGold2 also
// starts with GetWatchVideo, but that leaves "Gold2" and fails, so the order of the prefixes does
// not matter. The number of digits is not limited.
bool indexed(std::string_view key) {
    for (std::string_view prefix : kIndexedPrefixes)
        if (key.starts_with(prefix) && allDigits(key.substr(prefix.size()))) return true;
    return key.ends_with(kIndexedSuffix) && allDigits(key.substr(0, key.size() - kIndexedSuffix.size()));
}

}  // namespace

// TimedRewards.LastClaim3 is text, while the same name without a digit has no type. The text and
// integer names do not overlap, so the order of the tests does not change the answer.
std::optional<PrefValueType> ProfileKeys::TypeOf(const std::string& key) {
    if (listed(kTextKeys, key)) return PrefValueType::String;
    if (key.starts_with(kIndexedTextPrefix) &&
        allDigits(std::string_view(key).substr(kIndexedTextPrefix.size())))
        return PrefValueType::String;
    if (listed(kIntKeys, key) || indexed(key)) return PrefValueType::Int;
    // An empty result means the key is unknown, which a caller must tell apart from a known key
    // holding the wrong type.
    return std::nullopt;
}
