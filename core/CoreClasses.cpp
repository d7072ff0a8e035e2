#include "core/CoreClasses.h"

#include "core/scene/GameNode.h"
#include "core/properties/GlobalVariables.h"
#include "core/profiles/HighScoreEntry.h"
#include "core/properties/ObjectFactory.h"

void RegisterCoreClasses() {
  RegisterFactoryClass("Integer", &GlobalVariables::StoreInteger);
  RegisterFactoryClass("Double", &GlobalVariables::StoreDouble);
  RegisterFactoryClass("Float", &GlobalVariables::StoreFloat);
  RegisterFactoryClass("Boolean", &GlobalVariables::StoreBoolean);
  RegisterFactoryClass("String", &GlobalVariables::StoreString);
  RegisterFactoryClass("Text", &GlobalVariables::StoreText);
  RegisterFactoryClass("Node", &GlobalVariables::StoreNode);
  RegisterFactoryClass("Vector", &GlobalVariables::StoreVector);
  RegisterFactoryClass("GameNode", &GameNode::Create);
  RegisterFactoryClass("HighScoreEntry", &HighScoreEntry::Create);
}
