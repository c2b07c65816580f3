#include "room/Tutorial.h"

#include "room/CleaningTool.h"
#include "room/Item.h"
#include "state/GameData.h"
#include "tidy/animator.h"
#include "tidy/button.h"
#include "tidy/log.h"

namespace tidy {

bool Tutorial::bTutorial = false;
Handle<Tutorial> Tutorial::Instance;
std::int32_t Tutorial::TutorialPhase = 0;

const TypeInfo& Tutorial::StaticType() {
    static const TypeInfo info = MakeType<Tutorial>(
        "Tutorial", Field("animPointer", &Tutorial::animPointer), Field("btnHints", &Tutorial::btnHints),
        Field("F1Start", &Tutorial::F1Start), Field("F1End", &Tutorial::F1End), Field("F2Start", &Tutorial::F2Start),
        Field("F3Start", &Tutorial::F3Start), Field("F3End", &Tutorial::F3End), Field("F4Start", &Tutorial::F4Start),
        Field("ct1", &Tutorial::ct1), Field("itBear", &Tutorial::itBear), Op("DestroyTut", &Tutorial::DestroyTut),
        Seq("TutorialProgress", &Tutorial::TutorialProgress), Static("bTutorial", &bTutorial),
        Static("Instance", &Instance), Static("TutorialPhase", &TutorialPhase));
    return info;
}

void Tutorial::Start() {
    Instance = Handle<Tutorial>(this);
    // Without its lesson objects the tutorial could only hold the room
    // still: every tap and drag waits for a lesson that never comes. Play
    // without it (it stays due, so it runs once the scene provides them).
    if (!animPointer || !F1Start || !F2Start || !F3Start || !F4Start) {
        LogWarning("Tutorial: the scene has no lesson objects; the room is played without the tutorial");
        bTutorial = false;
        TutorialPhase = 0;
        DestroyTut();
        return;
    }
    if (Animator* pointer = animPointer.Get()) pointer->gameObject().SetActive(true);
    if (GameData::TutorialShown == 0 || GameData::TestTutorial) {
        if (GameData::TestTutorial) GameData::TutorialShown = 0;
        TutorialPhase = 1;
        StartCoroutine("TutorialProgress");
    }
    if (Button* b = btnHints.Get()) b->interactable = false;
}

void Tutorial::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

void Tutorial::DestroyTut() {
    if (Animator* pointer = animPointer.Get())
        if (GameObject* root = pointer->gameObject().parent()) engine().Destroy(root);
    StopAllCoroutines();
    SetEnabled(false);
}

Task Tutorial::TutorialProgress() {
    // The lessons arrive with the tutorial itself; until then the tutorial
    // only holds the room's phase.
    co_return;
}

}  // namespace tidy
