#pragma once
// The board of the game screen. It shows the whole board picture, and knows for every
// space a piece of exactly that space's shape (a UIPosition), a white glow of it and its
// highlighted look, all cut once from the board map at construction. It answers which
// space lies under a point, pulses the spaces a roll reaches, and plays the build-up,
// take-down and flash animations that board.xml scripts.
//
// Children, first drawn first: the board picture, the empty board, spaces 1-73, their
// glows, their highlights, the board edges. The pictures are anchored at
// (BOARD_ANCHOR_X, BOARD_ANCHOR_Y) and stand with that point at x = 250, so map pixel
// (x, y) lies at (x + 250 - BOARD_ANCHOR_X, y) of the view.
//
// Events come from the game event bus on the game thread: a destination choice (35)
// collects the reachable spaces, an arrival (36) clears every highlight and, on the hub
// with the wedges needed, starts the category wheel.

#include <array>
#include <cstdint>
#include <vector>

#include "core/object/Callback.h"
#include "core/object/Ref.h"
#include "core/storage/PropertyFile.h"
#include "game/scenes/UIPosition.h"
#include "rules/Board.h"
#include "rules/GameListener.h"
#include "rules/PlayerListener.h"
#include "ui/ModifierCallback.h"
#include "ui/Sprite.h"

class BoardMap;
class Modifier;
class PropertyVector;

class UIBoard : public Sprite, public GameListener, public PlayerListener, public Callback {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int32_t kSpaceCount = 73;
  static constexpr const char* kBoardFile = "media/properties/board.xml";
  static constexpr const char* kSection = "scenegame";

  UIBoard();
  ~UIBoard() override;

  // Makes the board view and stores it in the board-view global, which holds one
  // reference; a board made before is released.
  static UIBoard* Create();
  static UIBoard* Instance() { return instance_; }
  static void ReleaseInstance();

  // The space under the point (absolute coordinates), or null. Hidden spaces answer
  // too: clicks on the full board picture find their space this way.
  UIPosition* SpaceAt(int32_t x, int32_t y);
  // Entry n - 1 is space n; null outside 1-73.
  UIPosition* GetSpace(int32_t space) const;
  Sprite* GetGlow(int32_t space) const;
  Sprite* GetHighlight(int32_t space) const;
  Sprite* GetBoardPicture() const { return board_.get(); }
  Sprite* GetEmptyBoard() const { return empty_.get(); }
  Sprite* GetBoardEdges() const { return edges_.get(); }
  const std::vector<int32_t>& GetHighlights() const { return highlights_; }

  void AddHighlight(int32_t space);
  void AddHighlights(const std::vector<int32_t>& spaces);
  // Pulses every listed space; cycles of 0 or less pulse on until the next arrival.
  void ShowHighlights(int32_t cycles);

  // The players' tokens take their places on their spaces.
  void OnPlayersReady(GameEvent* event) override;
  void OnChooseDestination(PlayerEvent* event) override;
  void OnArrival(PlayerEvent* event) override;

  // The scripted animations. Each returns at once; its modifier chains play over the
  // next frames, queued behind whatever the sprites run already. The completion
  // call-back (called as function(context, board view)) runs once, when both are given.
  void AnimateShow(void* context, ModifierCallback::Function function);
  void AnimateHide(void* context, ModifierCallback::Function function);
  void AnimateWonWedge();
  void AnimateShowToken();
  static void OnShowFinished(void* board, GameNode* target);
  static void OnHideFinished(void* board, GameNode* target);

  // The hub's category wheel (UIBoardWheel.cpp): the board dims down to the hub and the
  // six wedge spaces, a light runs around them in kWheelRing order, slowing, and stops on
  // a space of a category drawn at random, which pulses; then function(context, board
  // view) runs, exactly once per wheel. It runs even when the light or the pulse is cut
  // short (their modifiers dropped or their targets gone) and when the board data lacks
  // the drawn category: the chosen space is then always a ring space, one with a
  // category where the board has any.
  static constexpr std::array<int32_t, 6> kWheelRing = {24, 30, 36, 6, 12, 18};
  void SpinCategoryWheel(void* context, ModifierCallback::Function function);
  // The end of the light (data: the board view).
  static void OnCategoryWheelStopped(void* board, GameNode* target);
  // Fades the spaces back in, then shows the whole board picture again.
  void EndCategoryWheel();
  // The completion the arrival on the hub passes, with the game screen as context; the
  // game screen registers it. Without one the wheel still runs and stops.
  static void SetHubWheelDone(ModifierCallback::Function function) { hubWheelDone_ = function; }
  // The category the last wheel drew, -1 before the first.
  int32_t GetWheelCategory() const { return wheelCategory_; }
  bool IsWheelPending() const { return wheelStage_ != WheelStage::kIdle; }
  // Watches for a wheel whose light or pulse was cut short.
  void Update(int32_t elapsed) override;

  bool GetWheelRan() const { return wheelRan_; }
  void SetWheelRan(bool ran) { wheelRan_ = ran; }
  int32_t GetChosenSpace() const { return chosenSpace_; }
  void SetChosenSpace(int32_t space) { chosenSpace_ = space; }

 private:
  enum class WheelStage { kIdle, kSpinning, kPulsing };
  Sprite* MakeBoardSprite(const char* picture);
  void CutSpaces(const BoardMap& cuts, Surface* board, Surface* highlight, Surface* map);
  void ReadPositions();
  void PlaceSpaces(const BoardMap& map);
  // The spaces of each group of the named animation list; numbers outside 1-73 and
  // groups that are not vectors give no entry.
  std::vector<std::vector<int32_t>> AnimationGroups(const char* list) const;
  // Appends the build-up's or take-down's reveal of every group, each waiting for the
  // first space of the group before it; answers the node the last group waits for.
  GameNode* ChainGroups(const char* list, GameNode* first, bool appear);
  // Flashes each group's highlights `flashes` times, group g starting (firstDelay + g)
  // x 50 ms from now.
  void FlashGroups(const char* list, int32_t firstDelay, int32_t flashes);
  void ChainCompletion(GameNode* last, void* context, ModifierCallback::Function function,
                       ModifierCallback::Function finished);
  // The board data the wheel reads: the game's board, or one read from this view's file
  // while no game runs.
  const Board* WheelBoard();
  // The arrival's part: the wheel starts when the current player reached the hub with
  // the wedges needed.
  void SpinOnHubArrival(PlayerEvent* event);
  void DimForWheel(const Board* board);
  // The ring space the light stops on for the category (see SpinCategoryWheel).
  int32_t ChooseWheelSpace(const Board* board, int32_t category) const;
  // Builds the light's chain below `root`; answers its last link.
  Modifier* ChainWheelLight(Modifier* root);
  void StopWheel();
  static void FinishCategoryWheel(void* board, GameNode* target);
  // A link the wheel waits for that can no longer run: dropped from its queue or tree, or
  // finished without its function (its target died).
  bool WheelLinkCut() const;

  static UIBoard* instance_;
  static ModifierCallback::Function hubWheelDone_;

  std::vector<int32_t> highlights_;
  Ref<Sprite> board_;
  Ref<Sprite> empty_;
  Ref<Sprite> edges_;
  std::array<Ref<UIPosition>, kSpaceCount> spaces_;
  std::array<Ref<Sprite>, kSpaceCount> glows_;
  std::array<Ref<Sprite>, kSpaceCount> highlightSprites_;
  bool wheelRan_ = false;
  int32_t chosenSpace_ = 0;
  Ref<PropertyFile> boardFile_;
  // The wheel's completion, its progress and the link it waits for next.
  void* wheelContext_ = nullptr;
  ModifierCallback::Function wheelDone_ = nullptr;
  WheelStage wheelStage_ = WheelStage::kIdle;
  Ref<Modifier> wheelLink_;
  int32_t wheelCategory_ = -1;
  Ref<Board> ownBoard_;
};
