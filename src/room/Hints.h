#pragma once
// Hints, on the room's main camera object: the hint button shows for a few
// seconds what the tidy room looks like (the hint overlay with every hint
// picture). Three free hints per room, then up to RoomHints::videoHints() more,
// each for a rewarded video; in the tutorial the hint is free and its end
// finishes the tutorial.

#include <vector>

#include "tidy/engine.h"
#include "tidy/resources.h"

namespace tidy {

class Button;
class CanvasGroup;
class Image;
class SpriteRenderer;
class Text;

class Hints : public Behaviour<Hints> {
public:
    static TypeInfo Table();

    // ---- set in the scene
    Handle<CanvasGroup> hintBackground;    // the overlay: inactive at alpha 0 while no hint shows
    Handle<CanvasGroup> blockAll;  // swallows all touches while a hint shows
    Handle<Button> btnHintsLeft;
    Handle<Image> hintButtonIcon;  // the round button's picture; unset: the button's own
    Handle<Image> imgHintsLeft;    // badge: how many free hints are left
    Handle<Text> txtHintsLeft;
    std::vector<SpriteRef> hintsLeft;  // [0]: hints used up (the video offer); [1..3]: badges
    SpriteRef imgHintsLeftOff;         // the button once no more hints can be had

    std::int32_t videoBonusHints = 0;  // hints earned by video in this room
    std::vector<Handle<SpriteRenderer>> hintSprites;  // every hint picture of the room
    bool hintShowing = false;            // a hint is on screen
    bool videoBonusHintShowing = false;  // ...and was earned by a video (it stays longer)

    // No hint with less time left than this (the button does nothing).
    static constexpr int kHintMinTimeLeftSec = 3;
    // How long the overlay stays: a free hint, the tutorial's extra, a video
    // hint's extra.
    static constexpr double kHintShowSec = 2.0;
    static constexpr double kTutorialHintExtraSec = 2.0;
    static constexpr double kVideoHintExtraSec = 3.0;
    // One frame's step before the overlay's next stage, and how long touches
    // stay swallowed after it vanished.
    static constexpr double kHintStepSec = 0.02;
    static constexpr double kHintReleaseSec = 0.5;

    // Hint button: a free hint while any are left, then the offer of a
    // video hint.
    void ShowHint();
    // A hint video was watched: the hint shows for longer; after the last
    // one the button is switched off for the room.
    void GrantVideoHint();

    // ---- the room's set-up
    // The badge of the hints a room starts with.
    void ShowBadge();
    void ClearPictures();
    // One more picture of the overlay, drawn on the hint layer.
    void AddPicture(SpriteRenderer* picture);
    // Every picture and the overlay hidden, until a hint is used.
    void HideOverlay();

    // Timed sequence: the overlay with every hint picture, at once; then
    // FadeOutHint.
    Task FadeInHint();
    // Timed sequence: keeps the overlay for its time, hides it, then releases
    // the input; the tutorial's hint ends the tutorial.
    Task FadeOutHint();

private:
    // Every hint picture and the overlay to one alpha.
    void SetHintAlpha(float alpha);
    // The badge and count after a free hint was taken.
    void ShowHintsLeft(int left);
    // The hint button's picture (its icon, where it has one).
    Image* HintButtonPicture() const;
    // Starts FadeInHint afresh for a hint now on screen.
    void StartHint();
    TaskHandle fadeIn_, fadeOut_;
};

}  // namespace tidy
