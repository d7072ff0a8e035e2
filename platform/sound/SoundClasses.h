#pragma once
// Registers the sound's factory classes: the resource kinds "Sound" and "Stream" and
// the scene node "SoundNode". The platform's registration calls it at start-up.

void RegisterSoundClasses();
