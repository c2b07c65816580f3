#include "ads/AdsTypes.h"

#include "ads/AdsManager.h"
#include "tidy/engine.h"

namespace tidy {

void RegisterAdsTypes(Engine& engine) {
    engine.RegisterTypes<AdsManager>();
}

}  // namespace tidy
