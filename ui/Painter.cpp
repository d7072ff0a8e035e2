#include "ui/Painter.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Painter, Object)

Painter::~Painter() = default;
