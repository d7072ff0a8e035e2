#pragma once
// Easing curves for tweens: plain functions that map the elapsed share of a tween's
// time (0 to 1) to the share of the way covered.

using EaseFunction = float (*)(float t);

// The share itself: constant speed.
float EaseLinear(float t);
// 3t^2 - 2t^3: starts and ends at rest.
float EaseSmoothstep(float t);
