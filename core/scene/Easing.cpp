#include "core/scene/Easing.h"

float EaseLinear(float t) { return t; }

float EaseSmoothstep(float t) { return (3.0f - t - t) * t * t; }
