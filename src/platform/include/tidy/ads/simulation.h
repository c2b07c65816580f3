#pragma once
// Settings of the simulated advertising networks. There is no real network
// behind the game's adverts on desktop and in headless runs; these settings
// decide how the stand-ins behave so that tests and the self-playing demo can
// reach every path of the game's advert code.
//
// Text form (the program's "--ads" option), comma-separated key=value pairs:
//   fill=0.5 | fill=always | fill=never   chance that one load finds an advert
//   loadSec=1.5                           seconds a load takes
//   video=finish | skip | fail            what the player does with a video
//   net1=on|off, net2=on|off              which networks have rewarded videos
//   showSec=3                             seconds an interstitial stays up
//   videoSec=5                            length of a rewarded video
//   leave=on|off                          every advert shown also "leaves the
//                                         application" (the player tapped it)
//   rewardType=coins, rewardAmount=10     what the first network's video grants
// Example: --ads fill=always,loadSec=0.5,video=skip,net2=off

#include <string>
#include <string_view>

namespace tidy::ads {

enum class VideoOutcome { finish, skip, fail };

struct AdsSimulation {
    double fill = 1.0;        // 0..1, chance per load
    double loadSec = 1.0;     // >= 0
    VideoOutcome video = VideoOutcome::finish;
    bool net1 = true;         // the first network has rewarded videos
    bool net2 = true;         // the second network has rewarded videos
    double showSec = 3.0;     // interstitial on screen, > 0
    double videoSec = 5.0;    // rewarded video length, > 0
    bool leave = false;
    std::string rewardType = "coins";
    double rewardAmount = 10;
};

// Reads the text form over a copy of `out` and assigns it only when every
// pair is good. On a bad pair returns false, leaves `out` as it was and sets
// `error` to one line naming the pair and what is accepted.
bool ParseAdsSimulation(std::string_view text, AdsSimulation& out, std::string& error);

// The text form of every setting (log lines, the documentation's examples).
std::string FormatAdsSimulation(const AdsSimulation& s);

}  // namespace tidy::ads
