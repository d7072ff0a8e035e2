#pragma once
// Registers the rules layer's factory classes; start-up calls it after
// RegisterCoreClasses.

void RegisterRulesClasses();
