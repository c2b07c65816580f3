#pragma once
// The settings pop-up "PopUpSettings", reached from the home screen and the
// room's options menu: the sound and music switches (SoundSettings, beside
// this behaviour on the pop-up), the credits list, the list of languages
// (RunLanguage), and on a desktop a way to quit the game after a
// confirmation. Sits on the pop-up's root object;
// the pop-ups open and close through the screen's MenuManager.
//
// The back key: outside the room every pop-up shown pushes its own entry
// (MenuManager). The room handles its back key itself, so there each of
// these pop-ups pushes the entry closeSettings, which the room's pause menu
// hands to CloseTopByBackKey. When the settings pop-up itself closes, the
// screen's controller hears OnSettingsClosed, so the screen can show its
// sound icon anew and the room can resume.

#include <string>
#include <vector>

#include "tidy/engine.h"

namespace tidy {

class DynamicContentSize;
class MenuManager;
class Text;

class SettingsMenu : public Behaviour<SettingsMenu> {
public:
    static TypeInfo Table();

    Handle<GameObject> popUpCredits;                 // the credits list's pop-up
    Handle<GameObject> popUpQuit;                    // "Quit?" confirmation
    std::vector<Handle<GameObject>> desktopOnly;     // rows shown on a desktop only (Quit)
    Handle<DynamicContentSize> creditsList;          // content of the credits' scroll view
    std::string creditsFile = "CREDITS.md";          // in the assets folder
    float creditEntryHeight = 120;                   // canvas units; every entry of the list is this tall
    Handle<GameObject> popUpLanguage;                // the list of languages
    Handle<Text> languageRowLabel;                   // the language row's label: the current language's name
    std::vector<Handle<Text>> languageLabels;        // the list's button labels, in kLanguages' order

    // Hides the desktop-only rows on phones; names the languages.
    void Awake() override;
    // Keeps the credits' scroll view sized to its laid-out content.
    void Update() override;

    // Shows the settings pop-up.
    void Open();
    // The pop-up's buttons.
    void btnCloseClick();
    void btnCreditsClick();
    void btnCloseCreditsClick();
    void btnQuitClick();
    void btnQuitYes();   // quits the program
    void btnQuitNo();
    void btnLanguageClick();       // opens the list of languages
    void btnCloseLanguageClick();
    // Switches every text to the language of code (kLanguages), stores it and
    // closes the list; an unknown code is one log line and changes nothing.
    void btnChooseLanguage(const std::string& code);
    // The room's back key: closes the topmost of these pop-ups that is open
    // (its entry is already off the stack). False when none was open.
    bool CloseTopByBackKey();

    // Every entry the credits list shows, in order: the section headings
    // and each sentence of the paragraphs and list items below them,
    // markdown marks removed. The file's title line is left out.
    struct CreditEntry {
        std::string text;
        bool heading = false;
        bool operator==(const CreditEntry&) const = default;
    };
    static std::vector<CreditEntry> CreditEntries(const std::string& markdown);

private:
    MenuManager* Menus();
    void Show(GameObject* panel);
    // byBackKey: the entry has been popped already.
    void Close(GameObject* panel, bool byBackKey);
    static bool Showing(const GameObject* panel);
    void FillCredits();
    // Makes the credits entries tall enough for the longest text as it is
    // drawn now (bigger text wraps into more lines), creditEntryHeight at
    // least.
    void FitCreditEntries();
    bool inRoom() const;
    void ShowLanguageNames();

    bool creditsFilled_ = false;
    int creditsLayoutFrames_ = 0;  // frames until the list's first layout is in place
};

}  // namespace tidy
