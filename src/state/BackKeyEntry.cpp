#include "state/BackKeyEntry.h"

#include <array>
#include <utility>

namespace tidy {

namespace {
constexpr std::string_view kClosePopUpText = "ClosePopUpMenuEsc";

// The actions that carry no pop-up name, with their text forms.
constexpr std::array<std::pair<BackKeyAction, std::string_view>, 5> kPlainTexts{{
    {BackKeyAction::exitGame, "ExitGame"},
    {BackKeyAction::leaveMap, "btnBackClick"},
    {BackKeyAction::pauseRoom, "btnPauseClick"},
    {BackKeyAction::closeMoreGames, "btnCloseMoreAppsClick"},
    {BackKeyAction::closeSettings, "btnCloseSettingsClick"},
}};
}  // namespace

std::string BackKeyText(const BackKeyEntry& entry) {
    if (entry.action == BackKeyAction::closePopUp) return std::string(kClosePopUpText) + "*" + entry.popUp;
    for (const auto& [action, text] : kPlainTexts)
        if (action == entry.action) return std::string(text);
    return {};
}

std::vector<std::string> BackKeyTexts(const std::vector<BackKeyEntry>& entries) {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const BackKeyEntry& e : entries) out.push_back(BackKeyText(e));
    return out;
}

std::optional<BackKeyEntry> ParseBackKeyEntry(std::string_view text, std::string* error) {
    // The reason: `before`, the quoted piece, `after`.
    auto fail = [error](std::string_view before, std::string_view quoted, std::string_view after) -> std::optional<BackKeyEntry> {
        if (error) {
            error->assign(before);
            error->append("\"").append(quoted).append("\"").append(after);
        }
        return std::nullopt;
    };
    const std::size_t star = text.find('*');
    const std::string_view method = text.substr(0, star);
    if (star == std::string_view::npos) {
        for (const auto& [action, name] : kPlainTexts)
            if (name == method) return BackKeyEntry{action, {}};
        return fail("no back-key action ", text, "");
    }
    if (method != kClosePopUpText) return fail("no back-key action ", method, " with a pop-up");
    const std::string_view rest = text.substr(star + 1);
    std::string popUp(rest.substr(0, rest.find('*')));
    if (popUp.empty()) return fail("", text, " names no pop-up");
    return BackKeyEntry{BackKeyAction::closePopUp, std::move(popUp)};
}

void FieldCodec<BackKeyEntry>::Read(DataView j, BackKeyEntry& out, LoadContext& ctx, std::string_view where) {
    if (!j.IsString()) {
        detail::WarnType(ctx, where, "a back-key entry's text", j);
        return;
    }
    std::string why;
    if (auto entry = ParseBackKeyEntry(j.String(), &why)) out = std::move(*entry);
    else detail::Warn(ctx, where, why);
}

}  // namespace tidy
