// The hub's category wheel. The light is one chain in the game screen's animation tree:
// each link starts when its parent has finished, children of one link run side by side.
// A step on ring space r: a pause, the tick and r's highlight fading in, r itself fading
// in while the lit time runs, the highlight fading out, then r fading out side by side
// with the next step's pause. On the last circle the chain ends lit on the chosen space;
// its pulse then runs on the highlight's own list and ends in the completion.
//
// The completion must come whatever happens to those modifiers: a target that dies
// finishes its tree modifiers without running them, and clearing a sprite's modifiers
// drops its pulse. The view's update therefore watches the one link the wheel waits for
// and steps on by itself when that link can no longer run.

#include <cstdint>

#include "core/crypto/Random.h"
#include "core/scene/ModifierWait.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/SceneOrbquiz.h"
#include "game/scenes/UIBoard.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/PlayerEvent.h"
#include "rules/TuningConstants.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierPulse.h"
#include "ui/ModifierSound.h"
#include "ui/Scene.h"

ModifierCallback::Function UIBoard::hubWheelDone_ = nullptr;

namespace {

constexpr const char* kTick = "SOUND_QUESTION_RUNNINGOUT";
constexpr const char* kSounds = "sounds";
constexpr int32_t kCategories = 6;
constexpr int32_t kDimTime = 300;
constexpr int32_t kPulseLow = 128;
constexpr int32_t kPulseTime = 100;
constexpr int32_t kPulseCycles = 7;

// Set-up order of a tree link: its target first, then its place.
Modifier* Link(Modifier* modifier, GameNode* target, Modifier* parent) {
  modifier->SetTarget(target);
  modifier->AppendTo(parent);
  return modifier;
}

void Queue(GameNode* node, Modifier* modifier, bool blocking) {
  if (blocking) modifier->SetOptions(modifier->GetOptions() | Modifier::kBlocking);
  node->AddModifier(modifier, true);
}

bool HasCategory(const PositionData* position) {
  return position != nullptr && position->Category() >= 0 && position->Category() < kCategories;
}

}  // namespace

void UIBoard::SpinOnHubArrival(PlayerEvent* event) {
  auto* arrival = dynamic_cast<PlayerEventData*>(event);
  PositionData* current = arrival != nullptr ? arrival->CurrentSpace() : nullptr;
  GameController* controller = GameController::Instance();
  GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
  if (current == nullptr || !current->IsHub() || player == nullptr || !player->HasAllWedges())
    return;
  Scene* scene = GetSceneGame();
  // Told before the spin, so that the question the wheel leads to has the last word.
  if (auto* game = ObjectCast<SceneGame>(scene)) game->ShowWheelStatus();
  SpinCategoryWheel(scene, hubWheelDone_);
}

const Board* UIBoard::WheelBoard() {
  GameController* controller = GameController::Instance();
  if (controller != nullptr && controller->GetBoard() != nullptr) return controller->GetBoard();
  if (!ownBoard_) ownBoard_ = new Board(boardFile_.get());
  return ownBoard_.get();
}

void UIBoard::SpinCategoryWheel(void* context, ModifierCallback::Function function) {
  // A wheel still waiting is replaced: its completion no longer comes.
  if (wheelLink_) wheelLink_->Finish();
  wheelLink_ = nullptr;
  wheelContext_ = context;
  wheelDone_ = function;
  chosenSpace_ = 0;
  wheelRan_ = true;
  wheelStage_ = WheelStage::kSpinning;

  const Board* board = WheelBoard();
  DimForWheel(board);
  Random* random = Random::Global();
  const uint32_t draw = random != nullptr ? static_cast<uint32_t>(random->NextInt()) : 0u;
  wheelCategory_ = static_cast<int32_t>(draw % kCategories);
  for (int32_t ring : kWheelRing) {
    GetHighlight(ring)->SetAlpha(0);
    GetSpace(ring)->SetAlpha(0);
  }
  chosenSpace_ = ChooseWheelSpace(board, wheelCategory_);

  Scene* scene = GetSceneGame();
  AnimationTree* tree = scene != nullptr ? scene->GetAnimationTree() : nullptr;
  if (tree == nullptr) {
    // Nothing would run the light: it stops at once.
    StopWheel();
    return;
  }
  Modifier* last = ChainWheelLight(tree);
  wheelLink_ =
      Link(new ModifierCallback(&UIBoard::OnCategoryWheelStopped, this), scene->GetRoot(), last);
}

void UIBoard::DimForWheel(const Board* board) {
  empty_->SetVisible(true);
  edges_->SetVisible(true);
  board_->SetVisible(false);
  for (int32_t n = 1; n <= kSpaceCount; ++n) {
    UIPosition* space = GetSpace(n);
    space->SetVisible(true);
    const PositionData* position = board->GetPosition(n);
    if (position != nullptr && (position->IsHub() || position->IsWedge())) continue;
    space->SetAlpha(255);
    Queue(space, new ModifierAlpha(255, 0, kDimTime), false);
  }
}

int32_t UIBoard::ChooseWheelSpace(const Board* board, int32_t category) const {
  int32_t chosen = 0;
  for (int32_t ring : kWheelRing) {
    const PositionData* position = board->GetPosition(ring);
    if (position != nullptr && position->Category() == category) chosen = ring;
  }
  if (chosen != 0) return chosen;
  // A board without the drawn category still gets a question: the first ring space
  // from the drawn one on that has a category, or the drawn one itself.
  const auto ringSize = static_cast<int32_t>(kWheelRing.size());
  for (int32_t i = 0; i < ringSize; ++i) {
    const int32_t ring = kWheelRing[static_cast<size_t>((category + i) % ringSize)];
    if (HasCategory(board->GetPosition(ring))) return ring;
  }
  return kWheelRing[static_cast<size_t>(category % ringSize)];
}

Modifier* UIBoard::ChainWheelLight(Modifier* root) {
  int32_t fade = TuningConstants::WOF_INITIAL_FADE_TIME;
  int32_t lit = TuningConstants::WOF_INITIAL_HIGHLIGHT_TIME;
  int32_t pause = TuningConstants::WOF_INITIAL_DELAY_BETWEEN_WEDGES;
  const int32_t circles = TuningConstants::WOF_NUM_CIRCLES_TOTAL;
  Modifier* hangFrom = root;
  Modifier* lastLit = root;
  for (int32_t circle = 0; circle < circles; ++circle) {
    for (int32_t ring : kWheelRing) {
      Sprite* highlight = GetHighlight(ring);
      UIPosition* space = GetSpace(ring);
      Modifier* wait = Link(new ModifierWait(pause), highlight, hangFrom);
      Modifier* tick = Link(new ModifierSound(kTick, kSounds, true), highlight, wait);
      Modifier* lightUp = Link(new ModifierAlpha(0, 255, fade), highlight, tick);
      Link(new ModifierAlpha(0, 255, fade), space, lightUp);
      lastLit = Link(new ModifierWait(lit), highlight, lightUp);
      if (circle == circles - 1 && ring == chosenSpace_) return lastLit;
      Modifier* lightDown = Link(new ModifierAlpha(255, 0, fade), highlight, lastLit);
      Link(new ModifierAlpha(255, 0, fade), space, lightDown);
      hangFrom = lightDown;
      if (circle >= TuningConstants::WOF_NUM_CIRCLES_BEFORE_SLOWINGDOWN) {
        lit += TuningConstants::WOF_ADDED_DELAY_HIGHLIGHTS;
        pause += TuningConstants::WOF_ADDED_DELAY_BETWEEN_WEDGES;
        fade += TuningConstants::WOF_ADDED_FADE_TIME;
      }
    }
  }
  return lastLit;
}

void UIBoard::OnCategoryWheelStopped(void* board, GameNode* /*target*/) {
  static_cast<UIBoard*>(board)->StopWheel();
}

void UIBoard::StopWheel() {
  if (wheelStage_ != WheelStage::kSpinning) return;
  wheelStage_ = WheelStage::kPulsing;
  const Board* board = WheelBoard();
  for (int32_t n = 1; n <= kSpaceCount; ++n) {
    const PositionData* position = board->GetPosition(n);
    UIPosition* space = GetSpace(n);
    if (n == chosenSpace_) {
      Sprite* highlight = GetHighlight(n);
      space->SetAlpha(255);
      highlight->SetAlpha(255);
      Queue(highlight,
            new ModifierPulse(255, kPulseLow, kPulseTime, kPulseTime, 0, 0, kPulseCycles), true);
      Queue(highlight, new ModifierAlpha(255, 0, kPulseTime), true);
      auto* done = new ModifierCallback(&UIBoard::FinishCategoryWheel, this);
      Queue(highlight, done, false);
      wheelLink_ = done;
    } else if (position != nullptr && position->IsWedge()) {
      Queue(space, new ModifierAlpha(space->GetAlpha(), 0, kDimTime), false);
    }
  }
}

void UIBoard::FinishCategoryWheel(void* board, GameNode* /*target*/) {
  auto* self = static_cast<UIBoard*>(board);
  if (self->wheelStage_ != WheelStage::kPulsing) return;
  self->wheelStage_ = WheelStage::kIdle;
  self->wheelLink_ = nullptr;
  if (self->wheelDone_ != nullptr) self->wheelDone_(self->wheelContext_, self);
}

bool UIBoard::WheelLinkCut() const {
  if (!wheelLink_) return false;
  if (wheelLink_->IsFinished()) return true;
  // Every link below a tree's root has a parent; a queued one has its owner.
  return wheelLink_->GetParent() == nullptr && wheelLink_->GetQueueOwner() == nullptr;
}

void UIBoard::Update(int32_t elapsed) {
  Sprite::Update(elapsed);
  if (wheelStage_ == WheelStage::kIdle || !WheelLinkCut()) return;
  if (wheelStage_ == WheelStage::kSpinning) {
    StopWheel();
  } else {
    FinishCategoryWheel(this, nullptr);
  }
}

void UIBoard::EndCategoryWheel() {
  for (const Ref<UIPosition>& space : spaces_) {
    if (space->GetAlpha() == 0) Queue(space.get(), new ModifierAlpha(0, 255, kDimTime), false);
  }
  Queue(this, new ModifierWait(kDimTime), true);
  Queue(this, new ModifierCallback(&UIBoard::OnShowFinished, this), false);
}
