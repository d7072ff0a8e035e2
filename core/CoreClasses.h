#pragma once
// Registers the framework's own factory classes. Start-up calls the registration of
// every layer explicitly; nothing relies on static initialisers, which the linker may
// drop from a static library.

void RegisterCoreClasses();
