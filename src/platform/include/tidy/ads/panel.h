#pragma once
// The on-screen advert of the simulated networks: a full-screen panel above
// everything with "Advertisement", a countdown and a close button; a
// rewarded video adds a progress bar and a skip button. Built from UI
// objects when an advert opens and destroyed when it closes.

#include <string>

#include "tidy/ads/networks.h"
#include "tidy/handle.h"

namespace tidy {
class Text;
class Image;
class GameObject;
}  // namespace tidy

namespace tidy::ads {

class AdPanel : public AdScreen {
public:
    // Sorting layer the panel's canvas asks for; when the project has no
    // such layer the panel takes the topmost one there is.
    static constexpr const char* kSortingLayer = "Advert";

    explicit AdPanel(AdNetworks& networks) : networks_(&networks) {}
    ~AdPanel() override;

    void Open(const AdPanelState& state) override;
    void Refresh(const AdPanelState& state) override;
    void Close() override;

    // The panel's root object while an advert is up (tests, scripts).
    GameObject* root() const { return root_.Get(); }

private:
    Handle<AdNetworks> networks_;
    Handle<GameObject> root_;
    Handle<Text> countdown_;
    Handle<Image> progressFill_;
    Handle<GameObject> closeButton_;
};

}  // namespace tidy::ads
