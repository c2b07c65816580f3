#pragma once
// The daily reward calendar: a panel "DailyReward" that slides in when the
// game is opened on a new day, highlights the day reached (1 to 6), counts a
// coin figure up by the day's amount when the player collects, and slides
// out again. Consecutive days advance the calendar, day 6 is followed by
// day 1, and a missed day starts it again at day 1. The figure is only shown.
//
// Sits on an object beside the panel (a sibling under the same canvas), so
// the panel itself can stay switched off while it is not shown and never
// takes a touch meant for the screen behind it. The panel and its parts are
// wired by the scene (the fields below). Its state lives in the
// settings store: "LevelReward" (day reached) and "VremeQuit" (when the game
// was last paused or left, or a reward was last counted; the pause and quit
// stamps are extras/QuitTimeStamp.h's, on every screen).

#include <array>
#include <string>

#include "tidy/device.h"
#include "tidy/engine.h"
#include "tidy/ui.h"

namespace tidy {

class Animator;

class DailyRewards : public Behaviour<DailyRewards> {
public:
    static TypeInfo Table();

    // Amount per calendar day, by day number (index 0 belongs to no day).
    // Every amount is a multiple of 10, so the counter's ten steps land on it.
    static constexpr int DailyRewardAmount[7] = {0, 100, 200, 300, 400, 500, 1000};

    static constexpr int kLastDay = 6;

    bool rewardCompleted = false;  // this arrival's reward has been taken
    // ---- set in the scene; day n's parts are at index n - 1
    Handle<GameObject> panel;                               // the calendar "DailyReward", with its animator
    Handle<Text> moneyText;                                 // the counted coin figure
    std::array<Handle<Animator>, kLastDay> days;            // each day's card, bouncing on the day reached
    std::array<Handle<Image>, kLastDay> dayCoins;           // dimmed until its day is reached
    std::array<Handle<GameObject>, kLastDay> collectedMarks;  // on the days before the one reached
    Handle<GameObject> collectButton;                       // days 1 to 5
    Handle<GameObject> sixthButton;                         // day 6

    // What a new opening of the game does with the calendar.
    enum class Outcome { nothing, nextDay, restart };
    // The calendar's rule with E today and Q the stored moment: only day,
    // month and year count; the last day of a month followed by the first
    // of a month is the next day, across a year only 31 followed by 1.
    static Outcome Decide(int eDay, int eMonth, int eYear, int qDay, int qMonth, int qYear);

    // Seconds between two counter steps, and from the last step to departure.
    static constexpr double kStepSec = 0.07;
    static constexpr double kDepartDelaySec = 0.2;

    // Creation: decides whether the calendar arrives, and on which day.
    void Start() override;

    // The panel's buttons: collect (days 1 to 5), the sixth day's reward
    // and its departure.
    void Collect();
    void TakeReward();
    void TakeSixthReward();
    void HideAfterSixthDay();

    // Lights the image of slot "Day<n>" and marks the days before it as
    // collected.
    void SetActiveDay(int dayNumber);
    // End of every arrival: the day's button row (collect on days 1 to 5,
    // the sixth-day button on day 6).
    void ShowDailyReward(int currentDayReward);

    // Counts the figure up by amount in ten steps, stamps "VremeQuit" and
    // sends the panel away.
    Task CountCoinsUp(int amount);

    // The panel "DailyReward"; null when the scene left it unset.
    GameObject* Panel() const { return panel.Get(); }

private:
    void Arrive();
    void StoreQuitTime();
    void PlayPanel(const std::string& state);
    // Day n's part of parts (n 1..kLastDay), or null.
    template <class T>
    static T* DayPart(const std::array<Handle<T>, kLastDay>& parts, int day) {
        return day >= 1 && day <= kLastDay ? parts[static_cast<std::size_t>(day - 1)].Get() : nullptr;
    }
};

}  // namespace tidy
