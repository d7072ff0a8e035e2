#include "core/CoreClasses.h"

#include "core/GameNode.h"
#include "core/GlobalVariables.h"
#include "core/HighScoreEntry.h"
#include "core/ObjectFactory.h"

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
