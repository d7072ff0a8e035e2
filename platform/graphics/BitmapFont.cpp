#include "platform/graphics/BitmapFont.h"

ORBQUIZ_DEFINE_CLASS_RECORD(BitmapFont, Object)

BitmapFont::BitmapFont() = default;

BitmapFont::~BitmapFont() = default;

void BitmapFont::DrawText(Canvas*, const WString&, int32_t, int32_t) {}
