// Interstitials and rewarded videos through the two advertising networks.

#include "ads/AdsManager.h"

#include <cassert>
#include <cstdio>

#include "state/GameData.h"
#include "tidy/log.h"
#include "state/GameState.h"

namespace tidy {


namespace {

// A network listener that calls a handler of the manager while it lives: the
// networks may outlive the object the manager sits on.
template <class Fn>
auto Guarded(AdsManager* manager, Fn handler) {
    return [h = Handle<AdsManager>(manager), handler](const auto&... args) {
        if (AdsManager* m = h.Get()) (m->*handler)(args...);
    };
}

// The events that are only reported, by the handler that hears each.
constexpr char kOnAdLoaded[] = "HandleAdLoaded event received";
constexpr char kOnAdFailedToLoad[] = "HandleFailedToReceiveAd event received with message: ";
constexpr char kOnAdOpened[] = "HandleAdOpened event received";
constexpr char kOnAdLeavingApplication[] = "HandleAdLeftApplication event received";
constexpr char kVideoLoaded[] = "HandleRewardBasedVideoLoaded event received";
constexpr char kVideoFailedToLoad[] = "HandleRewardBasedVideoFailedToLoad event received with message: ";
constexpr char kVideoOpened[] = "HandleRewardBasedVideoOpened event received";
constexpr char kVideoStarted[] = "HandleRewardBasedVideoStarted event received";
constexpr char kVideoLeftApplication[] = "HandleRewardBasedVideoLeftApplication event received";

std::string AmountText(double amount) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", amount);
    return buf;
}

}  // namespace

TypeInfo AdsManager::Table() {
    return MakeType<AdsManager>(
        "AdsManager", Field("primaryAppID", &AdsManager::primaryAppID),
        Field("interstitialPrimaryId", &AdsManager::interstitialPrimaryId),
        Field("videoPrimaryId", &AdsManager::videoPrimaryId),
        Field("interstitialPrimary", &AdsManager::interstitialPrimary),
        Field("rewardBasedPrimaryVideo", &AdsManager::rewardBasedPrimaryVideo),
        Field("requestPrimaryInterstitial", &AdsManager::requestPrimaryInterstitial),
        Field("PrimaryVideoRequest", &AdsManager::primaryVideoRequest),
        Field("videoNetworkGameId", &AdsManager::videoNetworkGameId),
        Field("videoNetworkPlacementId", &AdsManager::videoNetworkPlacementId),
        Op("ShowInterstitial", &AdsManager::ShowInterstitial),
        Op("ShowPrimaryInterstitial", &AdsManager::ShowPrimaryInterstitial),
        Op("IsVideoRewardAvailable", &AdsManager::IsVideoRewardAvailable),
        Op("ShowVideoReward", &AdsManager::ShowVideoReward), Op("PrimaryShowVideo", &AdsManager::PrimaryShowVideo),
        Op("InitializeAds", &AdsManager::InitializeAds), Op("RequestInterstitial", &AdsManager::RequestInterstitial),
        Op("RequestRewardedVideo", &AdsManager::RequestRewardedVideo),
        Op("VideoNetworkShowVideo", &AdsManager::VideoNetworkShowVideo),
        Op("HandleOnAdLoaded", &AdsManager::ReportEvent<kOnAdLoaded>),
        Op("HandleOnAdFailedToLoad", &AdsManager::ReportEventWithMessage<kOnAdFailedToLoad>),
        Op("HandleOnAdOpened", &AdsManager::ReportEvent<kOnAdOpened>), Op("HandleOnAdClosed", &AdsManager::HandleOnAdClosed),
        Op("HandleOnAdLeavingApplication", &AdsManager::ReportEvent<kOnAdLeavingApplication>),
        Op("HandleRewardBasedVideoLoadedPrimary", &AdsManager::ReportEvent<kVideoLoaded>),
        Op("HandleRewardBasedVideoFailedToLoadPrimary", &AdsManager::ReportEventWithMessage<kVideoFailedToLoad>),
        Op("HandleRewardBasedVideoOpenedPrimary", &AdsManager::ReportEvent<kVideoOpened>),
        Op("HandleRewardBasedVideoStartedPrimary", &AdsManager::ReportEvent<kVideoStarted>),
        Op("HandleRewardBasedVideoClosedPrimary", &AdsManager::HandleRewardBasedVideoClosedPrimary),
        Op("HandleRewardBasedVideoLeftApplicationPrimary", &AdsManager::ReportEvent<kVideoLeftApplication>),
        Static("instance", &RunInstance<AdsManager>::instance));
}

AdsManager* AdsManager::Instance(Engine& engine) {
    Handle<AdsManager>& cached = StateOf<RunInstance<AdsManager>>(engine).instance;
    if (!cached) cached = engine.FindObjectOfType<AdsManager>();
    return cached.Get();
}

void AdsManager::Awake() {
    gameObject().SetName("AdsManager");
    gameObject().DontDestroyOnLoad();
    InitializeAds();
}

bool AdsManager::TakeBackKey() {
    ads::AdNetworks* nets = networks_.Get();
    if (!nets) nets = engine().FindObjectOfType<ads::AdNetworks>();
    return nets && nets->PressBack();
}

ads::AdNetworks& AdsManager::Networks() {
    if (ads::AdNetworks* n = networks_.Get()) return *n;
    ads::AdNetworks* n = engine().FindObjectOfType<ads::AdNetworks>();
    if (!n) n = gameObject().AddComponent<ads::AdNetworks>();
    networks_ = n;
    return *n;
}

// ------------------------------------------------------------ set-up

void AdsManager::InitializeAds() {
    ads::AdNetworks& nets = Networks();
    nets.primary().Initialize(primaryAppID);
    rewardBasedPrimaryVideo = nets.primary().SharedRewardedVideo();
    RequestRewardedVideo();
    nets.videoNetwork().Initialize(videoNetworkGameId);
    RequestInterstitial();
}

void AdsManager::RequestRewardedVideo() {
    ads::RewardedVideo& v = *rewardBasedPrimaryVideo;
    v.onLoaded.Subscribe(Guarded(this, &AdsManager::ReportEvent<kVideoLoaded>));
    v.onFailedToLoad.Subscribe(Guarded(this, &AdsManager::ReportEventWithMessage<kVideoFailedToLoad>));
    v.onOpening.Subscribe(Guarded(this, &AdsManager::ReportEvent<kVideoOpened>));
    v.onStarted.Subscribe(Guarded(this, &AdsManager::ReportEvent<kVideoStarted>));
    v.onRewarded.Subscribe(Guarded(this, &AdsManager::HandleRewardBasedVideoRewardedPrimary));
    v.onClosed.Subscribe(Guarded(this, &AdsManager::HandleRewardBasedVideoClosedPrimary));
    v.onLeftApplication.Subscribe(Guarded(this, &AdsManager::ReportEvent<kVideoLeftApplication>));
    primaryVideoRequest = ads::AdRequestBuilder().Build();
    v.Load(primaryVideoRequest, videoPrimaryId);
}

void AdsManager::CreateInterstitial() {
    interstitialPrimary = Networks().primary().CreateInterstitial(interstitialPrimaryId);
    ads::Interstitial& ad = *interstitialPrimary;
    ad.onLoaded.Subscribe(Guarded(this, &AdsManager::ReportEvent<kOnAdLoaded>));
    ad.onFailedToLoad.Subscribe(Guarded(this, &AdsManager::ReportEventWithMessage<kOnAdFailedToLoad>));
    ad.onOpening.Subscribe(Guarded(this, &AdsManager::ReportEvent<kOnAdOpened>));
    ad.onClosed.Subscribe(Guarded(this, &AdsManager::HandleOnAdClosed));
    ad.onLeftApplication.Subscribe(Guarded(this, &AdsManager::ReportEvent<kOnAdLeavingApplication>));
}

void AdsManager::RequestInterstitial() {
    CreateInterstitial();
    requestPrimaryInterstitial = ads::AdRequestBuilder().Build();
    interstitialPrimary->Load(requestPrimaryInterstitial);
}

// ------------------------------------------------------------ interstitials

void AdsManager::ShowInterstitial() { ShowPrimaryInterstitial(); }

void AdsManager::ShowPrimaryInterstitial() {
    assert(interstitialPrimary && "InitializeAds runs at creation");
    if (interstitialPrimary->IsLoaded()) interstitialPrimary->Show();
    else interstitialPrimary->Load(requestPrimaryInterstitial);
}

void AdsManager::HandleOnAdClosed() {
    LogInfo("HandleAdClosed event received");
    // A shown interstitial cannot be shown again: the next one is a new
    // object, loaded with the request kept from start-up.
    CreateInterstitial();
    interstitialPrimary->Load(requestPrimaryInterstitial);
}

template <const char* line>
void AdsManager::ReportEvent() {
    LogInfo(line);
}

template <const char* line>
void AdsManager::ReportEventWithMessage(const std::string& message) {
    LogInfo(line + message);
}

// ------------------------------------------------------------ rewarded videos

bool AdsManager::IsVideoAvailable() {
    if (Networks().videoNetwork().IsReady(videoNetworkPlacementId)) return true;
    return rewardBasedPrimaryVideo && rewardBasedPrimaryVideo->IsLoaded();
}

bool AdsManager::RefreshVideoReady() {
    const bool available = IsVideoAvailable();
    StateOf<VideoOffer>(engine()).SetReady(available);
    return available;
}

void AdsManager::IsVideoRewardAvailable() {
    const bool available = RefreshVideoReady();
    if (!StateOf<VideoOffer>(engine()).videoStarted()) return;
    if (available) ShowVideoReward();
    else AnswerUnavailable();
}

void AdsManager::ShowVideoReward() {
    if (Networks().videoNetwork().IsReady(videoNetworkPlacementId)) VideoNetworkShowVideo();
    else if (rewardBasedPrimaryVideo && rewardBasedPrimaryVideo->IsLoaded()) rewardBasedPrimaryVideo->Show();
}

void AdsManager::PrimaryShowVideo() {
    assert(rewardBasedPrimaryVideo && "InitializeAds runs at creation");
    rewardBasedPrimaryVideo->Show();
}

void AdsManager::VideoNetworkShowVideo() {
    ads::ShowOptions options;
    options.resultCallback = Guarded(this, &AdsManager::HandleShowResultVideoNetwork);
    Networks().videoNetwork().Show(videoNetworkPlacementId, std::move(options));
}

void AdsManager::HandleShowResultVideoNetwork(ads::ShowResult result) {
    switch (result) {
        case ads::ShowResult::finished:
            AnswerWatched();
            LogInfo("Video completed - Offer a reward to the player");
            Networks().videoNetwork().Initialize(videoNetworkGameId);
            break;
        case ads::ShowResult::skipped:
            LogWarning("Video was skipped - Do NOT reward the player");
            break;
        case ads::ShowResult::failed:
            LogError("Video failed to show");
            break;
    }
}

void AdsManager::HandleRewardBasedVideoRewardedPrimary(const ads::Reward& reward) {
    AnswerWatched();
    LogInfo("HandleRewardBasedVideoRewarded event received for " + AmountText(reward.amount) + " " + reward.type);
}

void AdsManager::HandleRewardBasedVideoClosedPrimary() {
    LogInfo("HandleRewardBasedVideoClosed event received");
    // The handlers stay subscribed to the shared object; only the request is new.
    rewardBasedPrimaryVideo = Networks().primary().SharedRewardedVideo();
    primaryVideoRequest = ads::AdRequestBuilder().Build();
    rewardBasedPrimaryVideo->Load(primaryVideoRequest, videoPrimaryId);
}

// ------------------------------------------------------------ answers

void AdsManager::SetVideoListener(RewardedVideoListener& listener) { videoListener_ = &listener; }

void AdsManager::RemoveVideoListener(const RewardedVideoListener& listener) {
    if (videoListener_ == &listener) videoListener_ = nullptr;
}

// A video that ends after its room was left reaches the room loaded now, or
// nobody.
void AdsManager::AnswerWatched() {
    if (videoListener_) videoListener_->OnRewardedVideoWatched();
}

void AdsManager::AnswerUnavailable() {
    if (videoListener_) videoListener_->OnRewardedVideoUnavailable();
}

}  // namespace tidy
