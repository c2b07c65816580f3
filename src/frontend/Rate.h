#pragma once
// The rate prompt on the home screen's pop-up "PopUpRate": five stars and a
// decline button. Four or five stars open the game's store page; any answer
// (or declining) marks the game as rated for good, so the prompt is never
// offered again. Also holds the launch counter and the rated flag that the
// home screen's start-up check reads.

#include <array>
#include <cstdint>
#include <string>

#include "tidy/engine.h"

namespace tidy {

class Image;
class MenuManager;

class Rate : public Behaviour<Rate> {
public:
    static TypeInfo Table();

    std::string rateURL;         // copied from rateUrlAndroid
    std::string rateUrlAndroid;  // the store page, set in the scene
    bool rateClicked = false;    // a star was pressed on this prompt

    // Stars from which the answer also opens the store page.
    static constexpr int kStoreStars = 4;
    static constexpr int kStars = 5;
    // Seconds the lit stars stay before the prompt closes.
    static constexpr double kCloseDelaySec = 0.5;
    // ---- set in the scene: star i's image is stars[i - 1]; the screen's
    // pop-up manager closes the prompt.
    std::array<Handle<Image>, kStars> stars;
    Handle<MenuManager> menuManager;

    // Copies rateUrlAndroid into rateURL.
    void Start() override;

    // A star press (1..5): the first one per prompt stores "alreadyRated" = 1
    // (saved) and starts ActivateStars; later presses are ignored.
    void RateClicked(int number);
    // The decline button: stores "alreadyRated" = 1 (saved) and closes the
    // prompt.
    void NoThanks();
    // Closes menu through the screen's pop-up manager.
    void HideRateMenu(GameObject* menu);
    // Plays the animator state "Open" on the prompt's own object.
    void ShowRateMenu();

    // Timed sequence: lights the stars up to number; 4 or 5 open rateURL
    // through the device at once; the prompt closes 0.5 s later (skipped
    // when the back key closed it meanwhile). Any other number lights
    // nothing and leaves the prompt open. Ends by storing the rated flag.
    Task ActivateStars(int number);

private:
    // alreadyRated = 1, stored under "alreadyRated" and saved.
    void MarkRated();
    // Closes the active "PopUpRate", if it still is.
    void HideActivePrompt();
};

}  // namespace tidy
