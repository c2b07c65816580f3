#include "extras/DailyRewards.h"

#include <charconv>
#include <optional>

#include "extras/QuitTimeStamp.h"
#include "tidy/animator.h"
#include "tidy/log.h"
#include "tidy/settings.h"
#include "state/GameState.h"
#include "state/SceneWiring.h"
#include "state/StoreKeys.h"

namespace tidy {


namespace {


// Decimal text to an integer; 0 for anything else.
int ParseInt(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && p == s.data() + s.size()) ? v : 0;
}

}  // namespace

TypeInfo DailyRewards::Table() {
    return MakeType<DailyRewards>(
        "DailyRewards", Field("rewardCompleted", &DailyRewards::rewardCompleted), Field("panel", &DailyRewards::panel),
        Field("moneyText", &DailyRewards::moneyText), Field("days", &DailyRewards::days),
        Field("dayCoins", &DailyRewards::dayCoins), Field("collectedMarks", &DailyRewards::collectedMarks),
        Field("collectButton", &DailyRewards::collectButton), Field("sixthButton", &DailyRewards::sixthButton),
        Op("TakeReward", &DailyRewards::TakeReward), Op("TakeSixthReward", &DailyRewards::TakeSixthReward),
        Op("Collect", &DailyRewards::Collect), Op("HideAfterSixthDay", &DailyRewards::HideAfterSixthDay),
        Op("SetActiveDay", &DailyRewards::SetActiveDay), Op("ShowDailyReward", &DailyRewards::ShowDailyReward),
        Seq("CountCoinsUp", &DailyRewards::CountCoinsUp), Static("LevelReward", &FrontEnd::levelReward));
}

DailyRewards::Outcome DailyRewards::Decide(int eDay, int eMonth, int eYear, int qDay, int qMonth, int qYear) {
    if (eYear > qYear) return (qDay == 31 && eDay == 1) ? Outcome::nextDay : Outcome::restart;
    if (eMonth == qMonth) {
        const int gap = eDay - qDay;
        if (gap >= 2) return Outcome::restart;
        if (gap <= 0) return Outcome::nothing;
        return Outcome::nextDay;
    }
    if (eDay != 1) return Outcome::restart;
    switch (qMonth) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12:
            return qDay == 31 ? Outcome::nextDay : Outcome::restart;
        case 4: case 6: case 9: case 11:
            return qDay == 30 ? Outcome::nextDay : Outcome::restart;
        default:
            return qDay >= 28 ? Outcome::nextDay : Outcome::restart;
    }
}

void DailyRewards::Start() {
    Settings& store = engine().settings();
    FrontEnd& frontEnd = StateOf<FrontEnd>(engine());
    ReportUnwired(*this, panel, moneyText, days, dayCoins, collectedMarks, collectButton, sixthButton);
    // The counted figure starts at 0.
    if (Text* t = moneyText.Get()) t->text = std::to_string(0);
    frontEnd.SetRewardDay(store.HasKey(store_keys::kLevelReward) ? store.GetInt(store_keys::kLevelReward, 0) : 0);
    // First run: nothing to show yet; the first pause or exit stamps the date.
    if (!store.HasKey(store_keys::kQuitTime)) {
        if (GameObject* p = panel.Get()) p->SetActive(false);
        frontEnd.SetRewardDay(0);
        store.SetInt(store_keys::kLevelReward, 0);
        store.Save();
        return;
    }
    const std::string stamp = store.GetString(store_keys::kQuitTime);
    Outcome outcome = Outcome::restart;
    if (std::optional<DateTime> quit = Device::ParseDateTime(stamp)) {
        const DateTime now = engine().device().Now();
        outcome = Decide(now.day, now.month, now.year, quit->day, quit->month, quit->year);
    } else {
        // The stamp cannot be read (another regional format, a damaged
        // store): the player has been here before, but how long ago is
        // unknown, so the calendar starts again at day 1 rather than
        // skipping a reward or crediting a streak.
        LogWarning("DailyRewards: \"VremeQuit\" is not a date (\"" + stamp + "\"); starting at day 1");
    }
    if (outcome == Outcome::nothing) {
        if (GameObject* p = panel.Get()) p->SetActive(false);
        return;
    }
    const std::int32_t stored = frontEnd.levelReward();
    const std::int32_t day = outcome == Outcome::nextDay && stored < kLastDay ? stored + 1 : 1;
    // Anything outside 1..6 in the store would have no slot and no amount.
    frontEnd.SetRewardDay(day < 1 || day > kLastDay ? 1 : day);
    Arrive();
}

void DailyRewards::Arrive() {
    const std::int32_t day = StateOf<FrontEnd>(engine()).levelReward();
    if (GameObject* p = panel.Get()) p->SetActive(true);
    PlayPanel("DailyRewardArrival");
    SetActiveDay(day);
    if (Animator* a = DayPart(days, day)) a->Play("DailyRewardDay");
    engine().settings().SetInt(store_keys::kLevelReward, day);
    engine().settings().Save();
    ShowDailyReward(day);
}

void DailyRewards::PlayPanel(const std::string& state) {
    GameObject* p = panel.Get();
    Animator* a = p ? p->GetComponent<Animator>() : nullptr;
    if (a) a->Play(state);
    else LogWarning("DailyRewards: no animator on \"DailyReward\" for " + state);
}

void DailyRewards::SetActiveDay(int dayNumber) {
    if (Image* img = DayPart(dayCoins, dayNumber)) img->color = {1, 1, 1, 1};
    // The days already collected carry a check mark: dimmed like the days
    // still to come, they would read as the same.
    for (int d = 1; d <= kLastDay; ++d)
        if (GameObject* mark = DayPart(collectedMarks, d)) mark->SetActive(d < dayNumber);
}

void DailyRewards::ShowDailyReward(int currentDayReward) {
    const bool sixth = currentDayReward >= kLastDay;
    if (GameObject* b = collectButton.Get()) b->SetActive(!sixth);
    if (GameObject* b = sixthButton.Get()) b->SetActive(sixth);
}

void DailyRewards::Collect() {
    if (StateOf<FrontEnd>(engine()).levelReward() < kLastDay) TakeReward();
    else rewardCompleted = true;
}

void DailyRewards::TakeReward() {
    if (rewardCompleted) return;
    const std::int32_t day = StateOf<FrontEnd>(engine()).levelReward();
    if (day >= 0 && day < kLastDay) StartCoroutine(CountCoinsUp(DailyRewardAmount[day]));
    rewardCompleted = true;
}

void DailyRewards::TakeSixthReward() {
    rewardCompleted = true;
    // Stamp the day as the counter does for days 1 to 5: without it a
    // return to this screen later the same day would read the older stamp
    // and hand out day 1 on top of day 6.
    StoreQuitTime();
}

void DailyRewards::HideAfterSixthDay() { PlayPanel("DailyRewardDeparting"); }

Task DailyRewards::CountCoinsUp(int amount) {
    Text* text = moneyText.Get();
    int current = text ? ParseInt(text->text) : 0;
    const int sum = current + amount;
    int step = amount / 10;
    // Amounts under ten (or not multiples of ten) would never land on the
    // sum in steps of a tenth: step by one and stop at the sum.
    if (step == 0 && amount != 0) step = amount > 0 ? 1 : -1;
    while (current != sum) {
        current += step;
        if ((step > 0 && current > sum) || (step < 0 && current < sum)) current = sum;
        if (Text* t = moneyText.Get()) t->text = std::to_string(current);
        co_await WaitSeconds(kStepSec, Clock::real);
    }
    StoreQuitTime();
    co_await WaitSeconds(kDepartDelaySec, Clock::real);
    PlayPanel("DailyRewardDeparting");
}

void DailyRewards::StoreQuitTime() { QuitTimeStamp::Stamp(engine()); }

}  // namespace tidy
