#include "platform/PlatformClasses.h"

#include "platform/graphics/GraphicsClasses.h"

void RegisterPlatformClasses() { RegisterGraphicsClasses(); }
