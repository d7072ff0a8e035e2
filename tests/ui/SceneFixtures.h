#pragma once
// A toolkit test's world: the classes registered (the test widgets too), a 640 x 480
// game window without a display, a dialog store read from the test's definitions and
// a scene manager.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/CoreClasses.h"
#include "core/properties/ObjectFactory.h"
#include "platform/GameWindow.h"
#include "platform/PlatformClasses.h"
#include "tests/support/TempDir.h"
#include "tests/ui/TestWidgets.h"
#include "ui/DialogStore.h"
#include "ui/SceneManager.h"
#include "ui/UiClasses.h"

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreClasses();
    RegisterPlatformClasses();
    RegisterUiClasses();
    RegisterTestWidgets();
    window = new GameWindow();
    window->SetWidth(640);
    window->SetHeight(480);
    SetGameWindow(window.get());
    manager = SceneManager::Create();
  }
  void TearDown() override {
    manager = nullptr;
    SceneManager::ReleaseInstance();
    DialogStore::ReleaseInstance();
    ReleaseGameWindow();
    window = nullptr;
    ObjectFactory::ReleaseInstance();
  }

  // Loads the definitions: `body` goes inside <root>.
  DialogStore* Definitions(const std::string& body) {
    const std::string path = dir.File("dialogs.xml");
    std::ofstream(path) << "<root>" << body << "</root>";
    return DialogStore::Create(path);
  }

  TempDir dir;
  Ref<GameWindow> window;
  Ref<SceneManager> manager;
};

// Mouse messages as the window queues them.
inline LPARAM Point(int32_t x, int32_t y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) |
                             (static_cast<uint32_t>(x) & 0xFFFF));
}
