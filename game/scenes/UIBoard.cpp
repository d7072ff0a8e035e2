#include "game/scenes/UIBoard.h"

#include <cmath>
#include <utility>

#include "core/resources/ResourceManager.h"
#include "game/scenes/BoardMap.h"
#include "game/scenes/TokenSpaces.h"
#include "platform/graphics/Surface32.h"
#include "platform/graphics/SurfaceLock.h"
#include "rules/GameEventBus.h"
#include "rules/TuningConstants.h"
#include "ui/AdditiveSprite.h"
#include "ui/ModifierPulse.h"

ORBQUIZ_DEFINE_CLASS_RECORD(UIBoard, Sprite, Callback)

UIBoard* UIBoard::instance_ = nullptr;

namespace {

// The board sprites' x; their anchor, the hub's centre, stands there.
constexpr int32_t kBoardX = 250;
// Step-aside points are pushed out from their space's centre by this factor.
constexpr float kStepAsideSpread = 1.5f;

Surface* BoardPicture(const char* name) {
  return ObjectCast<Surface>(ResourceManager::GetResource(UIBoard::kSection, name));
}

uint32_t PixelAt(Surface* picture, int32_t x, int32_t y) {
  if (picture == nullptr || x < 0 || y < 0 || x >= picture->GetWidth() ||
      y >= picture->GetHeight()) {
    return 0;
  }
  return *Pixel32(picture, x, y);
}

// A 32-bit surface for a cut, or null when the source is not a 32-bit picture.
Surface* Lockable(Surface* picture) {
  return picture != nullptr && picture->BytesPerPixel() == 4 ? picture : nullptr;
}

// The white silhouette of `space` within the box: the map's alpha where the map names
// this space, transparent on every other space's pixels.
Ref<Surface32> CutGlow(Surface* map, const Rect& box, int32_t space) {
  Ref<Surface32> glow(CreateSurface32(box.width, box.height));
  if (!glow) return glow;
  glow->SetUsesAlpha(true);
  const SurfaceLock lock(map);
  for (int32_t y = 0; y < box.height; ++y) {
    for (int32_t x = 0; x < box.width; ++x) {
      const uint32_t pixel = lock.locked() ? PixelAt(map, box.x + x, box.y + y) : 0;
      const bool own = static_cast<int32_t>((pixel >> 16) & 0xFF) == space;
      *Pixel32(glow.get(), x, y) = (own ? pixel & 0xFF000000u : 0u) | 0x00FFFFFFu;
    }
  }
  return glow;
}

// The box of `source` with the alpha of the space's glow.
Ref<Surface32> CutWithAlpha(Surface* source, const Rect& box, Surface32* glow) {
  Ref<Surface32> cut(CreateSurface32(box.width, box.height));
  if (!cut || !glow) return cut;
  cut->SetUsesAlpha(true);
  const SurfaceLock lock(source);
  for (int32_t y = 0; y < box.height; ++y) {
    for (int32_t x = 0; x < box.width; ++x) {
      const uint32_t colour = lock.locked() ? PixelAt(source, box.x + x, box.y + y) : 0;
      *Pixel32(cut.get(), x, y) = (colour & 0x00FFFFFFu) | (*Pixel32(glow, x, y) & 0xFF000000u);
    }
  }
  return cut;
}

Sprite* MakeCutSprite() {
  auto* sprite = new Sprite(0, 0, nullptr);
  sprite->SetAlpha(0);
  return sprite;
}

// The glows add their white onto whatever lies under them.
Sprite* MakeGlowSprite() {
  auto* sprite = new AdditiveSprite(0, 0, nullptr);
  sprite->SetAlpha(0);
  return sprite;
}

}  // namespace

UIBoard::UIBoard() : Sprite(0, 0, nullptr) {
  if (GameEventBus* bus = GameEventBus::Instance()) {
    bus->AddPlayerListener(this);
    bus->AddGameListener(this);
  }
  boardFile_ = new PropertyFile(kBoardFile);
  boardFile_->LoadAll();

  board_ = MakeBoardSprite("BOARD");
  empty_ = MakeBoardSprite("BOARD_EMPTY");
  edges_ = MakeBoardSprite("BOARD_EDGES");
  Ref<Surface> board(BoardPicture("BOARD"));
  Ref<Surface> map(BoardPicture("BOARD_MAP"));
  Ref<Surface> highlight(BoardPicture("BOARD_HIGHLIGHT"));

  for (Sprite* sprite : {board_.get(), empty_.get()}) AddChild(sprite);
  for (int32_t n = 1; n <= kSpaceCount; ++n) {
    Ref<UIPosition>& space = spaces_[static_cast<size_t>(n - 1)];
    space = new UIPosition(n);
    space->SetVisible(false);
    AddChild(space.get());
  }
  for (Ref<Sprite>& glow : glows_) {
    glow = MakeGlowSprite();
    AddChild(glow.get());
  }
  for (Ref<Sprite>& sprite : highlightSprites_) {
    sprite = MakeCutSprite();
    AddChild(sprite.get());
  }
  AddChild(edges_.get());

  const BoardMap cuts(Lockable(map.get()));
  CutSpaces(cuts, Lockable(board.get()), Lockable(highlight.get()), Lockable(map.get()));
  ReadPositions();
  PlaceSpaces(cuts);
}

UIBoard::~UIBoard() {
  // The game screen may have let the bus go before its tree.
  if (GameEventBus* bus = GameEventBus::Instance()) {
    bus->RemoveGameListener(this);
    bus->RemovePlayerListener(this);
  }
  // A wheel still waiting would call back into this view.
  if (wheelLink_) wheelLink_->Finish();
  if (edges_) edges_->SetFinished(true);
  for (int32_t i = 0; i < kSpaceCount; ++i) {
    for (GameNode* node : {static_cast<GameNode*>(highlightSprites_[static_cast<size_t>(i)].get()),
                           static_cast<GameNode*>(glows_[static_cast<size_t>(i)].get()),
                           static_cast<GameNode*>(spaces_[static_cast<size_t>(i)].get())}) {
      node->SetFinished(true);
    }
  }
  if (empty_) empty_->SetFinished(true);
  if (board_) board_->SetFinished(true);
}

UIBoard* UIBoard::Create() {
  auto* board = new UIBoard();
  board->AddRef();
  ReleaseInstance();
  instance_ = board;
  return board;
}

void UIBoard::ReleaseInstance() {
  UIBoard* board = std::exchange(instance_, nullptr);
  if (board != nullptr) board->Release();
}

Sprite* UIBoard::MakeBoardSprite(const char* picture) {
  // A missing picture leaves an empty sprite: the board then shows less, but stands.
  auto* sprite = new Sprite(0, 0, BoardPicture(picture));
  sprite->SetAnchorPoint(TuningConstants::BOARD_ANCHOR_X, TuningConstants::BOARD_ANCHOR_Y);
  sprite->SetX(static_cast<int32_t>(TuningConstants::BOARD_ANCHOR_X));
  sprite->SetY(static_cast<int32_t>(TuningConstants::BOARD_ANCHOR_Y));
  sprite->SetVisible(false);
  return sprite;
}

void UIBoard::CutSpaces(const BoardMap& cuts, Surface* board, Surface* highlight, Surface* map) {
  for (int32_t n = 1; n <= kSpaceCount; ++n) {
    const Rect& box = cuts.Space(n).box;
    const auto i = static_cast<size_t>(n - 1);
    Ref<Surface32> glow = CutGlow(map, box, n);
    highlightSprites_[i]->SetImage(CutWithAlpha(highlight, box, glow.get()).get());
    spaces_[i]->SetImage(CutWithAlpha(board, box, glow.get()).get());
    glows_[i]->SetImage(glow.get());
  }
}

void UIBoard::ReadPositions() {
  PropertyVector* positions = boardFile_->GetVector("positions");
  for (const Ref<PropertyAbstract>& entry : positions->Children()) {
    PropertyNode* node = entry->AsNode();
    if (node == nullptr) continue;
    // A number outside the board (a missing one reads 0) has no space to describe.
    UIPosition* space = GetSpace(node->GetInt("idPosition", 0));
    if (space == nullptr) continue;
    space->SetCenter(node->GetInt("centerx", 0), node->GetInt("centery", 0));
    space->SetPassThrough(node->GetInt("passthroughx", 0), node->GetInt("passthroughy", 0));
  }
}

void UIBoard::PlaceSpaces(const BoardMap& cuts) {
  const int32_t dx = kBoardX - static_cast<int32_t>(TuningConstants::BOARD_ANCHOR_X);
  for (Sprite* sprite : {board_.get(), empty_.get(), edges_.get()}) sprite->SetX(kBoardX);
  for (int32_t n = 1; n <= kSpaceCount; ++n) {
    const auto i = static_cast<size_t>(n - 1);
    const BoardMapSpace& cut = cuts.Space(n);
    for (Sprite* sprite :
         {static_cast<Sprite*>(spaces_[i].get()), glows_[i].get(), highlightSprites_[i].get()}) {
      sprite->SetPosition(cut.box.x + dx, cut.box.y);
    }
    UIPosition* space = spaces_[i].get();
    std::vector<PointF> points;
    for (const PointF& p : cut.stepAside) {
      const auto x = static_cast<int32_t>(std::lround(p.x)) + dx;
      const auto y = static_cast<int32_t>(std::lround(p.y));
      points.push_back(PointF{
          static_cast<float>(space->GetCenterX() + kStepAsideSpread * (x - space->GetCenterX())),
          static_cast<float>(space->GetCenterY() + kStepAsideSpread * (y - space->GetCenterY()))});
    }
    space->SetStepAsidePoints(std::move(points));
  }
}

UIPosition* UIBoard::GetSpace(int32_t space) const {
  return BoardMap::IsSpace(space) ? spaces_[static_cast<size_t>(space - 1)].get() : nullptr;
}

Sprite* UIBoard::GetGlow(int32_t space) const {
  return BoardMap::IsSpace(space) ? glows_[static_cast<size_t>(space - 1)].get() : nullptr;
}

Sprite* UIBoard::GetHighlight(int32_t space) const {
  return BoardMap::IsSpace(space) ? highlightSprites_[static_cast<size_t>(space - 1)].get()
                                  : nullptr;
}

UIPosition* UIBoard::SpaceAt(int32_t x, int32_t y) {
  for (const Ref<UIPosition>& space : spaces_) {
    if (space->ContainsPoint(x, y)) return space.get();
  }
  return nullptr;
}

void UIBoard::AddHighlight(int32_t space) { highlights_.push_back(space); }

void UIBoard::AddHighlights(const std::vector<int32_t>& spaces) {
  for (int32_t space : spaces) AddHighlight(space);
}

void UIBoard::ShowHighlights(int32_t cycles) {
  for (int32_t space : highlights_) {
    Sprite* sprite = GetHighlight(space);
    if (sprite == nullptr) continue;
    sprite->SetAlpha(0);
    sprite->ClearModifiers();
    auto* pulse = new ModifierPulse(0, 255, 300, 300, 0, 0, cycles);
    sprite->AddModifier(pulse, true);
  }
}

void UIBoard::OnPlayersReady(GameEvent* /*event*/) {
  TokenSpaces* spaces = TokenSpaces::Instance();
  if (spaces == nullptr) return;
  for (int32_t space = 1; space <= TokenSpaces::kSpaceCount; ++space) spaces->LayoutTokens(space);
}

void UIBoard::OnChooseDestination(PlayerEvent* event) {
  if (auto* targets = dynamic_cast<PlayerEventTargets*>(event)) AddHighlights(targets->targets);
}

void UIBoard::OnArrival(PlayerEvent* event) {
  for (int32_t i = 0; i < kSpaceCount; ++i) {
    for (Sprite* sprite :
         {glows_[static_cast<size_t>(i)].get(), highlightSprites_[static_cast<size_t>(i)].get()}) {
      sprite->SetAlpha(0);
      sprite->ClearModifiers();
    }
  }
  highlights_.clear();
  SpinOnHubArrival(event);
}
