#pragma once
// The game's one gateway to advertising: interstitials between screens and
// rewarded videos on request, through two advertising networks. Video
// requests are answered to the RewardedVideoListener registered at the time
// of the answer (the room that is loaded): the player earned the reward, or
// no video could be offered.
//
// The networks come from the engine's AdNetworks component; when the world
// has none, the manager adds one with default settings to its own object.

#include <memory>
#include <string>

#include "tidy/ads/networks.h"
#include "tidy/engine.h"

namespace tidy {

// What a rewarded video is asked for.
enum class VideoPurpose { none, extraTime, extraHint };

// Hears the answers to rewarded-video requests. The one who asks registers
// itself with the ads manager and unregisters before it goes away.
class RewardedVideoListener {
public:
    // The player watched a video to the end: the reward is due.
    virtual void OnRewardedVideoWatched() = 0;
    // The request found no video to show.
    virtual void OnRewardedVideoUnavailable() = 0;

protected:
    ~RewardedVideoListener() = default;
};

class AdsManager : public Behaviour<AdsManager> {
public:
    static TypeInfo Table();

    // Identifiers, set in the scene for a release build. The defaults are
    // placeholders the simulated networks accept.
    std::string primaryAppID = "tidy-primary-app";
    std::string interstitialPrimaryId = "tidy-interstitial";
    std::string videoPrimaryId = "tidy-rewarded";
    std::shared_ptr<ads::Interstitial> interstitialPrimary;       // replaced after every close
    std::shared_ptr<ads::RewardedVideo> rewardBasedPrimaryVideo;  // the first network's shared video
    ads::AdRequest requestPrimaryInterstitial;  // used for every interstitial load after the first
    ads::AdRequest primaryVideoRequest;         // the last request of the rewarded video
    std::string videoNetworkGameId = "tidy-video-game";
    std::string videoNetworkPlacementId = "rewardedVideo";

    // The cache behind Instance.

    // The shared manager of this engine: the cached one while it lives, else
    // the first active AdsManager of the loaded scenes, else null. Never
    // creates one.
    static AdsManager* Instance(Engine& engine);

    // Renames the object "AdsManager", keeps it across scene loads and
    // initialises the networks.
    void Awake() override;

    // --- offered to the game
    // Same as ShowPrimaryInterstitial.
    void ShowInterstitial();
    // Shows the interstitial if it is loaded, else starts loading it; returns
    // at once either way.
    void ShowPrimaryInterstitial();
    // Refreshes VideoOffer::videoReady; when the player asked for a video
    // (VideoOffer::videoStarted) shows one, or answers "unavailable"
    // to the listener inside this call when none is ready.
    void IsVideoRewardAvailable();
    // Only refreshes VideoOffer::videoReady, whatever was asked before
    // (the room's check near the end of the countdown). True when ready.
    bool RefreshVideoReady();
    // The second network's video if it has one ready, else the first
    // network's if loaded, else nothing.
    void ShowVideoReward();
    // The first network's video, unchecked (the network ignores it when
    // nothing is loaded).
    void PrimaryShowVideo();
    // The back key while an advert is on screen belongs to the advert: it
    // closes it when its close button shows and is swallowed otherwise.
    // False when no advert is up (the key is the screen's).
    bool TakeBackKey();
    // The answers to video requests go to listener from now on (one at a
    // time: a new one replaces the old).
    void SetVideoListener(RewardedVideoListener& listener);
    // listener hears no more answers; nothing when another one is registered.
    void RemoveVideoListener(const RewardedVideoListener& listener);

    // --- the manager's own steps
    void InitializeAds();
    void RequestInterstitial();
    void RequestRewardedVideo();
    // True when either network has a rewarded video ready.
    bool IsVideoAvailable();
    void VideoNetworkShowVideo();

    // --- network events that do more than report themselves (the others
    // are ReportEvent below)
    void HandleOnAdClosed();
    void HandleRewardBasedVideoRewardedPrimary(const ads::Reward& reward);
    void HandleRewardBasedVideoClosedPrimary();
    void HandleShowResultVideoNetwork(ads::ShowResult result);

private:
    // The handler of an event that is only reported: logs line, followed by
    // the network's message for the events that carry one. The lines, and
    // the handler names the class table gives each, are in the .cpp.
    template <const char* line>
    void ReportEvent();
    template <const char* line>
    void ReportEventWithMessage(const std::string& message);
    ads::AdNetworks& Networks();
    // A new interstitial for interstitialPrimaryId with the five handlers.
    void CreateInterstitial();
    // The reward is due, or no video was there: to the listener, if any.
    void AnswerWatched();
    void AnswerUnavailable();

    Handle<ads::AdNetworks> networks_;
    RewardedVideoListener* videoListener_ = nullptr;
};

}  // namespace tidy
