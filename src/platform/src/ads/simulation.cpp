// The text form of the simulated networks' settings ("--ads").

#include "tidy/ads/simulation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tidy::ads {
namespace {

// Plain decimal numbers only ("1", "0.25", "-2e+3"). Not every standard
// library has from_chars for doubles (the browser build's lacks it), and
// strtod alone would also take spaces, a leading plus and hexadecimal.
bool ParseNumber(std::string_view text, double& out) {
    // The character set also keeps out "inf", "nan" and the x of "0x10", all of which strtod would
    // accept.
    if (text.empty() || text[0] == '+' || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return false;
    // The view is a slice of a longer text with no terminator of its own, and strtod needs one.
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // A number must use up the whole text: "1-2" stops after the 1 and is refused. "1e999"
    // overflows to infinity and is refused too. On failure out keeps its old value.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Only the exact lower-case words count; with anything else flag variables keep their value.
bool ParseSwitch(std::string_view text, bool& out) {
    if (text == "on") out = true;
    else if (text == "off") out = false;
    else return false;
    return true;
}

std::string Number(double v) {
    char buf[32];
    // %g keeps six significant digits, so 0.1234567 is written as 0.123457.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// One key=value pair onto s; returns what is accepted when the value is bad,
// "" when it is good, and "?" for an unknown key.
std::string Apply(std::string_view key, std::string_view value, AdsSimulation& s) {
    double n = 0;
    // Each branch writes to s only after its value has passed the check.
    if (key == "fill") {
        if (value == "always") s.fill = 1;
        else if (value == "never") s.fill = 0;
        else if (ParseNumber(value, n) && n >= 0 && n <= 1) s.fill = n;
        else return "a number from 0 to 1, always or never";
    } else if (key == "loadSec") {
        if (!ParseNumber(value, n) || n < 0) return "seconds, 0 or more";
        s.loadSec = n;
    } else if (key == "showSec" || key == "videoSec") {
        if (!ParseNumber(value, n) || n <= 0) return "seconds, more than 0";
        (key == "showSec" ? s.showSec : s.videoSec) = n;
    } else if (key == "video") {
        if (value == "finish") s.video = VideoOutcome::finish;
        else if (value == "skip") s.video = VideoOutcome::skip;
        else if (value == "fail") s.video = VideoOutcome::fail;
        else return "finish, skip or fail";
    } else if (key == "net1" || key == "net2" || key == "leave") {
        bool& flag = key == "net1" ? s.net1 : key == "net2" ? s.net2 : s.leave;
        if (!ParseSwitch(value, flag)) return "on or off";
    } else if (key == "rewardType") {
        if (value.empty()) return "a word";
        s.rewardType = std::string(value);
    } else if (key == "rewardAmount") {
        if (!ParseNumber(value, n) || n < 0) return "a number, 0 or more";
        s.rewardAmount = n;
    } else {
        return "?";
    }
    return "";
}

}  // namespace

// Settings are collected in a copy and stored at the end, so an error in the third pair does not
// leave the first two applied. Keys that are not named keep the value out came in with, and a key
// given twice takes the later value.
bool ParseAdsSimulation(std::string_view text, AdsSimulation& out, std::string& error) {
    AdsSimulation s = out;
    if (text.empty()) return true;  // nothing to change
    std::size_t pos = 0;
    // The <= matters for a trailing comma: "fill=1," leaves pos at 7, the size, and one more round
    // sees the empty pair and stops. Without the comma pos ends at size + 1 and the loop is over.
    while (pos <= text.size()) {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view pair = text.substr(pos, comma - pos);
        pos = comma + 1;
        if (pair.empty()) {
            if (comma == text.size()) break;  // a trailing comma is harmless
            error = "--ads: empty setting in \"" + std::string(text) + "\"; write key=value,key=value";
            return false;
        }
        // Only the first = splits the pair, so "rewardType=a=b" gives the value "a=b".
        std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            error = "--ads: \"" + std::string(pair) + "\" is not key=value";
            return false;
        }
        std::string_view key = pair.substr(0, eq);
        std::string accepted = Apply(key, pair.substr(eq + 1), s);
        if (accepted == "?") {
            error = "--ads: unknown setting \"" + std::string(key) +
                    "\" (known: fill, loadSec, video, net1, net2, showSec, videoSec, leave, rewardType, rewardAmount)";
            return false;
        }
        if (!accepted.empty()) {
            error = "--ads: \"" + std::string(pair) + "\": " + std::string(key) + " takes " + accepted;
            return false;
        }
    }
    out = s;
    return true;
}

// Writes every setting in the key=value form that ParseAdsSimulation reads. A rewardType that came
// from there holds no comma, so it stays one pair.
std::string FormatAdsSimulation(const AdsSimulation& s) {
    const char* video = s.video == VideoOutcome::finish ? "finish" : s.video == VideoOutcome::skip ? "skip" : "fail";
    return "fill=" + Number(s.fill) + ",loadSec=" + Number(s.loadSec) + ",video=" + video +
           ",net1=" + (s.net1 ? "on" : "off") + ",net2=" + (s.net2 ? "on" : "off") + ",showSec=" + Number(s.showSec) +
           ",videoSec=" + Number(s.videoSec) + ",leave=" + (s.leave ? "on" : "off") + ",rewardType=" + s.rewardType +
           ",rewardAmount=" + Number(s.rewardAmount);
}

}  // namespace tidy::ads
