#pragma once
// What the game screen's question dialogs keep about the question being asked, for the
// player's answer handling to read. Game thread only.

#include <cstdint>

#include "core/object/Ref.h"
#include "rules/Question.h"

// The question being asked; null when none is. Held counted, so that a deck dealt
// again while a dialog is open cannot take it away.
extern Ref<Question> CurrentQuestion;
// Milliseconds that passed in the question dialog before the answer.
extern int32_t QuestionTimePassed;
// The category chosen for a question on the hub, 0-5; -1 while none is chosen.
extern int32_t ChosenCategory;
