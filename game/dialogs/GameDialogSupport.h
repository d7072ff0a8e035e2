#pragma once
// What several game dialogs share: pausing and resuming the game through the
// controller's pause depth, playing a sound of a resource section, setting the text of
// a label of either kind, and the widget call-back that fades a game dialog out and
// closes it.

#include <cstdint>
#include <string>

#include "core/object/Object.h"
#include "core/text/Text.h"

class ButtonBase;
class GameNode;
class Modifier;

// Appends the modifier to the node's queue, holding back those queued after it.
void AppendBlocking(GameNode* node, Modifier* modifier);

// Raise and lower the pause depth of the game, when there is one.
void PauseRunningGame();
void ResumeRunningGame();

// Once, full and centred; a missing sound, or no sound at all, plays nothing.
void PlayDialogSound(const char* section, const char* name);

// The text of a plain or a styled label; any other node is left alone. (A label that
// wraps its text takes the height of its lines.)
void SetLabelText(GameNode* label, const WString& text);

// A check box's state; a widget that is no check box reads as `otherwise`.
void SetSwitchChecked(ButtonBase* widget, bool checked);
bool IsSwitchChecked(ButtonBase* widget, bool otherwise);

// Enabled, shown and listening, or none of these.
void SetButtonLive(ButtonBase* button, bool live);

// The shared widget call-back of the game dialogs: the context, a DialogOrbquiz,
// fades out and is then closed in the current scene.
void HideDialogHandler(void* context, Object* widget);

// Switches to the title screen through the default transition.
void GoToTitle();
// The advertisement of the full edition over the game screen, with exclusive input,
// when the host shows adverts and has a download; the title screen otherwise.
void ShowAdvertOrGoToTitle();
