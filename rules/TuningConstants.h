#pragma once
// Look and timing values of the game's screens, copied once from the global variables at
// start-up so that screens, dialogs and board views read them directly. Names with TIME,
// DELAY, DURATION or INTERVAL hold milliseconds; names with X, Y, OFFSET, WIDTH, HEIGHT
// or BOUNDS hold pixels.
//
// Written on the host's thread before the game thread starts, read-only afterwards.

#include <cstdint>

// X(type, NAME) for every constant, in the order they are read. The four anchors are
// fractional picture positions, so they are floats.
#define ORBQUIZ_TUNING_CONSTANTS(X)                 \
  X(int32_t, DIALOG_BACKGROUND_ALPHA)               \
  X(int32_t, DIALOG_FADE_TIME)                      \
  X(int32_t, FLAGPOSITIONER_BOUNDS_MINX)            \
  X(int32_t, FLAGPOSITIONER_BOUNDS_MINY)            \
  X(int32_t, FLAGPOSITIONER_BOUNDS_MAXX)            \
  X(int32_t, FLAGPOSITIONER_BOUNDS_MAXY)            \
  X(int32_t, FLAGPOSITIONER_BOUNDS_LOGO_MINX)       \
  X(int32_t, FLAGPOSITIONER_BOUNDS_LOGO_MINY)       \
  X(int32_t, FLAGPOSITIONER_BOUNDS_LOGO_MAXX)       \
  X(int32_t, FLAGPOSITIONER_BOUNDS_LOGO_MAXY)       \
  X(int32_t, UIFLAG_TOP_OFFSET)                     \
  X(int32_t, UIFLAG_BOTTOM_OFFSET)                  \
  X(int32_t, UIFLAG_FADE_TIME)                      \
  X(int32_t, UIFLAG_CONNECTOR_STRETCH_TIME)         \
  X(int32_t, UIFLAG_FLAG_STRETCH_TIME_IN)           \
  X(int32_t, UIFLAG_FLAG_STRETCH_TIME_OUT)          \
  X(int32_t, DIALOGHINT_BOTTOM_OFFSET)              \
  X(int32_t, DIALOGQUESTION_TIMEATTACK_TIME_NORMAL) \
  X(int32_t, DIALOGQUESTION_TIMEATTACK_TIME_HARD)   \
  X(int32_t, DIALOGQUESTION_BONUS_TIME_NORMAL)      \
  X(int32_t, DIALOGQUESTION_BONUS_TIME_HARD)        \
  X(int32_t, DIALOGSAVEGAME_WIDTH_1PLAYER)          \
  X(int32_t, DIALOGSAVEGAME_WIDTH_2PLAYER)          \
  X(int32_t, DIALOGSAVEGAME_WIDTH_3PLAYER)          \
  X(int32_t, DIALOGSAVEGAME_WIDTH_4PLAYER)          \
  X(int32_t, DIALOGSTATISTICS_CHAIN_MAXVISIBLE)     \
  X(int32_t, DIALOGSTATISTICS_CHAIN_OFFSETX)        \
  X(int32_t, PATH_FADETIME)                         \
  X(int32_t, TOKEN_SPEED)                           \
  X(int32_t, TOKEN_HEIGHT)                          \
  X(float, BOARD_ANCHOR_X)                          \
  X(float, BOARD_ANCHOR_Y)                          \
  X(float, WEDGE_ANCHOR_X)                          \
  X(float, WEDGE_ANCHOR_Y)                          \
  X(int32_t, WEDGE_X)                               \
  X(int32_t, WEDGE_Y)                               \
  X(int32_t, HUB_BEAM_DELAY)                        \
  X(int32_t, QUESTION_FADETIME)                     \
  X(int32_t, QUESTION_OFFSET)                       \
  X(int32_t, ANSWER_OFFSET)                         \
  X(int32_t, ANSWER_FADEDELAY)                      \
  X(int32_t, ANSWER_FADETIME)                       \
  X(int32_t, QUESTION_HEIGHT)                       \
  X(int32_t, ANSWER_HEIGHT)                         \
  X(int32_t, QUESTION_FLOATER_FADETIME)             \
  X(int32_t, QUESTION_FLOATER_DURATION)             \
  X(int32_t, QUESTION_FLOATER_FADEDELAY)            \
  X(int32_t, QUESTION_FLOATER_LOCATION)             \
  X(int32_t, SPARKLE_MIN_TIME)                      \
  X(int32_t, SPARKLE_DIV)                           \
  X(int32_t, SPARKLE_NUM)                           \
  X(int32_t, HIGHLIGHT_MOVEMENT_TIME)               \
  X(int32_t, HIGHLIGHT_NUM_TRAILING_HIGHLIGHTS)     \
  X(int32_t, HIGHLIGHT_INTERVAL_BETWEEN_TRAILS)     \
  X(int32_t, HIGHLIGHT_SOUND_STARTDELAY)            \
  X(int32_t, CHILDHIGHLIGHT_SOUND_WAITDELAY)        \
  X(bool, FADE_BACKGROUND_USED)                     \
  X(int32_t, FADE_BACKGROUND_MINSPEED)              \
  X(int32_t, WOF_INITIAL_FADE_TIME)                 \
  X(int32_t, WOF_INITIAL_HIGHLIGHT_TIME)            \
  X(int32_t, WOF_INITIAL_DELAY_BETWEEN_WEDGES)      \
  X(int32_t, WOF_ADDED_FADE_TIME)                   \
  X(int32_t, WOF_ADDED_DELAY_HIGHLIGHTS)            \
  X(int32_t, WOF_ADDED_DELAY_BETWEEN_WEDGES)        \
  X(int32_t, WOF_NUM_CIRCLES_TOTAL)                 \
  X(int32_t, WOF_NUM_CIRCLES_BEFORE_SLOWINGDOWN)    \
  X(int32_t, SPEAKER_X)                             \
  X(int32_t, SPEAKER_Y)                             \
  X(int32_t, LEVELEND_SOUND_SCORE_INTERVAL)

struct TuningConstants {
#define ORBQUIZ_TUNING_FIELD(type, name) static inline type name{};
  ORBQUIZ_TUNING_CONSTANTS(ORBQUIZ_TUNING_FIELD)
#undef ORBQUIZ_TUNING_FIELD
};

// Copies every constant from the global variable of its name: integers from the integer
// table, FADE_BACKGROUND_USED from the boolean table, the anchors from the float table
// or, when that gives 0, from the integer table. A missing name gives 0 (false).
void LoadTuningConstants();
