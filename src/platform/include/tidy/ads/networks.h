#pragma once
// The simulated advertising networks: a first network with interstitials and
// rewarded videos, a second one with rewarded videos only. They offer the
// operations and events a game's advert code needs, behave as AdsSimulation
// says, and know nothing of the game.
//
// Every event and result callback is delivered on the game thread from the
// frame loop (AdNetworks::Update), never from inside the call that caused
// it: a load answers at the earliest in the next update of AdNetworks.
//
// Ownership: an AdNetworks component owns both networks and their shared
// runtime (clock, queue, the advert on screen). Ad objects handed out are
// shared pointers that stay safe to call once AdNetworks is gone (they then
// do nothing), so the game may keep them in its own fields.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tidy/ads/simulation.h"
#include "tidy/engine.h"

namespace tidy::ads {

// A list of listeners, called in the order they subscribed.
template <class... Args>
class AdEvent {
public:
    using Listener = std::function<void(const Args&...)>;
    void Subscribe(Listener fn) { listeners_.push_back(std::move(fn)); }
    // Calls every listener. A listener subscribing during the call is not
    // called this time.
    void Raise(const Args&... args) const {
        std::vector<Listener> copy = listeners_;
        for (const Listener& l : copy) l(args...);
    }
    std::size_t size() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

// An ad request. Empty: the game asks for no targeting.
struct AdRequest {};

class AdRequestBuilder {
public:
    AdRequest Build() const { return {}; }
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class ShowResult { failed, skipped, finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;  // called once per show
};

// What the on-screen panel of an advert shows.
struct AdPanelState {
    bool rewardedVideo = false;  // progress bar and skip button
    double remainingSec = 0;     // countdown
    float progress = 0;          // 0..1 of the video or the interstitial time
    bool ended = false;          // time is up; close now finishes the advert
};

// Draws the advert panel. The runtime calls Open once, Refresh every frame
// while the advert is up and Close once. Without a screen (headless, tests)
// nothing is drawn.
class AdScreen {
public:
    virtual ~AdScreen() = default;
    virtual void Open(const AdPanelState& state) = 0;
    virtual void Refresh(const AdPanelState& state) = 0;
    virtual void Close() = 0;
};

class AdsRuntime;

// Base of the first network's full-screen adverts: load state and the five
// events both kinds share.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class State { idle, loading, loaded, showing };
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdEvent<> onLoaded;
    AdEvent<std::string> onFailedToLoad;  // the network's message
    AdEvent<> onOpening;
    AdEvent<> onClosed;
    AdEvent<> onLeftApplication;

    // Loaded and not yet shown.
    bool IsLoaded() const { return state_ == State::loaded; }
    State state() const { return state_; }
    // "idle", "loading", "loaded" or "showing" (dumps).
    const char* StateName() const;
    const std::string& adUnitId() const { return adUnitId_; }

protected:
    FullScreenAd(std::weak_ptr<AdsRuntime> runtime, bool video);
    // Starts a load for adUnitId unless one runs; answers loaded or failed.
    void StartLoad(const std::string& adUnitId);
    // Puts the advert on screen; onEnd when its time is up, then closed.
    void StartShow(std::function<void()> onEnd, std::function<void(bool watched)> onClose);
    std::shared_ptr<AdsRuntime> runtime() const { return runtime_.lock(); }
    std::weak_ptr<FullScreenAd> self() { return weak_from_this(); }

    std::weak_ptr<AdsRuntime> runtime_;
    bool video_;
    State state_ = State::idle;
    std::string adUnitId_;
};

// The first network's shared rewarded-video object.
class RewardedVideo : public FullScreenAd {
public:
    explicit RewardedVideo(std::weak_ptr<AdsRuntime> runtime) : FullScreenAd(std::move(runtime), true) {}

    AdEvent<> onStarted;
    AdEvent<Reward> onRewarded;  // the player earned the reward

    // Loads a video for the ad unit; ignored while a load runs.
    void Load(const AdRequest& request, const std::string& adUnitId);
    // Shows the loaded video: opening, started, rewarded when watched to the
    // end, closed when dismissed (rewarded or not). Ignored (one warning)
    // when nothing is loaded.
    void Show();
};

// One interstitial of the first network, for one ad unit.
class Interstitial : public FullScreenAd {
public:
    Interstitial(std::weak_ptr<AdsRuntime> runtime, std::string adUnitId);

    // Loads an advert; ignored while a load runs.
    void Load(const AdRequest& request);
    // Shows the loaded advert: opening, then closed when dismissed. Ignored
    // (one warning) when nothing is loaded.
    void Show();
};

// The first network: interstitials and one shared rewarded video.
class PrimaryNetwork {
public:
    explicit PrimaryNetwork(std::weak_ptr<AdsRuntime> runtime);
    // Must come before any load; loads before it fail. An empty id logs one
    // error and leaves the network uninitialised.
    void Initialize(const std::string& appId);
    bool initialized() const;
    // The same object on every call.
    std::shared_ptr<RewardedVideo> SharedRewardedVideo() const { return video_; }
    std::shared_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) const;

private:
    std::weak_ptr<AdsRuntime> runtime_;
    std::shared_ptr<RewardedVideo> video_;
};

// The second network: rewarded videos by placement. It loads its next video
// by itself after initialisation and after every show.
class VideoNetwork {
public:
    explicit VideoNetwork(std::weak_ptr<AdsRuntime> runtime) : runtime_(std::move(runtime)) {}
    // Starts loading a video unless one is ready or loading. An empty id logs
    // one error and leaves the network without videos.
    void Initialize(const std::string& gameId);
    // A video is ready for the placement (any non-empty placement).
    bool IsReady(const std::string& placement) const;
    // Shows the placement's video; the result callback gets finished,
    // skipped or failed (failed at once when nothing is ready).
    void Show(const std::string& placement, ShowOptions options);
    const std::string& gameId() const { return gameId_; }

private:
    void StartLoad();
    std::weak_ptr<AdsRuntime> runtime_;
    std::string gameId_;
    bool loading_ = false;
    bool ready_ = false;
    int generation_ = 0;  // a stale load answer after a re-initialisation is dropped
};

// Holds the two networks of one engine and drives them from its Update. Put
// it on an object that survives scene loads (Install), before anything asks
// for adverts.
class AdNetworks : public Behaviour<AdNetworks> {
public:
    static TypeInfo Table();
    AdNetworks();
    ~AdNetworks() override;

    // How the networks behave. Read at every load and show, so a test may
    // change it between steps.
    AdsSimulation& settings();

    PrimaryNetwork& primary() { return *primary_; }
    VideoNetwork& videoNetwork() { return *video_; }

    // An advert is on screen.
    bool showing() const;
    // The panel's buttons (touch): close ends an interstitial, or a video
    // whose time is up (a video before that counts as skipped); skip ends a
    // video unwatched. Nothing happens without an advert on screen.
    void PressClose();
    void PressSkip();
    // The device's back key while an advert is up: closes it when its close
    // button shows (an interstitial, or a video whose time is up) and does
    // nothing otherwise, as an advert in its own window on a phone. True
    // when an advert took the key, false when none is on screen.
    bool PressBack();
    // The panel that draws adverts (from Start on, an AdPanel); null draws
    // nothing. Without a screen, and in headless runs, an advert closes
    // itself when its time is up.
    void SetScreen(std::unique_ptr<AdScreen> screen);

    // Puts up the UI panel (AdPanel) unless a screen was set already.
    void Start() override;
    void Update() override;

    // A new object "AdNetworks" that survives scene loads, with these settings.
    static AdNetworks* Install(Engine& engine, const AdsSimulation& settings);

private:
    std::shared_ptr<AdsRuntime> runtime_;
    std::unique_ptr<PrimaryNetwork> primary_;
    std::unique_ptr<VideoNetwork> video_;
};

}  // namespace tidy::ads

namespace tidy {

// The ad objects appear in dumps as their load state and cannot be set from
// a scene: they exist only at run time.
namespace detail {
void WarnRunTimeOnly(const LoadContext& ctx, std::string_view where);
}

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<ads::FullScreenAd, T>>> {
    static void Write(const std::shared_ptr<T>& ad, DataOut out) {
        if (ad) out.String(ad->StateName());
        else out.Null();
    }
    static void Read(DataView, std::shared_ptr<T>&, LoadContext& ctx, std::string_view where) {
        detail::WarnRunTimeOnly(ctx, where);
    }
};

template <>
struct FieldCodec<ads::AdRequest> {
    static void Write(const ads::AdRequest&, DataOut out) { out.Record(); }
    static void Read(DataView, ads::AdRequest&, LoadContext& ctx, std::string_view where) {
        detail::WarnRunTimeOnly(ctx, where);
    }
};

}  // namespace tidy
