#pragma once
// What scenes and transitions ask of the full-screen handler: keep its buttons above
// what a scene shows, and let them take input or not. The handler registers itself here
// when it is made; scenes reach it only through this interface, so that nothing in the
// platform layer names the toolkit's scenes.

class GameNode;

class FullScreenButtons {
 public:
  // Puts the buttons above the dialogs `scene` shows.
  virtual void UpdateButtons(GameNode* scene) = 0;
  // Switches the buttons' input group on or off.
  virtual void SetButtonsTakeInput(bool take) = 0;

 protected:
  ~FullScreenButtons() = default;
};

// Not counted; null unregisters.
void RegisterFullScreenButtons(FullScreenButtons* buttons);
// The registered handler, or null when there is none.
FullScreenButtons* TheFullScreenButtons();
