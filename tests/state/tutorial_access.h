#pragma once
// Puts a test straight into a tutorial lesson, as the lessons themselves
// would, without playing the ones before it.

#include "state/GameState.h"

namespace tidy {

struct TutorialStateForTests {
    static void MoveTo(TutorialState& tutorial, TutorialPhase phase) { tutorial.MoveTo(phase); }
    static void Attach(TutorialState& tutorial, Handle<Tutorial> instance) { tutorial.instance_ = instance; }
};

}  // namespace tidy
