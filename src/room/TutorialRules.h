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
bool LessonsRun(const Engine& engine);
// The lesson waits for the player (the stroke, the tap, the drag, the hint
// button), rather than showing the way.
bool PlayersTurn(const Engine& engine);

// The item of the tap lesson, and of the drag lesson (its only child); null
// when the tutorial or its lesson object is missing.
const GameObject* TapLessonItem(const Engine& engine);
const GameObject* DragLessonItem(const Engine& engine);

// Outside the lessons everything is allowed. In them: a tap only on the tap
// lesson's item in its turn, a drag only of the drag lesson's item in its
// turn, the first tool only in the tool lesson's turn, the hint button only
// in the hint lesson's turn.
bool AllowsTap(const Engine& engine, const GameObject& item);
bool AllowsDrag(const Engine& engine, const GameObject& item);
bool AllowsTool(const Engine& engine, int slot);
bool AllowsHint(const Engine& engine);

// The player's steps. Each moves the lesson on only in its own turn.
void RecordToolStroke(Engine& engine);  // the stroke hit dirt
void RecordLessonTap(Engine& engine);   // the lesson's item was tapped
void RecordItemPlaced(Engine& engine);  // an item was dropped on its place
void RecordHintPressed(Engine& engine);

// The tutorial's hint is on screen; it stays longer, and its end finishes
// the tutorial.
bool TutorialHintShowing(const Engine& engine);
// The tutorial is done for good: stored, and it will not run again.
void FinishTutorial(Engine& engine, Settings& store);

}  // namespace tidy
