#pragma once
// Headless host scripts of the whole game, shared by the host's tests and the benchmarks
// that play it. The places clicked are where the game's definitions
// put the buttons; the loading runs in real time while game time stands still, before
// the first wait.

// From the title screen, with a new player, to the first turn of a time-attack game on
// the game screen: the welcome hint, the set-up and the first turn's hint answered.
inline constexpr char kToFirstTurn[] =
    "settle 4000\n"
    "wait 8000\n"
    "click 320 365\n"
    "wait 3000\n"
    "click 250 260\n"
    "wait 3000\n"
    "click 186 235\n"
    "wait 6000\n"
    "click 367 151\n"
    "wait 2000\n";

// The menu's hints switched off (the profile's hints), so that the later games run the
// same. The menu's own hint comes first, beside the menu.
inline constexpr char kHintsOff[] =
    "click 553 437\n"
    "wait 3000\n"
    "click 500 146\n"
    "wait 2000\n"
    "click 250 290\n"
    "wait 2000\n"
    "click 250 90\n"
    "wait 3000\n";

// From the title to the first turn once the hints are off.
inline constexpr char kLaterGameStart[] =
    "click 320 365\n"
    "wait 3000\n"
    "click 186 235\n"
    "wait 6000\n";

// From the game screen, through the menu's new game and its yes, back to the title.
inline constexpr char kBackToTitle[] =
    "click 553 437\n"
    "wait 3000\n"
    "click 250 140\n"
    "wait 3000\n"
    "click 181 231\n"
    "wait 3500\n"
    "click 250 366\n"
    "wait 3000\n";
