#pragma once
// Registers the rules layer's factory classes and joins the question dealer and the
// game recorder to every game controller; start-up calls it after RegisterCoreClasses.

void RegisterRulesClasses();

// The game controller's hooks: every new game deals from the process-wide question
// dealer (when one exists), and every controller has a game recorder while it lives.
void InstallGameControllerHooks();
