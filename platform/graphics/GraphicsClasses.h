#pragma once
// Registers the graphics layer's resource kinds with the object factory.

void RegisterGraphicsClasses();
