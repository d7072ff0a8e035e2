// Every class name the game's property files may use resolves in the factory once every
// layer and the game have registered, but for the screens still to be written.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/CoreClasses.h"
#include "core/properties/ObjectFactory.h"
#include "game/GameClasses.h"
#include "platform/PlatformClasses.h"
#include "rules/RulesClasses.h"
#include "tests/support/GameClassNames.h"
#include "ui/UiClasses.h"

namespace {

// The game's screens and dialogs not written yet. A name leaves this list when its class
// registers (the test says which).
const std::set<std::string> kNotWrittenYet = {};

}  // namespace

TEST(GameFactoryNames, EveryNameResolvesOnceTheGameHasRegistered) {
  RegisterCoreClasses();
  RegisterRulesClasses();
  RegisterPlatformClasses();
  RegisterUiClasses();
  RegisterGameClasses();
  ASSERT_EQ(GameClassNames().size(), 60u);
  for (const std::string& name : GameClassNames()) {
    const bool registered = ObjectFactory::Instance()->IsRegistered(name);
    if (kNotWrittenYet.count(name)) {
      EXPECT_FALSE(registered) << name << " is registered now: drop it from kNotWrittenYet";
    } else {
      EXPECT_TRUE(registered) << name;
    }
  }
  ObjectFactory::ReleaseInstance();
}
