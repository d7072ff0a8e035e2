#include "game/dialogs/DialogLevelEnd.h"

#include <algorithm>
#include <string>

#include "core/resources/ResourceManager.h"
#include "game/dialogs/GameDialogSupport.h"
#include "game/scenes/UIPlayer.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface32.h"
#include "platform/sound/SoundDevice.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/PlayerList.h"
#include "rules/TuningConstants.h"
#include "ui/Button.h"
#include "ui/ModifierMove.h"
#include "ui/NodePlacement.h"
#include "ui/Sprite.h"

ORBQUIZ_DEFINE_CLASS_RECORD(DialogLevelEnd, DialogOrbquiz)

namespace {

constexpr int32_t kAlphaChannel = 0;
constexpr int32_t kOpaque = 255;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kColours = 6;

int32_t AnswerCount(const GamePlayer* player) {
  return player->GetRightAnswers() + player->GetWrongAnswers() + player->GetTimeOuts();
}

Surface* SectionImage(const std::string& name) {
  return ObjectCast<Surface>(ResourceManager::GetResource(DialogLevelEnd::kSection, name));
}

// The number of players of the running game; without one the ranking is all there is.
size_t PlayersInGame(size_t otherwise) {
  GameController* controller = GameController::Instance();
  PlayerList* players = controller != nullptr ? controller->GetPlayers() : nullptr;
  return players != nullptr ? static_cast<size_t>(std::max(players->Count(), 0)) : otherwise;
}

// One step of the pop: the shown size from one share of the sprite's size to another,
// in tenths, so that 1.2 of 35 is 42 and not a rounding error below it.
void AppendSizeStep(Sprite* sprite, int32_t fromW, int32_t fromH, int32_t toW, int32_t toH) {
  const int32_t w = sprite->GetWidth();
  const int32_t h = sprite->GetHeight();
  AppendBlocking(sprite, new ModifierMove(w * fromW / 10, h * fromH / 10, w * toW / 10,
                                          h * toH / 10, DialogLevelEnd::kPopStepMs));
}

}  // namespace

float GetAnswerPercentage(const GamePlayer* player) {
  if (player == nullptr) return -1.0f;
  const int32_t answered = AnswerCount(player);
  if (answered <= 0) return -1.0f;
  return static_cast<float>(static_cast<double>(player->GetRightAnswers()) / answered);
}

int32_t GetAnswerPercent(const GamePlayer* player) {
  if (player == nullptr) return 0;
  return UIPlayer::Percentage(player->GetRightAnswers(), AnswerCount(player));
}

DialogLevelEnd::DialogLevelEnd(PropertyNode* node) : DialogOrbquiz(node) {
  for (int i = 0; i < kTokens; ++i)
    tokens_[static_cast<size_t>(i)] =
        ObjectCast<Sprite>(FindComponent(kTokenPrefix + std::to_string(i)));
  continueButton_ = ObjectCast<Button>(FindComponent(kContinueButton));
  if (continueButton_ != nullptr) {
    continueButton_->SetEnabled(false);
    BindWidget(continueButton_, this, &DialogLevelEnd::Continue);
  }
}

DialogLevelEnd::~DialogLevelEnd() = default;

Object* DialogLevelEnd::Create(PropertyNode* node) { return new DialogLevelEnd(node); }

Sprite* DialogLevelEnd::GetToken(int index) const {
  return index >= 0 && index < kTokens ? tokens_[static_cast<size_t>(index)] : nullptr;
}

void DialogLevelEnd::SetRanking(const std::vector<GamePlayer*>& ranking) {
  ranking_.clear();
  for (GamePlayer* player : ranking) {
    if (player != nullptr) ranking_.emplace_back(player);
  }
}

void DialogLevelEnd::OnShow() {
  DialogOrbquiz::OnShow();
  FadeIn();
  FadeMusicOut();
}

void DialogLevelEnd::FadeMusicOut() {
  if (SoundDevice* device = SoundDevice::Instance())
    device->FadeHeardMusic(0.0f, TuningConstants::DIALOG_FADE_TIME);
}

bool DialogLevelEnd::OnLeftDown(int32_t x, int32_t y, uint32_t /*keys*/, bool /*doubleClick*/) {
  if (!continueAllowed_) return false;
  // The button continues on its release; continuing on its press too would continue
  // twice for one click.
  if (continueButton_ != nullptr && continueButton_->IsVisible() && continueButton_->HitTest(x, y))
    return false;
  Continue(this, this);
  return false;
}

void DialogLevelEnd::EnableContinue(void* dialog, GameNode* /*target*/) {
  auto* self = static_cast<DialogLevelEnd*>(dialog);
  self->continueAllowed_ = true;
  if (self->continueButton_ != nullptr) self->continueButton_->SetEnabled(true);
}

void DialogLevelEnd::Continue(void* /*dialog*/, Object* /*widget*/) {
  PlayDialogSound("default", kContinueSound);
  ShowAdvertOrGoToTitle();
}

void DialogLevelEnd::ComposeTokens(DialogLevelEnd* dialog) {
  if (dialog == nullptr) return;
  const size_t ranked = dialog->ranking_.size();
  const size_t count = std::min({static_cast<size_t>(kTokens), ranked, PlayersInGame(ranked)});
  for (size_t i = 0; i < count; ++i) {
    Sprite* token = dialog->tokens_[i];
    if (token == nullptr) continue;
    Ref<Surface> picture = ComposeToken(dialog->ranking_[i].get());
    if (picture) token->SetImage(picture.get());
  }
}

Ref<Surface> DialogLevelEnd::ComposeToken(const GamePlayer* player) {
  Surface* base = SectionImage(std::string(kTokenImage) + "0");
  if (base == nullptr || base->GetWidth() <= 0 || base->GetHeight() <= 0) return nullptr;
  const int32_t width = base->GetWidth();
  const int32_t height = base->GetHeight();
  Ref<Surface32> picture(CreateSurface32(width, height));
  if (!picture) return nullptr;
  picture->SetUsesAlpha(true);
  {
    Ref<Canvas> canvas(picture->CreateCanvas());
    canvas->SetColor(kWhite);
    canvas->Clear();
    canvas->FillRectChannel(kAlphaChannel, kOpaque, 0, 0, width, height);
    const int32_t colour = player->GetColor();
    Surface* body = colour >= 0 && colour < kColours
                        ? SectionImage(kTokenImage + std::to_string(colour))
                        : nullptr;
    if (body != nullptr)
      canvas->CopyImage(body, 0, 0, 0, 0, std::min(width, body->GetWidth()),
                        std::min(height, body->GetHeight()));
    for (int32_t category : kWedgeOrder) {
      if (!player->HasWedge(category)) continue;
      Surface* wedge = SectionImage(kWedgeImage + std::to_string(category));
      if (wedge == nullptr) continue;
      canvas->DrawImage(wedge, 0, 0);
      canvas->MaxChannel(wedge, kAlphaChannel, 0, 0);
    }
  }
  picture->SetChanged(true);
  return Ref<Surface>(picture.get());
}

void DialogLevelEnd::PopSprite(Sprite* sprite) {
  if (sprite == nullptr) return;
  SetAnchorKeepPosition(sprite, Sprite::kCenter);
  // The anchor and the place move together, so the sprite stays where it is on the
  // screen while the pop's pivot moves off the centre.
  sprite->SetAnchorPoint(sprite->GetAnchorX() - kPopPivotOffset,
                         sprite->GetAnchorY() - kPopPivotOffset);
  sprite->SetPosition(sprite->GetX() - kPopPivotOffset, sprite->GetY() - kPopPivotOffset);
  AppendSizeStep(sprite, 10, 10, 12, 8);
  AppendSizeStep(sprite, 12, 8, 8, 12);
  AppendSizeStep(sprite, 8, 12, 10, 10);
}
