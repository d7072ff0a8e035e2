// Every class name the game's property files may use resolves in the factory once every
// layer and the game have registered.

#include <gtest/gtest.h>

#include <string>

#include "core/CoreClasses.h"
#include "core/properties/ObjectFactory.h"
#include "game/GameClasses.h"
#include "platform/PlatformClasses.h"
#include "rules/RulesClasses.h"
#include "tests/support/GameClassNames.h"
#include "ui/UiClasses.h"

TEST(GameFactoryNames, EveryNameResolvesOnceTheGameHasRegistered) {
  RegisterCoreClasses();
  RegisterRulesClasses();
  RegisterPlatformClasses();
  RegisterUiClasses();
  RegisterGameClasses();
  ASSERT_EQ(GameClassNames().size(), 60u);
  for (const std::string& name : GameClassNames()) {
    EXPECT_TRUE(ObjectFactory::Instance()->IsRegistered(name)) << name;
  }
  ObjectFactory::ReleaseInstance();
}
