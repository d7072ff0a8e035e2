#include "game/scenes/UIWedge.h"

ORBQUIZ_DEFINE_CLASS_RECORD(UIWedge, Sprite)

void SpawnSparkle(GameNode*, int32_t, int32_t, int32_t) {}

UIWedge::UIWedge(PropertyNode* node) : Sprite(node) {
  SetVisible(false);
  SetDirty(true);
}

UIWedge::~UIWedge() = default;

Object* UIWedge::Create(PropertyNode* node) { return new UIWedge(node); }

void UIWedge::SetCategory(int category) { category_ = category; }

void UIWedge::Show() {}

void UIWedge::MoveToMiddle(void* context, ModifierCallback::Function function) {
  doneContext_ = context;
  doneFunction_ = function;
}

void UIWedge::MoveToToken(void* context, ModifierCallback::Function function) {
  doneContext_ = context;
  doneFunction_ = function;
}

void UIWedge::ShakeAndVanish(void* context, ModifierCallback::Function function) {
  doneContext_ = context;
  doneFunction_ = function;
}

void UIWedge::Update(int32_t elapsed) { Sprite::Update(elapsed); }
