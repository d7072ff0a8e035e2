#include "rules/QuestionState.h"

Ref<Question> CurrentQuestion;
int32_t QuestionTimePassed = 0;
