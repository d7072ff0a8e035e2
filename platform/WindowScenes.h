#pragma once
// The scenes as the window sees them. The scene manager lives in the toolkit, above this
// layer, so it registers itself at start-up; until then (and in tests without one) there
// is no current scene.

class WindowScenes {
 public:
  // Offers a window close to the current scene (the transition's target scene while a
  // transition is current); false when there is no current scene.
  virtual bool CloseCurrentScene() = 0;

 protected:
  ~WindowScenes() = default;
};

// Not counted: the scene manager clears the registration (null) before it goes away.
void RegisterWindowScenes(WindowScenes* scenes);
WindowScenes* RegisteredWindowScenes();
