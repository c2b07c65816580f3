#pragma once
// The rate prompt inside the home screen's pop-up "PopUpRate". For now it
// carries its state only: the launch counter and the rated-or-declined flag
// that the home screen's start-up check reads.

#include <cstdint>
#include <string>

#include "tidy/engine.h"

namespace tidy {

class Rate : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    std::string rateURL;         // copied from rateUrlAndroid
    std::string rateUrlAndroid;  // the store page, set in the scene
    bool rateClicked = false;    // a star was pressed on this prompt

    static std::int32_t appStartedNumber;  // launches since the prompt was last offered
    static std::int32_t alreadyRated;      // 1 once rated or declined
};

}  // namespace tidy
