#pragma once
// Registers the toolkit's factory classes; start-up calls it after
// RegisterPlatformClasses.

void RegisterUiClasses();
