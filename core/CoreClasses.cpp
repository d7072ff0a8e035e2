/*
 * Gives the object factory one entry per element of kVariableTypes, under that element's name,
 * then adds two fixed names with their Create functions.
 */
#include "core/CoreClasses.h"

#include <string>

#include "core/profiles/HighScoreEntry.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/scene/GameNode.h"

void RegisterCoreClasses() {
  for (const VariableType& type : kVariableTypes) {
    RegisterFactoryClass(std::string(type.name), type.store);
  }
  RegisterFactoryClass("GameNode", &GameNode::Create);
  RegisterFactoryClass("HighScoreEntry", &HighScoreEntry::Create);
}
