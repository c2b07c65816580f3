#pragma once
// Inside the simulated networks: the clock, the queue of pending answers and
// the one advert on screen. Shared by AdNetworks, both networks and every
// ad object of one engine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tidy/ads/networks.h"

namespace tidy::ads {

// One advert on screen.
struct Playback {
    bool rewardedVideo = false;
    double lengthSec = 0;
    std::function<void()> onEnd;               // time is up (video watched through)
    std::function<void(bool watched)> onClose; // dismissed; watched = time was up
};

// Frame times add up sixtieths of a second, so "n seconds later" is
// allowed this much rounding to land on the frame it means.
inline constexpr double kTimeSlackSec = 1e-6;

class AdsRuntime {
public:
    explicit AdsRuntime(AdNetworks& owner) : owner_(owner) {}

    AdsSimulation settings;
    bool primaryInitialized = false;

    Engine& engine() const { return owner_.engine(); }
    // Unscaled: a paused game (time scale 0) still plays its adverts.
    double Now() const { return engine().time().unscaledTime; }
    // Runs fn in the first update of AdNetworks at least delaySec from now,
    // never inside this call. Equal times run in posting order.
    void Post(double delaySec, std::function<void()> fn);
    // One roll of the fill chance (no roll for 0 and 1, so "always" and
    // "never" leave the random sequence alone).
    bool RollFill();

    // Puts an advert on screen; false (and one warning) when one is up.
    bool Play(Playback p);
    bool playing() const { return playing_; }
    // The panel's close button shows: always for an interstitial, for a
    // video once its time is up.
    bool closeShowing() const { return playing_ && (!playback_.rewardedVideo || ended_); }
    void PressClose();
    void PressSkip();
    void SetScreen(std::unique_ptr<AdScreen> screen);
    bool hasScreen() const { return screen_ != nullptr; }

    // Called by AdNetworks::Update: due answers, then the advert's clock.
    void Update();

private:
    struct Pending {
        double dueSec;
        std::uint64_t order;
        std::function<void()> fn;
    };
    AdPanelState PanelState() const;
    bool AutoClose() const;
    void Finish(bool watched);

    AdNetworks& owner_;
    std::vector<Pending> pending_;
    std::uint64_t nextOrder_ = 0;
    std::unique_ptr<AdScreen> screen_;
    bool playing_ = false;
    Playback playback_;
    double startSec_ = 0;
    bool ended_ = false;
};

}  // namespace tidy::ads
