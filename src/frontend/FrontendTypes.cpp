/*
 * Registers the front end's component types with the engine in one call, the screens' scene
 * components together with the menus and smaller widgets.
 */
#include "frontend/FrontendTypes.h"

#include "frontend/DynamicContentSize.h"
#include "frontend/EscapeButtonManager.h"
#include "frontend/HomeScene.h"
#include "frontend/IntroLoading.h"
#include "frontend/MapScene.h"
#include "frontend/MenuManager.h"
#include "frontend/PageDots.h"
#include "frontend/PlayOptionSettings.h"
#include "frontend/PressHighlightButton.h"
#include "frontend/Rate.h"
#include "frontend/RoomCard.h"
#include "frontend/ScrollRectSnapController.h"
#include "frontend/SettingsMenu.h"
#include "frontend/SplashScene.h"
#include "tidy/engine.h"

namespace tidy {

void RegisterFrontendTypes(Engine& engine) {
    // Menu has no header of its own name above; its declaration comes in through one of the
    // others, so check before dropping an include.
    engine.RegisterTypes<IntroLoading, SplashScene, HomeScene, MapScene, Menu, MenuManager, EscapeButtonManager, Rate,
                         PressHighlightButton, DynamicContentSize, ScrollRectSnapController, SettingsMenu,
                         PlayOptionSettings, PageDots, RoomCard>();
}

}  // namespace tidy
