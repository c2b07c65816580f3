#pragma once
// Pop-ups: every dialog opens and closes through the scene's MenuManager.

#include <string>
#include <vector>

#include "tidy/engine.h"

namespace tidy {

class Animator;
class CanvasGroup;

// On the root object of each pop-up panel.
class Menu : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    Handle<Animator> _animtor;
    Handle<CanvasGroup> BlockAll;
};

// One per scene, on the object "Canvas".
class MenuManager : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    Handle<Menu> currentPopUpMenu;
    std::vector<Handle<GameObject>> disabledObjects;
    Handle<GameObject> ratePopUp;

    static std::string activeMenu;  // name of the open pop-up, "" when none
    static bool bStartInterstitalShown;

    void Start() override;
};

}  // namespace tidy
