#include "game/scenes/UIPlayer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "core/properties/FormatThousands.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "core/scene/ModifierWait.h"
#include "game/scenes/PanelColumn.h"
#include "platform/graphics/Surface.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "rules/TurnState.h"
#include "ui/DestroyUnheld.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"
#include "ui/LabelTicker.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierPulse.h"
#include "ui/ModifierSound.h"
#include "ui/ModifierVisibility.h"

ORBQUIZ_DEFINE_CLASS_RECORD(UIPlayer, Sprite)

namespace {

// Fixed places of the wedge pictures relative to the panel, by category.
constexpr int32_t kWedgeX[6] = {16, -6, -8, 13, -5, 12};
constexpr int32_t kWedgeY[6] = {26, 32, 18, 12, 11, 32};
// The short panel moves the token and its wedges left by this much, puts the statistics
// lines right of it and frames it in a shorter highlight.
constexpr int32_t kCompactShift = -42;
constexpr int32_t kCompactStatX = -18;
constexpr int32_t kCompactStatWidth = 78;
// A size that leaves the answered count room beside the token.
constexpr const char* kCompactStatFont = "FONT_VAG_MASK_10_ANSWER";
constexpr int32_t kStatY[2][2] = {{60, 80}, {4, 22}};
constexpr int32_t kHighlightY[2] = {PanelColumn::kTallPanel.top, PanelColumn::kCompactPanel.top};
constexpr const char* kHighlightImages[2] = {"PANEL_HIGHLIGHT", "PANEL_HIGHLIGHT_COMPACT"};
// The order the wedges are drawn in over the token.
constexpr int32_t kWedgeOrder[6] = {3, 4, 2, 0, 5, 1};

Modifier* Blocking(Modifier* modifier) {
  modifier->SetOptions(modifier->GetOptions() | Modifier::kBlocking);
  return modifier;
}

// A counting value cut toward zero; it always lies between two whole targets.
int32_t Whole(double value) {
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(std::clamp(value, kLow, kHigh)));
}

WString Joined(const std::string& key, const WString& value) {
  return GlobalVariables::Text(key) + u" " + value;
}

}  // namespace

template <class T>
T* UIPlayer::Build(const char* definition) {
  DialogStore* store = DialogStore::Instance();
  PropertyNode* node = store != nullptr ? store->FindTopLevel(definition) : nullptr;
  Object* made = node != nullptr ? ObjectFactory::Instance()->Create(node) : nullptr;
  if (T* built = ObjectCast<T>(made)) return built;
  // A missing or mistyped definition gives an empty child rather than a hole.
  DestroyUnheld(made);
  return new T(nullptr);
}

UIPlayer::UIPlayer(GamePlayer* player) : Sprite(0, 0, nullptr), player_(player) {
  highlight_ = Build<Sprite>("UIPLAYER_HIGHLIGHT");
  token_ = Build<Sprite>("UIPLAYER_TOKEN");
  for (size_t c = 0; c < wedges_.size(); ++c)
    wedges_[c] = Build<Sprite>(("UIPLAYER_WEDGE" + std::to_string(c)).c_str());
  for (size_t i = 0; i < lives_.size(); ++i)
    lives_[i] = Build<Sprite>(("UIPLAYER_LIFE" + std::to_string(i)).c_str());
  stat1_ = Build<Label>("UIPLAYER_STAT");
  stat2_ = Build<Label>("UIPLAYER_STAT");
  ticker_ = Build<LabelTicker>("SCORETICKER");

  const int32_t colour = player_ ? player_->GetColor() : 0;
  token_->SetImage(ObjectCast<Surface>(
      ResourceManager::GetResource("scenegame", "PLAYER_TOKEN_COLOR" + std::to_string(colour))));
  for (size_t c = 0; c < wedges_.size(); ++c) wedges_[c]->SetPosition(kWedgeX[c], kWedgeY[c]);
  highlight_->SetX(0);

  for (GameNode* child :
       std::initializer_list<GameNode*>{highlight_, stat1_, stat2_, ticker_, token_})
    AddChild(child);
  for (int32_t c : kWedgeOrder) AddChild(wedges_[static_cast<size_t>(c)]);
  for (Sprite* life : lives_) AddChild(life);
  // The tree holds the children now; the panel keeps plain pointers.
  for (GameNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    child->SetFinished(false);
  }
  if (GameEventBus* bus = GameEventBus::Instance()) bus->AddPlayerListener(this);
  ticker_->finished.SetCallback(&UIPlayer::OnTickerFinished, this);
  livesShown_ = player_ ? player_->GetLives() : 0;
}

UIPlayer::~UIPlayer() {
  if (GameEventBus* bus = GameEventBus::Instance()) bus->RemovePlayerListener(this);
  // Something else may still hold the ticker; it must not call back a panel that is gone.
  ticker_->finished.SetCallback(nullptr, nullptr);
  for (GameNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    child->SetFinished(true);
}

int32_t UIPlayer::Mode() {
  GameController* controller = GameController::Instance();
  GameRules* rules = controller != nullptr ? controller->GetRules() : nullptr;
  return rules != nullptr ? rules->mode : -1;
}

int32_t UIPlayer::Answered() const {
  return player_->GetRightAnswers() + player_->GetWrongAnswers() + player_->GetTimeOuts();
}

int32_t UIPlayer::Percentage(int32_t right, int32_t answered) {
  if (answered <= 0 || right <= 0) return 0;
  return static_cast<int32_t>(int64_t{right} * 100 / answered);
}

int32_t UIPlayer::PlayerPercentage() const {
  return Percentage(player_->GetRightAnswers(), Answered());
}

void UIPlayer::SetCompact(bool compact) {
  if (compact == compact_) return;
  compact_ = compact;
  const int32_t shift = compact ? kCompactShift : -kCompactShift;
  token_->SetX(token_->GetX() + shift);
  for (Sprite* wedge : wedges_) wedge->SetX(wedge->GetX() + shift);
  Label* const lines[2] = {stat1_, stat2_};
  for (size_t i = 0; i < 2; ++i) {
    Label* line = lines[i];
    TallLine& tall = tallLines_[i];
    if (compact) {
      tall = {line->GetX(), line->GetWidth(), line->GetFont()};
      line->SetX(kCompactStatX);
      line->SetWidth(kCompactStatWidth);
      if (auto* font =
              ObjectCast<BitmapFont>(ResourceManager::GetResource("default", kCompactStatFont)))
        line->SetFont(font);
    } else {
      line->SetX(tall.x);
      line->SetWidth(tall.width);
      line->SetFont(tall.font.get());
    }
  }
  highlight_->SetImage(
      ObjectCast<Surface>(ResourceManager::GetResource("scenegame", kHighlightImages[compact])));
  highlight_->SetY(kHighlightY[compact]);
  stat1_->SetY(kStatY[compact][0]);
  stat2_->SetY(kStatY[compact][1]);
}

void UIPlayer::RefreshStatus() {
  stat1_->SetY(kStatY[compact_][0]);
  stat2_->SetY(kStatY[compact_][1]);
  const int32_t mode = Mode();
  stat1_->SetVisible(mode == GameModeSolitaire || mode == GameModeTimeAttack);
  stat2_->SetVisible(mode == GameModeSolitaire);
  for (size_t c = 0; c < wedges_.size(); ++c)
    wedges_[c]->SetVisible(player_->HasWedge(static_cast<int32_t>(c)));
  livesShown_ = player_->GetLives();
  for (size_t i = 0; i < lives_.size(); ++i)
    lives_[i]->SetVisible(mode == GameModeTimeAttack && livesShown_ >= static_cast<int32_t>(i) + 1);
}

void UIPlayer::Show(bool animate, void* context, ModifierCallback::Function callback) {
  for (GameNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    Sprite* sprite = ObjectCast<Sprite>(child);
    if (sprite == nullptr) continue;
    sprite->SetVisible(true);
    sprite->SetAlpha(animate ? 0 : 255);
    if (animate) sprite->AddModifier(Blocking(new ModifierAlpha(0, 255, 300)), true);
  }
  const int32_t mode = Mode();
  if (animate && mode == GameModeTimeAttack) PopInLives();
  highlight_->ClearModifiers();
  highlight_->SetVisible(false);
  RefreshStatus();
  UpdateScore();
  // The first values show at once, without counting up.
  ticker_->SetValue(Whole(ticker_->GetTarget()));
  if (mode == GameModeTimeAttack) {
    ShowScore(player_->GetTotalScore());
  } else if (mode == GameModeSolitaire) {
    ShowAnswered(Answered());
    ShowPercentage(PlayerPercentage());
  }
  if (context == nullptr || callback == nullptr) return;
  for (Sprite* life : lives_) AddModifier(new ModifierWait(life), true);
  AddModifier(new ModifierWait(300), true);
  AddModifier(new ModifierCallback(callback, context), true);
}

void UIPlayer::PopInLives() {
  for (size_t i = 0; i < lives_.size(); ++i) {
    Sprite* life = lives_[i];
    life->ClearModifiers();
    life->AddModifier(new ModifierWait(static_cast<int32_t>(100 * i)), true);
    life->AddModifier(Blocking(new ModifierAlpha(0, 255, 100)), true);
    life->AddModifier(new ModifierPulse(255, 128, 50, 50, 0, 0, 2), true);
    life->AddModifier(
        new ModifierSound("SOUND_GAME_POSITION_" + std::to_string(i + 1), "sounds", true), true);
  }
}

void UIPlayer::Hide(bool animate, void* context, ModifierCallback::Function callback) {
  for (GameNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    Sprite* sprite = ObjectCast<Sprite>(child);
    if (sprite == nullptr) continue;
    if (!animate) {
      sprite->SetVisible(false);
      continue;
    }
    sprite->ClearModifiers();
    sprite->AddModifier(Blocking(new ModifierAlpha(sprite->GetAlpha(), 0, 300)), true);
    sprite->AddModifier(new ModifierVisibility(ModifierVisibility::kHide), true);
  }
  if (context == nullptr || callback == nullptr) return;
  AddModifier(new ModifierWait(300), true);
  AddModifier(new ModifierCallback(callback, context), true);
}

bool UIPlayer::Counts(int32_t mode) {
  return mode == GameModeTimeAttack || mode == GameModeSolitaire;
}

int32_t UIPlayer::Counted(int32_t mode) const {
  return mode == GameModeTimeAttack ? player_->GetTotalScore() : PlayerPercentage();
}

void UIPlayer::ShowCounted(int32_t mode, int32_t value) {
  if (mode == GameModeTimeAttack) ShowScore(value);
  if (mode == GameModeSolitaire) ShowPercentage(value);
}

void UIPlayer::UpdateScore() {
  const int32_t mode = Mode();
  if (Counts(mode)) ticker_->SetTarget(Counted(mode));
}

void UIPlayer::Update(int32_t) {
  const int32_t value = Whole(ticker_->GetValue());
  if (value != Whole(ticker_->GetTarget())) ShowCounted(Mode(), value);
}

void UIPlayer::OnTickerFinished(void* context, Object*) {
  auto* panel = static_cast<UIPlayer*>(context);
  const int32_t mode = Mode();
  panel->ShowCounted(mode, panel->Counted(mode));
}

void UIPlayer::ShowScore(int32_t value) {
  stat1_->SetText(
      Joined("TEXT_TIMEATTACK_SCORE", FormatThousands(value, "TEXT_DECIMAL_SEPARATOR")));
}

void UIPlayer::ShowAnswered(int32_t count) {
  stat1_->SetText(Joined("TEXT_SOLITAIRE_ANSWERED", IntToWString(count)));
}

void UIPlayer::ShowPercentage(int32_t percent) {
  stat2_->SetText(Joined("TEXT_SOLITAIRE_PERCENTAGE", IntToWString(percent)) +
                  GlobalVariables::Text("TEXT_GLOBAL_SIGNS_PERCENTAGE"));
}

bool UIPlayer::HasTheTurn() const {
  GameController* controller = GameController::Instance();
  if (controller == nullptr || controller->GetPlayers() == nullptr) return false;
  PlayerList* players = controller->GetPlayers();
  return players->Count() > 1 && controller->GetTurnState() != nullptr &&
         players->At(controller->GetTurnState()->currentPlayer) == player_.get();
}

void UIPlayer::OnTurnStart(PlayerEvent*) {
  if (HasTheTurn()) HighlightOn();
}

void UIPlayer::OnTurnEnd(PlayerEvent*) {
  if (HasTheTurn()) HighlightOff();
}

void UIPlayer::HighlightOn() {
  highlight_->ClearModifiers();
  highlight_->SetAlpha(0);
  highlight_->AddModifier(new ModifierVisibility(ModifierVisibility::kShow), true);
  highlight_->AddModifier(Blocking(new ModifierAlpha(0, 255, 450)), true);
  highlight_->AddModifier(Blocking(new ModifierPulse(255, 64, 450, 450, 0, 0, -1)), true);
}

void UIPlayer::HighlightOff() {
  highlight_->ClearModifiers();
  highlight_->AddModifier(Blocking(new ModifierAlpha(highlight_->GetAlpha(), 0, 450)), true);
  highlight_->AddModifier(new ModifierVisibility(ModifierVisibility::kHide), true);
}

void UIPlayer::OnAnswerResult(PlayerEvent* event) {
  auto* data = dynamic_cast<PlayerEventData*>(event);
  if (data == nullptr) return;
  const int32_t mode = Mode();
  if (mode == GameModeSolitaire) ShowAnswered(Answered());
  if (mode == GameModeTimeAttack) {
    // Every life the rules took goes out here, the last question on the hub too.
    const int32_t lives = player_->GetLives();
    for (int32_t lost = livesShown_ - 1; lost >= lives; --lost) LoseLife(lost);
    livesShown_ = lives;
  }
  UpdateScore();
}

void UIPlayer::LoseLife(int32_t index) {
  if (index < 0 || index >= kLifePictures) return;
  Sprite* life = lives_[static_cast<size_t>(index)];
  life->AddModifier(new ModifierSound("SOUND_GAME_LOOSELIFE", "sounds", true), true);
  life->AddModifier(Blocking(new ModifierPulse(255, 128, 100, 100, 0, 0, 2)), true);
  life->AddModifier(new ModifierAlpha(255, 0, 100), true);
}
