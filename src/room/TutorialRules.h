#pragma once
// What the tutorial's current lesson lets the player do, and the player's
// steps that move it on. Items, tools, the hint button and the self-playing
// planner ask these instead of reading the phase themselves; the Tutorial
// behaviour plays the demonstrations in between.

#include "state/GameState.h"

namespace tidy {

class GameObject;
class Settings;

// The first-time tutorial runs, and its lessons decide what reacts.
bool LessonsRun(const GameState& state);
// The lesson waits for the player (the stroke, the tap, the drag, the hint
// button), rather than showing the way.
bool PlayersTurn(const GameState& state);

// The item of the tap lesson, and of the drag lesson (its only child); null
// when the tutorial or its lesson object is missing.
const GameObject* TapLessonItem(const GameState& state);
const GameObject* DragLessonItem(const GameState& state);

// Outside the lessons everything is allowed. In them: a tap only on the tap
// lesson's item in its turn, a drag only of the drag lesson's item in its
// turn, the first tool only in the tool lesson's turn, the hint button only
// in the hint lesson's turn.
bool AllowsTap(const GameState& state, const GameObject& item);
bool AllowsDrag(const GameState& state, const GameObject& item);
bool AllowsTool(const GameState& state, int slot);
bool AllowsHint(const GameState& state);

// The player's steps. Each moves the lesson on only in its own turn.
void RecordToolStroke(GameState& state);  // the stroke hit dirt
void RecordLessonTap(GameState& state);   // the lesson's item was tapped
void RecordItemPlaced(GameState& state);  // an item was dropped on its place
void RecordHintPressed(GameState& state);

// The tutorial's hint is on screen; it stays longer, and its end finishes
// the tutorial.
bool TutorialHintShowing(const GameState& state);
// The tutorial is done for good: stored, and it will not run again.
void FinishTutorial(GameState& state, Settings& store);

}  // namespace tidy
