#pragma once
// One screen of the game and the base of the transitions: a dialog that owns the tree
// of everything on the screen, the tasks that update, draw and clean it each frame, an
// animation tree, the dispatcher of the window's input while it is active, and the
// dialogs made for it by name together with the list of those shown.

#include <map>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "core/scene/AnimationTree.h"
#include "core/scene/GameNode.h"
#include "ui/Dialog.h"

class CleanupTask;
class InputDispatcher;
class RenderTask;
class UpdateTask;

class Scene : public Dialog {
  ORBQUIZ_CLASS_RECORD()
 public:
  enum State : int32_t { kNeverShown = 0, kCurrent = 1, kInactive = 2 };

  // Null builds a scene without a definition.
  explicit Scene(PropertyNode* node);
  ~Scene() override;

  // Copies the background, unblended, to the canvas's origin.
  void Draw(Canvas* canvas) override;
  // The first show loads; every show takes the window's input from now on and drops
  // what arrived before.
  void OnShow() override;
  void OnHide() override;
  // Builds the "scenecomponents" and takes the "scenebackground".
  virtual void Load();
  // The window's close request. A borrowed (host's) window is never destroyed: the
  // game is asked to end instead.
  virtual void OnClose();

  // The dialog kept under `key` (empty: `name`), hidden first when shown; otherwise one
  // made from the definition `name` and kept under `key`. Null when none can be made.
  static Dialog* GetDialog(Scene* scene, const std::string& name, bool exclusive,
                           const std::string& key = std::string());
  // Puts the dialog above everything and gives it input before all others; a dialog
  // already shown is only moved to the front.
  static void ShowDialog(Scene* scene, Dialog* dialog);
  static void HideDialog(Scene* scene, Dialog* dialog);
  static bool IsDialogVisible(Scene* scene, const std::string& key);
  static void RemoveDialog(Scene* scene, const std::string& key);
  // Hides every dialog of the table, in key order, and drops them all.
  static void RemoveAllDialogs(Scene* scene);
  // The dialog kept under `key`, or null.
  static Dialog* FindDialog(Scene* scene, const std::string& key);

  int32_t GetState() const { return state_; }
  void SetState(int32_t state) { state_ = state; }
  SceneRoot* GetRoot() const { return root_.get(); }
  AnimationTree* GetAnimationTree() const { return animationTree_.get(); }
  InputDispatcher* GetInputDispatcher() const { return dispatcher_.get(); }
  UpdateTask* GetUpdateTask() const { return updateTask_.get(); }
  RenderTask* GetRenderTask() const { return renderTask_.get(); }
  CleanupTask* GetCleanupTask() const { return cleanupTask_.get(); }
  // The shown dialogs, the most recently shown first.
  const std::vector<Ref<Dialog>>& ShownDialogs() const { return shown_; }

 private:
  bool IsShown(const Dialog* dialog) const;
  void EraseShown(const Dialog* dialog);

  Ref<UpdateTask> updateTask_;
  Ref<RenderTask> renderTask_;
  Ref<CleanupTask> cleanupTask_;
  Ref<SceneRoot> root_;
  Ref<AnimationTree> animationTree_;
  Ref<InputDispatcher> dispatcher_;
  int32_t state_ = kNeverShown;
  // Ordered by key, so that walks over the table are repeatable.
  std::map<std::string, Ref<Dialog>> dialogs_;
  std::vector<Ref<Dialog>> shown_;
  Ref<PropertyVector> sceneComponents_;
};
