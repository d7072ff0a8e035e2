#pragma once
// Registers the platform layer's factory classes; start-up calls it after
// RegisterCoreClasses.

void RegisterPlatformClasses();
