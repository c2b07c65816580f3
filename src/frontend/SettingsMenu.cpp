#include "frontend/SettingsMenu.h"

#include <algorithm>
#include <cassert>
#include <sstream>

#include "frontend/DynamicContentSize.h"
#include "frontend/EscapeButtonManager.h"
#include "frontend/MenuScreen.h"
#include "frontend/MenuManager.h"
#include "frontend/ScreenController.h"
#include "state/Screens.h"
#include "tidy/device.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/scroll.h"
#include "tidy/ui.h"
#include "state/GameState.h"
#include "state/Language.h"

namespace tidy {

TypeInfo SettingsMenu::Table() {
    return MakeType<SettingsMenu>(
        "SettingsMenu", Field("PopUpCredits", &SettingsMenu::popUpCredits), Field("PopUpQuit", &SettingsMenu::popUpQuit),
        Field("desktopOnly", &SettingsMenu::desktopOnly), Field("creditsList", &SettingsMenu::creditsList),
        Field("creditsFile", &SettingsMenu::creditsFile), Field("creditEntryHeight", &SettingsMenu::creditEntryHeight),
        Op("Open", &SettingsMenu::Open), Op("btnCloseClick", &SettingsMenu::btnCloseClick),
        Op("btnCreditsClick", &SettingsMenu::btnCreditsClick), Op("btnCloseCreditsClick", &SettingsMenu::btnCloseCreditsClick),
        Op("btnQuitClick", &SettingsMenu::btnQuitClick), Op("btnQuitYes", &SettingsMenu::btnQuitYes),
        Op("btnQuitNo", &SettingsMenu::btnQuitNo), Field("PopUpLanguage", &SettingsMenu::popUpLanguage),
        Field("languageRowLabel", &SettingsMenu::languageRowLabel), Field("languageLabels", &SettingsMenu::languageLabels),
        Op("btnLanguageClick", &SettingsMenu::btnLanguageClick),
        Op("btnCloseLanguageClick", &SettingsMenu::btnCloseLanguageClick),
        Op("btnChooseLanguage", &SettingsMenu::btnChooseLanguage));
}

void SettingsMenu::Awake() {
    // A phone's game is never closed from inside: the system does that.
    const bool desktop = engine().device().desktop;
    for (auto& h : desktopOnly)
        if (GameObject* o = h.Get()) o->SetActive(desktop);
    ShowLanguageNames();
}

void SettingsMenu::ShowLanguageNames() {
    if (Text* row = languageRowLabel.Get()) row->text = RunLanguage::Of(engine()).language().ownName;
    for (std::size_t i = 0; i < languageLabels.size() && i < kLanguages.size(); ++i)
        if (Text* label = languageLabels[i].Get()) label->text = kLanguages[i].ownName;
}

bool SettingsMenu::inRoom() const { return OnScreen(engine(), Screen::room); }

MenuManager* SettingsMenu::Menus() { return ScreenMenus(engine(), nullptr); }

bool SettingsMenu::Showing(const GameObject* panel) {
    if (!panel || !panel->activeSelf()) return false;
    const Menu* m = panel->GetComponent<Menu>();
    return !m || !m->closing();
}

void SettingsMenu::Show(GameObject* panel) {
    MenuManager* menus = Menus();
    if (!panel || !menus) {
        LogWarning("SettingsMenu on \"" + gameObject().Path() + "\": no " + (panel ? "pop-up manager" : "pop-up") +
                   "; nothing opens");
        return;
    }
    if (Showing(panel)) return;  // a second tap while it opens
    menus->ShowPopUpMenu(panel);
    if (inRoom()) EscapeButtonManager::Push(engine(), {BackKeyAction::closeSettings, {}});
}

void SettingsMenu::Close(GameObject* panel, bool byBackKey) {
    MenuManager* menus = Menus();
    if (!Showing(panel) || !menus) return;
    menus->ClosePopUpMenu(panel);
    if (inRoom() && !byBackKey) EscapeButtonManager::PopIfTop(engine(), {BackKeyAction::closeSettings, {}});
    if (panel == &gameObject()) ForEachScreenController(engine(), [](ScreenController& screen) { screen.OnSettingsClosed(); });
}

void SettingsMenu::Open() { Show(&gameObject()); }

void SettingsMenu::btnCloseClick() {
    PlayClickSound(engine());
    Close(&gameObject(), false);
}

void SettingsMenu::btnCreditsClick() {
    PlayClickSound(engine());
    Show(popUpCredits.Get());
    FillCredits();  // once the list is active: its layout runs on it
    FitCreditEntries();
}

void SettingsMenu::btnCloseCreditsClick() {
    PlayClickSound(engine());
    Close(popUpCredits.Get(), false);
}

void SettingsMenu::btnQuitClick() {
    PlayClickSound(engine());
    if (!engine().device().desktop) return;
    Show(popUpQuit.Get());
}

void SettingsMenu::btnQuitYes() {
    LogInfo("Quit from the settings");
    engine().RequestQuit();
}

void SettingsMenu::btnQuitNo() {
    PlayClickSound(engine());
    Close(popUpQuit.Get(), false);
}

void SettingsMenu::btnLanguageClick() {
    PlayClickSound(engine());
    Show(popUpLanguage.Get());
}

void SettingsMenu::btnCloseLanguageClick() {
    PlayClickSound(engine());
    Close(popUpLanguage.Get(), false);
}

void SettingsMenu::btnChooseLanguage(const std::string& code) {
    PlayClickSound(engine());
    const LanguageInfo* language = FindLanguage(code);
    if (!language) {
        LogWarning("SettingsMenu on \"" + gameObject().Path() + "\": no language \"" + code + "\"; the language stays");
        return;
    }
    RunLanguage::Choose(engine(), *language);
    ShowLanguageNames();
    Close(popUpLanguage.Get(), false);
}

bool SettingsMenu::CloseTopByBackKey() {
    for (GameObject* panel : {popUpLanguage.Get(), popUpQuit.Get(), popUpCredits.Get(), &gameObject()})
        if (Showing(panel)) {
            Close(panel, true);
            return true;
        }
    return false;
}

// ------------------------------------------------------------------ credits

namespace {
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Markdown's emphasis and code marks carry nothing on screen.
std::string Plain(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '`' && c != '*') out += c;
    return out;
}

// A sentence ends at ". " before a capital letter or a digit; abbreviations
// ("Inc. and") go on.
void AddSentences(const std::string& paragraph, std::vector<SettingsMenu::CreditEntry>& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i + 2 < paragraph.size(); ++i) {
        const char next = paragraph[i + 2];
        if (paragraph[i] == '.' && paragraph[i + 1] == ' ' && ((next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9'))) {
            out.push_back({Trim(paragraph.substr(start, i + 1 - start))});
            start = i + 2;
        }
    }
    if (std::string rest = Trim(paragraph.substr(start)); !rest.empty()) out.push_back({rest});
}
}  // namespace

std::vector<SettingsMenu::CreditEntry> SettingsMenu::CreditEntries(const std::string& markdown) {
    std::vector<CreditEntry> out;
    std::string paragraph;
    auto flush = [&] {
        if (!paragraph.empty()) AddSentences(Plain(paragraph), out);
        paragraph.clear();
    };
    std::istringstream in(markdown);
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty()) {
            flush();
        } else if (line.rfind("## ", 0) == 0) {
            flush();
            out.push_back({Plain(Trim(line.substr(3))), true});
        } else if (line.rfind("# ", 0) == 0) {
            flush();  // the title: the pop-up has its own
        } else if (line.rfind("- ", 0) == 0) {
            flush();
            paragraph = line.substr(2);
            flush();  // a list item is an entry of its own
        } else {
            paragraph += (paragraph.empty() ? "" : " ") + line;
        }
    }
    flush();
    return out;
}

void SettingsMenu::FillCredits() {
    if (creditsFilled_) return;
    DynamicContentSize* list = creditsList.Get();
    if (!list) {
        LogWarning("SettingsMenu on \"" + gameObject().Path() + "\": no credits list; the credits stay empty");
        return;
    }
    creditsFilled_ = true;
    const std::string path = engine().resources().FilePath(creditsFile);
    auto text = ReadTextFile(path);
    std::vector<CreditEntry> entries;
    if (text) entries = CreditEntries(*text.value);
    else LogWarning("Credits: " + text.error + "; the list stays empty");
    GameObject& content = list->gameObject();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool heading = entries[i].heading;
        GameObject* entry = engine().CreateObject("Credit" + std::to_string(i + 1));
        entry->SetParent(&content, false);
        auto* rect = entry->AddComponent<RectTransform>();
        rect->sizeDelta = {ParentRectOf(*entry).width, creditEntryHeight};
        auto* label = entry->AddComponent<Text>();
        label->text = entries[i].text;
        label->fontSize = heading ? 48 : 30;
        label->alignment = heading ? TextAnchor::lowerCenter : TextAnchor::middleCenter;
        label->color = heading ? Color{0.85f, 0.45f, 0.1f, 1} : Color{0.35f, 0.25f, 0.3f, 1};
    }
    list->SetSizeAndChildren();
    creditsLayoutFrames_ = 2;  // laid out at this frame's end; shown from the top the frame after
}

void SettingsMenu::FitCreditEntries() {
    DynamicContentSize* list = creditsList.Get();
    if (!list) return;
    // The list gives every entry the first one's height: all grow to the
    // tallest text.
    float height = creditEntryHeight;
    for (GameObject* entry : list->gameObject().children()) {
        auto* rect = entry->GetComponent<RectTransform>();
        const Text* label = entry->GetComponent<Text>();
        if (rect && label) height = std::max(height, label->WrappedHeightUnits(rect->rect().width));
    }
    for (GameObject* entry : list->gameObject().children())
        if (auto* rect = entry->GetComponent<RectTransform>()) rect->sizeDelta.y = height;
    list->SetSizeAndChildren();
}

void SettingsMenu::Update() {
    DynamicContentSize* list = creditsList.Get();
    if (!list || !list->gameObject().activeInHierarchy()) return;
    GameObject* viewport = list->gameObject().parent();
    ScrollRect* view = viewport ? viewport->GetComponent<ScrollRect>() : nullptr;
    auto* rect = list->GetComponent<RectTransform>();
    if (!view || !rect) return;
    view->pixelsPerUnit = engine().renderer().screenSize().y / 1080.0f;
    view->contentSize = rect->rect().size();
    if (creditsLayoutFrames_ > 0 && --creditsLayoutFrames_ == 0) view->SetNormalizedPosition({0, 1});
    if (creditsLayoutFrames_ > 0) engine().RequestFrame();  // counted in frames
}

}  // namespace tidy
