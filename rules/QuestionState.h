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
// The clock runs and the answers are live.
extern bool QuestionTimeRunning;
// The time allowed for the question in ms; 0 when it has no limit.
extern int32_t QuestionTimeLimit;
// The time left in ms; the question times out at 0 or below.
extern int32_t QuestionTimeLeft;
// Whether the question can time out at all.
extern bool QuestionTimeOutEnabled;
