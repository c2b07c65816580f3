// The simulated advertising networks (see tidy/ads/networks.h).

#include "tidy/ads/networks.h"

#include <algorithm>

#include "runtime.h"
#include "tidy/ads/panel.h"
#include "tidy/log.h"

namespace tidy::ads {

// ------------------------------------------------------------------ runtime

void AdsRuntime::Post(double delaySec, std::function<void()> fn) {
    pending_.push_back({Now() + std::max(0.0, delaySec), nextOrder_++, std::move(fn)});
}

bool AdsRuntime::RollFill() {
    if (settings.fill >= 1.0) return true;
    if (settings.fill <= 0.0) return false;
    return engine().RandomRange(0.0f, 1.0f) < static_cast<float>(settings.fill);
}

bool AdsRuntime::Play(Playback p) {
    if (playing_) {
        LogWarning("Ads: an advert is already on screen; the new one is not shown");
        return false;
    }
    playing_ = true;
    ended_ = false;
    startSec_ = Now();
    playback_ = std::move(p);
    if (screen_) screen_->Open(PanelState());
    return true;
}

AdPanelState AdsRuntime::PanelState() const {
    AdPanelState s;
    s.rewardedVideo = playback_.rewardedVideo;
    double elapsed = Now() - startSec_;
    s.remainingSec = std::max(0.0, playback_.lengthSec - elapsed);
    s.progress = static_cast<float>(std::clamp(elapsed / playback_.lengthSec, 0.0, 1.0));
    s.ended = ended_;
    return s;
}

bool AdsRuntime::AutoClose() const { return !screen_ || engine().headless(); }

void AdsRuntime::Finish(bool watched) {
    // Copy out first: the close handler may put the next advert on screen.
    Playback done = std::move(playback_);
    playback_ = {};
    playing_ = false;
    if (screen_) screen_->Close();
    if (done.onClose) done.onClose(watched);
}

void AdsRuntime::PressClose() {
    if (!playing_) return;
    Finish(ended_ || !playback_.rewardedVideo);
}

void AdsRuntime::PressSkip() {
    if (!playing_) return;
    if (!playback_.rewardedVideo) return PressClose();
    Finish(ended_);
}

void AdsRuntime::SetScreen(std::unique_ptr<AdScreen> screen) {
    if (screen_ && playing_) screen_->Close();
    screen_ = std::move(screen);
    if (screen_ && playing_) screen_->Open(PanelState());
}

void AdsRuntime::Update() {
    // Only what was posted before this update runs now, so an answer posted
    // by a handler waits for the next frame like any other.
    double now = Now();
    std::uint64_t limit = nextOrder_;
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return !(p.dueSec <= now + kTimeSlackSec && p.order < limit); });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.dueSec != b.dueSec ? a.dueSec < b.dueSec : a.order < b.order; });
    for (Pending& p : due) p.fn();

    if (!playing_) return;
    double elapsed = Now() - startSec_;
    if (!ended_ && elapsed + kTimeSlackSec >= playback_.lengthSec) {
        ended_ = true;
        if (playback_.onEnd) playback_.onEnd();
        if (playing_ && AutoClose()) return Finish(true);
    } else if (!ended_ && playback_.rewardedVideo && settings.video == VideoOutcome::skip && AutoClose() &&
               elapsed + kTimeSlackSec >= playback_.lengthSec * 0.5) {
        // Nobody at the skip button: the simulated player skips half way.
        return Finish(false);
    }
    if (playing_ && screen_) screen_->Refresh(PanelState());
}

// ----------------------------------------------------------- full-screen ads

FullScreenAd::FullScreenAd(std::weak_ptr<AdsRuntime> runtime, bool video)
    : runtime_(std::move(runtime)), video_(video) {}

const char* FullScreenAd::StateName() const {
    switch (state_) {
        case State::idle: return "idle";
        case State::loading: return "loading";
        case State::loaded: return "loaded";
        case State::showing: return "showing";
    }
    return "idle";
}

void FullScreenAd::StartLoad(const std::string& adUnitId) {
    auto rt = runtime();
    if (!rt || state_ == State::loading || state_ == State::showing) return;
    adUnitId_ = adUnitId;
    state_ = State::loading;
    // Why it fails is decided now, the answer comes after the load time.
    std::string failure;
    if (!rt->primaryInitialized) failure = "Network not initialised";
    else if (adUnitId.empty()) failure = "Empty ad unit id";
    else if (video_ && !rt->settings.net1) failure = "No video on this network (net1=off)";
    else if (!rt->RollFill()) failure = "No fill";
    rt->Post(rt->settings.loadSec, [weak = self(), failure] {
        auto ad = weak.lock();
        if (!ad || ad->state_ != State::loading) return;
        if (failure.empty()) {
            ad->state_ = State::loaded;
            ad->onLoaded.Raise();
        } else {
            ad->state_ = State::idle;
            ad->onFailedToLoad.Raise(failure);
        }
    });
}

void FullScreenAd::StartShow(std::function<void()> onEnd, std::function<void(bool)> onClose) {
    auto rt = runtime();
    if (!rt) return;
    if (state_ != State::loaded) {
        LogWarning(std::string("Ads: ") + (video_ ? "rewarded video" : "interstitial") + " \"" + adUnitId_ +
                   "\" shown while not loaded; nothing to show");
        return;
    }
    Playback p;
    p.rewardedVideo = video_;
    p.lengthSec = video_ ? rt->settings.videoSec : rt->settings.showSec;
    p.onEnd = std::move(onEnd);
    p.onClose = [weak = self(), onClose = std::move(onClose)](bool watched) {
        auto ad = weak.lock();
        if (!ad) return;
        ad->state_ = State::idle;
        if (onClose) onClose(watched);
        ad->onClosed.Raise();
    };
    if (!rt->Play(std::move(p))) return;
    state_ = State::showing;
    rt->Post(0, [weak = self()] {
        if (auto ad = weak.lock()) ad->onOpening.Raise();
    });
}

void RewardedVideo::Load(const AdRequest&, const std::string& adUnitId) { StartLoad(adUnitId); }

void RewardedVideo::Show() {
    auto rt = runtime();
    if (!rt || state_ != State::loaded) return StartShow({}, {});  // the warning
    std::weak_ptr<RewardedVideo> weak = std::static_pointer_cast<RewardedVideo>(shared_from_this());
    if (rt->settings.video == VideoOutcome::fail) {
        // The video cannot play: it opens and closes again at once, unrewarded.
        state_ = State::showing;
        rt->Post(0, [weak] {
            auto ad = weak.lock();
            if (!ad) return;
            ad->onOpening.Raise();
            ad->state_ = State::idle;
            ad->onClosed.Raise();
        });
        return;
    }
    Reward reward{rt->settings.rewardType, rt->settings.rewardAmount};
    StartShow([weak, reward] {
        if (auto v = weak.lock()) v->onRewarded.Raise(reward);
    }, {});
    if (state_ != State::showing) return;
    rt->Post(0, [weak] {
        if (auto v = weak.lock()) v->onStarted.Raise();
    });
    if (rt->settings.leave)
        rt->Post(0, [weak] {
            if (auto v = weak.lock()) v->onLeftApplication.Raise();
        });
}

Interstitial::Interstitial(std::weak_ptr<AdsRuntime> runtime, std::string adUnitId)
    : FullScreenAd(std::move(runtime), false) {
    adUnitId_ = std::move(adUnitId);
}

void Interstitial::Load(const AdRequest&) { StartLoad(adUnitId_); }

void Interstitial::Show() {
    StartShow({}, {});
    auto rt = runtime();
    if (rt && state_ == State::showing && rt->settings.leave)
        rt->Post(0, [weak = self()] {
            if (auto ad = weak.lock()) ad->onLeftApplication.Raise();
        });
}

// ----------------------------------------------------------------- networks

PrimaryNetwork::PrimaryNetwork(std::weak_ptr<AdsRuntime> runtime)
    : runtime_(runtime), video_(std::make_shared<RewardedVideo>(runtime)) {}

void PrimaryNetwork::Initialize(const std::string& appId) {
    auto rt = runtime_.lock();
    if (!rt) return;
    if (appId.empty()) {
        LogError("Ads: first network: empty application id; its adverts will not load");
        return;
    }
    rt->primaryInitialized = true;
}

bool PrimaryNetwork::initialized() const {
    auto rt = runtime_.lock();
    return rt && rt->primaryInitialized;
}

std::shared_ptr<Interstitial> PrimaryNetwork::CreateInterstitial(const std::string& adUnitId) const {
    return std::make_shared<Interstitial>(runtime_, adUnitId);
}

void VideoNetwork::Initialize(const std::string& gameId) {
    if (gameId.empty()) {
        LogError("Ads: second network: empty game id; it will have no videos");
        return;
    }
    gameId_ = gameId;
    StartLoad();
}

void VideoNetwork::StartLoad() {
    auto rt = runtime_.lock();
    if (!rt || gameId_.empty() || loading_ || ready_ || !rt->settings.net2) return;
    loading_ = true;
    bool filled = rt->RollFill();
    rt->Post(rt->settings.loadSec, [this, gen = generation_, filled, weak = runtime_] {
        // The runtime outlives neither this network nor its queue, so a
        // live runtime means a live network.
        if (weak.expired() || gen != generation_) return;
        loading_ = false;
        ready_ = filled;
    });
}

bool VideoNetwork::IsReady(const std::string& placement) const {
    auto rt = runtime_.lock();
    return rt && ready_ && rt->settings.net2 && !placement.empty();
}

void VideoNetwork::Show(const std::string& placement, ShowOptions options) {
    auto rt = runtime_.lock();
    if (!rt) return;
    auto report = [rt](std::function<void(ShowResult)> cb, ShowResult r) {
        if (cb) rt->Post(0, [cb, r] { cb(r); });
    };
    if (!IsReady(placement) || rt->playing()) {
        LogWarning("Ads: second network: no video ready for \"" + placement + "\"");
        return report(options.resultCallback, ShowResult::failed);
    }
    ready_ = false;
    ++generation_;
    if (rt->settings.video == VideoOutcome::fail) {
        report(options.resultCallback, ShowResult::failed);
        return StartLoad();
    }
    Playback p;
    p.rewardedVideo = true;
    p.lengthSec = rt->settings.videoSec;
    p.onClose = [this, cb = options.resultCallback](bool watched) {
        if (cb) cb(watched ? ShowResult::finished : ShowResult::skipped);
        StartLoad();
    };
    rt->Play(std::move(p));
}

// --------------------------------------------------------------- component

AdNetworks::AdNetworks()
    : runtime_(std::make_shared<AdsRuntime>(*this)),
      primary_(std::make_unique<PrimaryNetwork>(runtime_)),
      video_(std::make_unique<VideoNetwork>(runtime_)) {}

// The runtime goes first: everything still holding an ad object then finds
// the networks gone and does nothing.
AdNetworks::~AdNetworks() { runtime_.reset(); }

TypeInfo AdNetworks::Table() {
    return MakeType<AdNetworks>("AdNetworks", Op("PressClose", &AdNetworks::PressClose),
                                Op("PressSkip", &AdNetworks::PressSkip));
}

AdsSimulation& AdNetworks::settings() { return runtime_->settings; }
bool AdNetworks::showing() const { return runtime_->playing(); }
void AdNetworks::PressClose() { runtime_->PressClose(); }
void AdNetworks::PressSkip() { runtime_->PressSkip(); }
bool AdNetworks::PressBack() {
    if (!runtime_->playing()) return false;
    if (runtime_->closeShowing()) runtime_->PressClose();
    return true;
}
void AdNetworks::SetScreen(std::unique_ptr<AdScreen> screen) { runtime_->SetScreen(std::move(screen)); }
void AdNetworks::Update() { runtime_->Update(); }
void AdNetworks::Start() {
    if (!runtime_->hasScreen()) runtime_->SetScreen(std::make_unique<AdPanel>(*this));
}

AdNetworks* AdNetworks::Install(Engine& engine, const AdsSimulation& settings) {
    GameObject* obj = engine.CreateObject("AdNetworks");
    obj->DontDestroyOnLoad();
    auto* nets = obj->AddComponent<AdNetworks>();
    nets->settings() = settings;
    return nets;
}

}  // namespace tidy::ads

namespace tidy::detail {
void WarnRunTimeOnly(const LoadContext& ctx, std::string_view where) {
    Warn(ctx, where, "exists only at run time; the scene's value is ignored");
}
}  // namespace tidy::detail
