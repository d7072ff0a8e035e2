#pragma once
// The time score of a right answer: the share of the time limit left, in whole percent
// rounded up, looks up a points table that the global vectors "SCORE_SECTION_SIZE"
// (ascending upper bounds in percent) and "SCORE_SECTION_VALUE" (the points of each
// section) describe; the points are multiplied by `factor`, the length of the chain of
// right answers including this one.

#include <cstdint>

// 0 when no time is left, when `whole` is not positive or `part` is negative; a part
// above the whole scores as the whole. The table is built on the first call.
int32_t GetSectionScore(int32_t whole, int32_t part, int32_t factor);

// Forgets the table, so that the next call builds it from the globals again.
void ResetSectionScoreTable();
