#include "rules/QuestionState.h"

Ref<Question> CurrentQuestion;
int32_t QuestionTimePassed = 0;
int32_t ChosenCategory = -1;
