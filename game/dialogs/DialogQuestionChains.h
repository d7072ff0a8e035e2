#pragma once
// The steps the question box's feedback, reveal and close are made of: each appends
// one modifier to the node's queue. Waits always hold back what follows them; the
// other steps only when `blocking` says so.

#include <cstdint>

#include "core/scene/Easing.h"

class GameNode;
class Sprite;

namespace question_steps {

// Until `other` has no modifiers left (at once when it has none).
void WaitFor(GameNode* node, GameNode* other);
void WaitMs(GameNode* node, int32_t ms);
void Show(GameNode* node);
void Hide(GameNode* node);
void Fade(GameNode* node, int32_t from, int32_t to, int32_t ms, bool blocking = false);
// A sound of the section "sounds", not waited for; `finishNode` ends the node once it
// has started.
void PlaySoundStep(GameNode* node, const char* sound, bool finishNode = false);
// The scale, the rotation kept at 0.
void Scale(GameNode* node, float from, float to, int32_t ms, bool blocking = false);
// The sprite's crop size.
void Grow(Sprite* sprite, int32_t w1, int32_t h1, int32_t w2, int32_t h2, int32_t ms,
          bool blocking);
void MoveStep(GameNode* node, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t ms,
              EaseFunction easing);
// size x factor, to the nearest pixel.
int32_t Scaled(int32_t size, float factor);

}  // namespace question_steps
