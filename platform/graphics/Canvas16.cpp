#include "platform/graphics/Canvas16.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Canvas16, Canvas)

Canvas16::Canvas16(Surface* surface) : Canvas(surface) {}

Canvas16::~Canvas16() = default;
