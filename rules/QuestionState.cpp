/*
 * Defines the shared question state: no question, the clock stopped, timeouts off.
 */
#include "rules/QuestionState.h"

Ref<Question> CurrentQuestion;
int32_t QuestionTimePassed = 0;
bool QuestionTimeRunning = false;
int32_t QuestionTimeLimit = 0;
int32_t QuestionTimeLeft = 0;
bool QuestionTimeOutEnabled = false;
