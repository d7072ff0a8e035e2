/*
 * Binds three class names to their static creators, so that the object factory can build them by
 * name.
 */
#include "platform/sound/SoundClasses.h"

#include "core/properties/ObjectFactory.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundNode.h"
#include "platform/sound/Stream.h"

void RegisterSoundClasses() {
  RegisterFactoryClass("Sound", &Sound::Create);
  RegisterFactoryClass("Stream", &Stream::Create);
  RegisterFactoryClass("SoundNode", &SoundNode::Create);
}
