#include "frontend/Rate.h"

namespace tidy {

std::int32_t Rate::appStartedNumber = 0;
std::int32_t Rate::alreadyRated = 0;

const TypeInfo& Rate::StaticType() {
    static const TypeInfo info = MakeType<Rate>(
        "Rate", Field("rateURL", &Rate::rateURL), Field("rateUrlAndroid", &Rate::rateUrlAndroid),
        Field("rateClicked", &Rate::rateClicked), Static("appStartedNumber", &appStartedNumber),
        Static("alreadyRated", &alreadyRated));
    return info;
}

}  // namespace tidy
