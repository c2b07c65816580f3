#pragma once
// One room's card on the map (MapScene): a button with the room's picture,
// a lock over the picture (a shade with a padlock) and three stars. The map
// tells each card what to show; the card's parts are wired by the scene.

#include <array>
#include <optional>

#include "tidy/engine.h"
#include "tidy/resources.h"

namespace tidy {

class Image;
struct PackageProgress;

class RoomCard : public Behaviour<RoomCard> {
public:
    static TypeInfo Table();

    // ---- set in the scene
    Handle<Image> lock;                  // the shade over the picture while locked or on its way
    Handle<GameObject> lockIcon;         // the padlock on the shade
    std::array<Handle<Image>, 3> stars;  // full for a room cleared in this run

    // Names each part the scene left unset (one line each).
    void Start() override;
    // The card opens its room or not (its button and the lock); a cleared
    // room's stars show starOn, the others starOff (an empty sprite changes
    // nothing).
    void Show(bool open, bool cleared, const SpriteRef& starOn, const SpriteRef& starOff);
    // An open room whose content may still be on its way: the shade, without
    // the padlock, recedes from the left as the bytes arrive and goes once
    // all of it is here. A card already showing that much is left as it is.
    void ShowArrival(const PackageProgress& content);

private:
    // The share of the room's bytes the shade last showed (1: all here);
    // none since the last Show, which may have hidden or shown the shade.
    // The map asks every card every frame while some room is on its way:
    // only a card whose room's bytes moved is changed.
    std::optional<double> shownFraction_;
};

}  // namespace tidy
