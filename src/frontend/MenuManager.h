#pragma once
// Pop-ups: every dialog opens and closes through the scene's MenuManager,
// which sits on the root canvas object "Canvas" beside the input blocker
// "Canvas/BlockAll". Each pop-up panel carries a Menu and an animator with
// the triggers "tOpen" and "tClose"; its open and close clips call
// MenuOpened and MenuClosed at their ends.

#include <string>
#include <string_view>
#include <vector>

#include "tidy/engine.h"

namespace tidy {

class Animator;
class CanvasGroup;
class Text;

// Whether the scene file of `name` can be loaded; otherwise why not, in
// `error`. Loading a missing scene would leave the game with no scene at
// all, so loads by name check first.
bool SceneAvailable(Engine& engine, std::string_view name, std::string& error);

// On the root object of each pop-up panel.
class Menu : public Behaviour<Menu> {
public:
    static TypeInfo Table();

    Handle<Animator> animator;      // the panel's own
    Handle<CanvasGroup> blockAll;   // the screen's input blocker

    // Takes the panel's animator; stretches the panel onto its anchors.
    void Awake() override;
    // Looks up the input blocker at "Canvas/BlockAll".
    void Start() override;

    // "tOpen" (resetting "tClose"), then blocks input.
    void OpenMenu();
    // "tClose" (resetting "tOpen"), then blocks input.
    void CloseMenu();
    // End of the open clip: unblocks input.
    void MenuOpened();
    // End of the close clip: unblocks input and hides the panel.
    void MenuClosed();
    // Deactivates the panel's own object.
    void ResetObject();
    // Deactivates the active scene object of that name, if any.
    void DisableObject(const std::string& gameObjectName);
    // Asked to close and not yet open again: the panel may still be
    // visible, playing its close animation.
    bool closing() const { return closing_; }

private:
    bool closing_ = false;
    // The blocker, looked up again by name while still unset (a panel that
    // was never active has not started).
    CanvasGroup* Blocker();
    void SetBlocking(bool on);
    // Sets the open or close trigger (resetting the other), then blocks input.
    void Animate(bool open);
};

// One per scene, on the object "Canvas".
class MenuManager : public Behaviour<MenuManager> {
public:
    static TypeInfo Table();

    Handle<Menu> currentPopUpMenu;
    std::vector<Handle<GameObject>> disabledObjects;
    Handle<GameObject> ratePopUp;     // the home screen's rate prompt
    Handle<GameObject> messagePopUp;  // the message pop-up and its two texts
    Handle<Text> messageTitle, messageBody;

    // Launches since the rate prompt was last offered at which it is offered.
    static constexpr int kRateEveryLaunches = 6;

    // Clears activeMenu, hides disabledObjects and, at the first home screen
    // of the run, offers the rate prompt every kRateEveryLaunches launches.
    void Start() override;

    // Activates the panel, opens it, names it in activeMenu, asks for the
    // pop-up sound and, outside "Room", pushes its back-key entry.
    void ShowPopUpMenu(GameObject* menu);
    // Closes the panel (it hides itself at the end of its clip), clears
    // activeMenu if it named it, asks for the pop-up sound and, outside
    // "Room", pops the top back-key entry.
    void ClosePopUpMenu(GameObject* menu);
    // Button forms: the panel by path under "Canvas" or by name (inactive
    // panels included); one log line when there is none.
    void ShowPopUpMenuByName(const std::string& menu);
    void ClosePopUpMenuByName(const std::string& menu);
    // The back key's close: the active object of that name, if any.
    void ClosePopUpMenuEsc(const std::string& menuName);

    // The message pop-up "PopUps/PopUpMessage" with a title and a text.
    void ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText);
    // Sets the title only; shows nothing.
    void ShowPopUpMessageTitleText(const std::string& messageTitleText);
    // Sets the text, then shows the message pop-up.
    void ShowPopUpMessageCustomMessageText(const std::string& messageText);
    // The same three under their dialog names.
    void ShowPopUpDialog(const std::string& messageTitleText, const std::string& messageText);
    void ShowPopUpDialogTitleText(const std::string& messageTitleText);
    void ShowPopUpDialogCustomMessageText(const std::string& messageText);
    // Writes the text to the log.
    void ShowMessage(const std::string& message);

    // The play button was pressed (Progress::PlayPressed).
    void PlayButtonClicked();
    // Activate / deactivate an object when it is in the other state.
    void EnableObject(GameObject* obj);
    void DisableObject(GameObject* obj);
    // Button forms: the object by path under "Canvas" or by name.
    void EnableObjectByName(const std::string& obj);
    void DisableObjectByName(const std::string& obj);

    // Loads a scene at once / in the background; "" or a missing scene is
    // one log line and the current scene stays.
    void LoadScene(const std::string& levelName);
    void LoadSceneAsync(const std::string& levelName);

private:
    GameObject* ResolvePanel(const std::string& pathOrName) const;
    void SetMessageText(const Handle<Text>& target, const std::string& value);
    void RateCheck();
    // False, after the log line, for "" or a scene that is not there.
    bool CanLoad(const std::string& levelName) const;
};

}  // namespace tidy
