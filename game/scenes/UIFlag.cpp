#include "game/scenes/UIFlag.h"

#include <cmath>
#include <numbers>

#include "core/resources/ResourceManager.h"
#include "core/scene/Easing.h"
#include "core/scene/ModifierWait.h"
#include "game/scenes/SceneOrbquiz.h"
#include "game/scenes/UIFlags.h"
#include "platform/InputDispatcher.h"
#include "platform/sound/SoundSample.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PositionData.h"
#include "rules/TuningConstants.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierCallback.h"
#include "ui/ModifierMove.h"
#include "ui/ModifierMoveInt.h"
#include "ui/ModifierPulse.h"
#include "ui/ModifierVisibility.h"
#include "ui/Scene.h"

ORBQUIZ_DEFINE_CLASS_RECORD(UIFlag, Panel)

namespace {

constexpr const char* kSection = "scenegame";

bool Below(int32_t placement) { return placement >= 0 && placement <= 2; }
bool TowardsRight(int32_t placement) { return placement == 0 || placement == 5; }
bool TowardsLeft(int32_t placement) { return placement == 2 || placement == 3; }

Modifier* Blocking(Modifier* modifier) {
  modifier->SetOptions(modifier->GetOptions() | Modifier::kBlocking);
  return modifier;
}

InputDispatcher* GameSceneDispatcher() {
  Scene* scene = GetSceneGame();
  return scene != nullptr ? scene->GetInputDispatcher() : nullptr;
}

// Changes a sprite's anchor without moving the picture on screen.
void SetAnchorKeepPosition(Sprite* sprite, int32_t anchor) {
  const int32_t oldX = sprite->AnchorPixelX();
  const int32_t oldY = sprite->AnchorPixelY();
  sprite->SetAnchor(anchor);
  sprite->SetPosition(sprite->GetX() + sprite->AnchorPixelX() - oldX,
                      sprite->GetY() + sprite->AnchorPixelY() - oldY);
}

// A tuning time that is missing must not make a tween divide by zero.
int32_t Duration(int32_t milliseconds) { return milliseconds > 0 ? milliseconds : 1; }

}  // namespace

std::string FlagTypeKey(int32_t type) {
  if (type == kFlagTypeHub) return "H";
  if (type == kFlagTypeRoll) return "R";
  return std::to_string(type);
}

std::string PlacementKey(int32_t placement) {
  static const char* const kKeys[kPlacementCount] = {"BR", "BC", "BL", "TL", "TC", "TR"};
  return placement >= 0 && placement < kPlacementCount ? kKeys[placement] : "";
}

bool RectsOverlap(const Rect& a, const Rect& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  return int64_t{a.x} + a.width > b.x && int64_t{b.x} + b.width > a.x &&
         int64_t{a.y} + a.height > b.y && int64_t{b.y} + b.height > a.y;
}

UIFlag::UIFlag() : Panel(nullptr) {
  inputGroup_.Add(this, false);
  dispatcher_ = GameSceneDispatcher();
  if (dispatcher_) dispatcher_->AddGroup(&inputGroup_);
  connector_ = MakeComponent("SPRITE_CONNECTOR", kTopLeft, true);
  flag_ = MakeComponent("SPRITE_FLAG", kTopLeft, true);
  shadow_ = MakeComponent("SPRITE_SHADOW", kCenter, false);
  wedge_ = MakeComponent("SPRITE_WEDGE", kCenter, false);
  wedgeHighlight_ = MakeComponent("SPRITE_WEDGEHIGHLIGHT", kCenter, false);
  SetPicture(wedgeHighlight_.get(), "WEDGE_HIGHLIGHT");
}

UIFlag::~UIFlag() {
  wedge_->ClearModifiers();
  shadow_->ClearModifiers();
  if (dispatcher_) dispatcher_->RemoveGroup(&inputGroup_);
  for (Sprite* sprite :
       {connector_.get(), flag_.get(), shadow_.get(), wedge_.get(), wedgeHighlight_.get()}) {
    sprite->SetFinished(true);
  }
}

Sprite* UIFlag::MakeComponent(const char* name, int32_t anchor, bool visible) {
  auto* sprite = new Sprite();
  sprite->SetName(name);
  sprite->SetAnchor(anchor);
  sprite->SetVisible(visible);
  AddComponent(sprite);
  return sprite;
}

void UIFlag::SetPicture(Sprite* sprite, const std::string& key) {
  sprite->SetImage(ObjectCast<Surface>(ResourceManager::GetResource(kSection, key)));
}

void UIFlag::Init(PositionData* space, int32_t spaceNumber, const FlagSpacePlace& place,
                  const FlagSpacePlace& from, const FlagConnectorSizes* sizes, UIFlags* owner,
                  int32_t originX, int32_t originY) {
  space_ = space;
  spaceNumber_ = spaceNumber;
  sizes_ = sizes;
  owner_ = owner;
  centreX_ = place.centreX;
  centreY_ = place.centreY;
  SetPosition(place.centreX - originX, place.centreY - originY);
  SetPicture(connector_.get(), "FLAG_CONNECTOR_" + TypeKey() + "_" + PlacementKey(3));
  SetPicture(flag_.get(), FlagPictureKey());
  canWinWedge_ = CanWinWedge();
  if (canWinWedge_) {
    SetPicture(wedge_.get(), "WEDGE_CATEGORY_" + TypeKey());
    wedge_->SetVisible(true);
    shadow_->SetVisible(true);
  }
  SetFlagSize(flag_->GetWidth(), flag_->GetHeight());
  BuildOptions(from, place);
  ApplyPlacement(options_[0]);
}

void UIFlag::SetFlagSize(int32_t width, int32_t height) {
  flagWidth_ = width;
  flagHeight_ = height;
  flagRect_.width = width;
  flagRect_.height = height;
}

int32_t UIFlag::TypeIndex() const {
  if (space_ == nullptr) return kFlagTypeRoll;
  if (space_->IsHub()) return kFlagTypeHub;
  if (space_->IsRoll()) return kFlagTypeRoll;
  // A space without a valid category is shown as a roll-again space rather than
  // reading the tables out of range.
  const int32_t category = space_->Category();
  return category >= 0 && category < 6 ? category : kFlagTypeRoll;
}

std::string UIFlag::TypeKey() const { return FlagTypeKey(TypeIndex()); }

std::string UIFlag::FlagPictureKey() const { return "FLAG_CATEGORY_" + TypeKey(); }

bool UIFlag::CanWinWedge() const {
  const int32_t type = TypeIndex();
  if (type == kFlagTypeHub || type == kFlagTypeRoll) return false;
  GameController* controller = GameController::Instance();
  GameRules* rules = controller != nullptr ? controller->GetRules() : nullptr;
  const bool wedgeHere = space_->IsWedge() || (rules != nullptr && rules->wedgeOnAnyQuestion);
  if (!wedgeHere) return false;
  GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
  return player == nullptr || !player->HasWedge(type);
}

int32_t UIFlag::SectorOfAngle(double angle) {
  // Each sector reaches up to its upper border inclusive; a small tolerance decides
  // borders the same way whatever the rounding of the angle, and an angle past the
  // last border (or not a number) falls to the last sector.
  constexpr double kSector = std::numbers::pi / 3.0;
  constexpr double kTolerance = 1e-9;
  for (int32_t k = 0; k < kPlacementCount - 1; ++k) {
    if (angle <= (k + 1) * kSector + kTolerance) return k;
  }
  return kPlacementCount - 1;
}

int32_t UIFlag::SectorOfMove(const FlagSpacePlace& from, const FlagSpacePlace& to) {
  double angle = std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x);
  if (angle < 0) angle += 2.0 * std::numbers::pi;
  return SectorOfAngle(angle);
}

std::array<int32_t, kPlacementCount> UIFlag::PreferenceOrder(int32_t s) {
  auto wrap = [](int32_t p) { return ((p % kPlacementCount) + kPlacementCount) % kPlacementCount; };
  return {wrap(s), wrap(s - 1), wrap(s + 1), wrap(s - 2), wrap(s + 2), wrap(s + 3)};
}

void UIFlag::BuildOptions(const FlagSpacePlace& from, const FlagSpacePlace& to) {
  options_ = PreferenceOrder(SectorOfMove(from, to));
}

void UIFlag::ApplyPlacement(int32_t p) {
  if (p < 0 || p >= kPlacementCount) return;
  placement_ = p;
  const int32_t t = TypeIndex();
  const int32_t cw = sizes_ != nullptr ? sizes_->width[t][p] : 0;
  const int32_t ch = sizes_ != nullptr ? sizes_->height[t][p] : 0;
  const int32_t ax = centreX_;
  const int32_t ay = centreY_;
  connectorRect_.width = cw;
  connectorRect_.height = ch;
  connectorRect_.y = Below(p) ? ay : ay - ch;
  connectorRect_.x = TowardsRight(p) ? ax : TowardsLeft(p) ? ax - cw : ax - cw / 2;

  const int32_t top = TuningConstants::UIFLAG_TOP_OFFSET;
  const int32_t bottom = TuningConstants::UIFLAG_BOTTOM_OFFSET;
  const auto k = static_cast<int32_t>(static_cast<float>(flagWidth_) * 0.45f);
  const int32_t base = ax - flagWidth_ / 2;
  flagRect_.x = TowardsRight(p) ? base + k : TowardsLeft(p) ? base - k : base;
  flagRect_.y = Below(p) ? ay + ch : ay - flagHeight_ - ch + top + bottom;
  flagRect_.width = flagWidth_;
  flagRect_.height = flagHeight_ - top - bottom;
}

int32_t UIFlag::OverlapCount(const UIFlag* other) const {
  return int32_t{RectsOverlap(connectorRect_, other->connectorRect_)} +
         int32_t{RectsOverlap(connectorRect_, other->flagRect_)} +
         int32_t{RectsOverlap(flagRect_, other->connectorRect_)} +
         int32_t{RectsOverlap(flagRect_, other->flagRect_)};
}

void UIFlag::MoveToAbsolute(Sprite* sprite, int32_t x, int32_t y) {
  sprite->SetPosition(x - sprite->GetOriginX(), y - sprite->GetOriginY());
}

void UIFlag::PlaceSprites() {
  SetPicture(connector_.get(), "FLAG_CONNECTOR_" + TypeKey() + "_" + PlacementKey(placement_));
  MoveToAbsolute(connector_.get(), connectorRect_.x, connectorRect_.y);
  MoveToAbsolute(flag_.get(), flagRect_.x, flagRect_.y - TuningConstants::UIFLAG_TOP_OFFSET);
  wedge_->SetPosition(flag_->GetX(), flag_->GetY() + flag_->GetHeight() / 2);
  if (wedge_->GetAbsoluteX() - wedge_->GetWidth() < 0) {
    wedge_->SetX(flag_->GetX() + flag_->GetWidth());
    SetPicture(shadow_.get(), "WEDGE_SHADOW_RIGHT");
  } else {
    SetPicture(shadow_.get(), "WEDGE_SHADOW_LEFT");
  }
  shadow_->SetPosition(wedge_->GetX(), wedge_->GetY());
  wedgeHighlight_->SetPosition(wedge_->GetX(), wedge_->GetY());
}

int32_t UIFlag::StretchAnchor() const {
  static const int32_t kAnchors[kPlacementCount] = {kTopLeft,     kTop,    kTopRight,
                                                    kBottomRight, kBottom, kBottomLeft};
  return placement_ >= 0 && placement_ < kPlacementCount ? kAnchors[placement_] : kTopLeft;
}

void UIFlag::GrowSprite(Sprite* sprite, int32_t fromW, int32_t fromH, int32_t toW, int32_t toH,
                        int32_t duration, bool blocking) {
  auto* grow = new ModifierMove(fromW, fromH, toW, toH, Duration(duration));
  sprite->AddModifier(blocking ? Blocking(grow) : grow, true);
}

void UIFlag::AnimateShow() {
  for (GameNode* child = GetComponents()->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (Sprite* sprite = ObjectCast<Sprite>(child)) sprite->SetAlpha(0);
  }
  AddModifier(new ModifierCallback(&UIFlag::StretchConnector, this), true);
  AddModifier(new ModifierWait(TuningConstants::UIFLAG_CONNECTOR_STRETCH_TIME), true);
  AddModifier(new ModifierCallback(&UIFlag::StretchFlag, this), true);
  AddModifier(new ModifierWait(TuningConstants::UIFLAG_FLAG_STRETCH_TIME_OUT +
                               2 * TuningConstants::UIFLAG_FLAG_STRETCH_TIME_IN),
              true);
  AddModifier(new ModifierCallback(&UIFlag::Activate, this), true);
}

void UIFlag::StretchConnector(void* data, GameNode*) {
  auto* self = static_cast<UIFlag*>(data);
  Sprite* connector = self->connector_.get();
  SetAnchorKeepPosition(connector, self->StretchAnchor());
  GrowSprite(connector, 1, 1, connector->GetWidth(), connector->GetHeight(),
             TuningConstants::UIFLAG_CONNECTOR_STRETCH_TIME, false);
  connector->SetAlpha(255);
}

void UIFlag::StretchFlag(void* data, GameNode*) {
  auto* self = static_cast<UIFlag*>(data);
  Sprite* connector = self->connector_.get();
  Sprite* flag = self->flag_.get();
  const int32_t anchor = self->StretchAnchor();
  SetAnchorKeepPosition(connector, anchor);
  SetAnchorKeepPosition(flag, anchor);
  const int32_t p = self->placement_;
  int32_t x0 = connector->GetX();
  if (TowardsLeft(p)) x0 -= connector->GetWidth();
  if (TowardsRight(p)) x0 += connector->GetWidth();
  int32_t y0 = flag->GetY();
  if (Below(p)) y0 += TuningConstants::UIFLAG_TOP_OFFSET;
  const int32_t timeIn = TuningConstants::UIFLAG_FLAG_STRETCH_TIME_IN;
  const int32_t w = flag->GetWidth();
  const int32_t h = flag->GetHeight();
  const auto bigW = static_cast<int32_t>(1.1 * w);
  const auto bigH = static_cast<int32_t>(1.1 * h);
  flag->AddModifier(
      new ModifierMoveInt(x0, y0, flag->GetX(), flag->GetY(), Duration(timeIn), &EaseLinear), true);
  GrowSprite(flag, 1, 1, bigW, bigH, timeIn, true);
  GrowSprite(flag, bigW, bigH, w, h, TuningConstants::UIFLAG_FLAG_STRETCH_TIME_OUT, true);
  flag->SetAlpha(255);
  if (!self->canWinWedge_) return;
  for (Sprite* sprite : {self->wedge_.get(), self->shadow_.get()}) {
    sprite->SetVisible(false);
    sprite->SetAlpha(255);
    sprite->AddModifier(new ModifierWait(flag), true);
    sprite->AddModifier(new ModifierVisibility(ModifierVisibility::kShow), true);
    GrowSprite(sprite, 1, 1, sprite->GetWidth(), sprite->GetHeight(), timeIn, true);
  }
}

void UIFlag::Activate(void* data, GameNode*) {
  auto* self = static_cast<UIFlag*>(data);
  self->active_ = true;
  if (!self->wedge_->IsVisible()) return;
  Sprite* highlight = self->wedgeHighlight_.get();
  highlight->AddModifier(new ModifierVisibility(ModifierVisibility::kShow), true);
  highlight->AddModifier(Blocking(new ModifierPulse(192, 0, 600, 600, 0, 0, -1)), true);
}

void UIFlag::FadeOut() {
  active_ = false;
  ClearModifiers();
  const int32_t fade = TuningConstants::UIFLAG_FADE_TIME;
  for (GameNode* child = GetComponents()->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    child->ClearModifiers();
    if (Sprite* sprite = ObjectCast<Sprite>(child)) {
      sprite->AddModifier(new ModifierAlpha(sprite->GetAlpha(), 0, Duration(fade)), true);
    }
  }
  AddModifier(new ModifierWait(fade), true);
  AddModifier(new ModifierCallback(&UIFlag::FinishFadeOut, this), true);
}

void UIFlag::FinishFadeOut(void* data, GameNode*) { static_cast<UIFlag*>(data)->SetFinished(true); }

bool UIFlag::HitTest(int32_t x, int32_t y) { return flag_->HitTest(x, y); }

bool UIFlag::OnMouseMove(int32_t x, int32_t y, uint32_t) {
  if (!active_) return false;
  const bool inside = flag_->HitTest(x, y);
  if (inside && !hovered_) {
    SetPicture(flag_.get(), FlagPictureKey() + "_HIGHLIGHT");
    hovered_ = true;
  } else if (!inside && hovered_) {
    SetPicture(flag_.get(), FlagPictureKey());
    hovered_ = false;
  }
  return false;
}

bool UIFlag::OnLeftDown(int32_t x, int32_t y, uint32_t, bool) {
  if (!active_ || !flag_->HitTest(x, y)) return false;
  // Where flags cover each other the one drawn on top takes the click, whichever flag
  // the dispatcher asks first.
  if (owner_ != nullptr && owner_->TopFlagAt(x, y) != this) return false;
  Ref<UIFlag> keep(this);
  Choose();
  if (owner_ != nullptr) owner_->Clear();
  return true;
}

void UIFlag::Choose() {
  if (owner_ != nullptr) owner_->ChooseSpace(spaceNumber_);
  auto* click = ObjectCast<SoundSample>(ResourceManager::GetResource("default", "SOUND_BUTTON"));
  if (click != nullptr) click->Play(255, 128, false);
}
