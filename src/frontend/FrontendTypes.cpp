#include "frontend/FrontendTypes.h"

#include "extras/DailyRewards.h"
#include "frontend/PressHighlightButton.h"
#include "frontend/DynamicContentSize.h"
#include "frontend/HomeScene.h"
#include "frontend/MapScene.h"
#include "frontend/PageDots.h"
#include "frontend/PlayOptionSettings.h"
#include "frontend/Rate.h"
#include "frontend/ScrollRectSnapController.h"
#include "frontend/SettingsMenu.h"
#include "frontend/SplashScene.h"
#include "sound/SoundSettings.h"
#include "tidy/engine.h"

namespace tidy {

void RegisterFrontendTypes(Engine& engine) {
    for (const TypeInfo* t : {&SplashScene::StaticType(), &HomeScene::StaticType(), &MapScene::StaticType(),
                              &Rate::StaticType(), &PressHighlightButton::StaticType(), &SoundSettings::StaticType(),
                              &DailyRewards::StaticType(), &DynamicContentSize::StaticType(),
                              &ScrollRectSnapController::StaticType(), &SettingsMenu::StaticType(),
                              &PlayOptionSettings::StaticType(), &PageDots::StaticType()})
        engine.RegisterType(*t);
}

}  // namespace tidy
