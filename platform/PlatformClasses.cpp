#include "platform/PlatformClasses.h"

#include "platform/graphics/GraphicsClasses.h"
#include "platform/sound/SoundClasses.h"

void RegisterPlatformClasses() {
  RegisterGraphicsClasses();
  RegisterSoundClasses();
}
