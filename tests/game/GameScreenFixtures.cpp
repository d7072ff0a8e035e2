#include "tests/game/GameScreenFixtures.h"

#include <cstdlib>
#include <fstream>

#include "core/CoreClasses.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/properties/PropertyValue.h"
#include "game/GameClasses.h"
#include "game/dialogs/DialogGameSetupTimeAttack.h"
#include "game/dialogs/HintManager.h"
#include "game/scenes/SceneGame.h"
#include "platform/PlatformClasses.h"
#include "platform/sound/SoundDevice.h"
#include "portal/PortalServices.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GameStateMachine.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/RulesClasses.h"
#include "rules/TuningConstants.h"
#include "ui/DialogStore.h"
#include "ui/UiClasses.h"

const char kScreenDefinitions[] = R"(<root><Node id="dialogs">
  <SceneGame id="SCENE_GAME">
    <Vector id="scenecomponents">
      <Sprite name="BACKGROUND_FADE_0"/><Sprite name="BACKGROUND_FADE_1"/>
      <Sprite name="BACKGROUND_FADE_2"/><Sprite name="GAMENODE_BOARD"/>
      <Sprite name="GAMENODE_PATH"/><Sprite name="GAMENODE_FLAGS"/>
      <Sprite name="GAMENODE_TOKENRENDERER"/><Sprite name="GAMENODE_TOKEN"/>
      <Sprite name="GAMENODE_ANIM"/><Sprite name="GAMENODE_HIGHLIGHTMOVER"/>
      <Sprite name="GAMENODE_PLAYER"/><Sprite name="GAMENODE_SOUND"/>
      <Sprite name="GAMEMODE"/><Sprite name="UIROLL" visible="false"/>
      <Sprite name="UIWEDGE"/><Label name="LABEL_STATUS" width="100" height="20"/>
      <Button name="BUTTON_PAUSE" x="400" y="420" width="40" height="40"/>
      <Button name="BUTTON_MENU" x="450" y="420" width="40" height="40"/>
    </Vector>
  </SceneGame>
  <SceneGame id="SCENE_GAME_BARE"/>
  <SceneOrbquiz id="SCENE_PLAIN"/>
  <SceneTitle id="SCENE_TITLE">
    <Vector id="scenecomponents">
      <Sprite name="LOADING_BAR" x="100" y="300" width="200" height="10"/>
      <Button name="BUTTON_START" x="280" y="340" width="80" height="80" alpha="0"/>
      <Label name="PLAY_TEXT" y="430" width="640" height="20" alpha="0"/>
      <Label name="OLVEX_URL" y="456" width="640" height="20" color="#ffc23d"/>
    </Vector>
  </SceneTitle>
  <SceneOrbquiz id="SCENE_OTHER"/>
  <FadeBlackTransition id="TRANSITION_DEFAULT" time="100" wait="false"/>
  <DialogPause id="DIALOG_PAUSE" autocenter="true" width="200" height="100">
    <Vector id="components"><Button name="BUTTON_CLOSE" x="10" y="10" width="50" height="30"/></Vector>
  </DialogPause>
  <DialogMenu id="DIALOG_MENU" autocenter="true" width="200" height="100"/>
  <DialogOrbquiz id="DIALOG_ADVERT"/>
  <DialogOrbquiz id="DIALOG_LEVELENDTIMEATTACK"/>
  <DialogOrbquiz id="DIALOG_CENTRED" autocenter="true" width="300" height="200" x="7" y="9"/>
  <DialogOrbquiz id="DIALOG_ODD" autocenter="true" width="501" height="401" x="7" y="9"/>
  <DialogOrbquiz id="DIALOG_PLACED" autocenter="false" width="300" height="200" x="7" y="9"/>
  <DialogOrbquiz id="DIALOG_DARK" dodarkenbackground="true" width="200" height="100" x="120" y="80">
    <Vector id="components"><Sprite name="MARK" x="10" y="20" width="4" height="4"/></Vector>
  </DialogOrbquiz>
</Node></root>)";

namespace {

void StoreString(const char* name, const char* value) {
  Ref<PropertyValue> entry(new PropertyValue(name, value, Typing::Untyped));
  GlobalVariables::StoreString(entry.get());
}

}  // namespace

void GameScreenTest::SetUp() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  RegisterCoreClasses();
  RegisterRulesClasses();
  RegisterPlatformClasses();
  RegisterUiClasses();
  RegisterGameClasses();
  GlobalVariables::Create();
  StoreString("GAME_KEY_RESTART", "r");
  StoreString("GAME_KEY_PAUSE", "p");
  StoreString("GAME_KEY_SOUND", "s");
  TuningConstants::DIALOG_FADE_TIME = kTestFadeMs;
  TuningConstants::DIALOG_BACKGROUND_ALPHA = kTestDarkAlpha;
  TuningConstants::SPEAKER_X = 582;
  TuningConstants::SPEAKER_Y = 416;
  window = new GameWindow();
  window->SetWidth(640);
  window->SetHeight(480);
  window->CreateMessageListeners();
  SetGameWindow(window.get());
  manager = SceneManager::Create();
  std::string definitions = kScreenDefinitions;
  definitions.insert(definitions.rfind("</Node></root>"), MoreDefinitions());
  const std::string path = dir.File("dialogs.xml");
  std::ofstream(path) << definitions;
  DialogStore::Create(path);
}

void GameScreenTest::TearDown() {
  manager = nullptr;
  SceneManager::ReleaseInstance();
  DialogStore::ReleaseInstance();
  GameController::ReleaseInstance();
  GameEventBus::ReleaseInstance();
  HintManager::ReleaseInstance();
  PortalServices::Destroy();
  SoundDevice::ReleaseInstance();
  ReleaseGameWindow();
  window = nullptr;
  GlobalVariables::ReleaseInstance();
  ObjectFactory::ReleaseInstance();
}

void GameScreenTest::StartPortal() {
  PortalParameters parameters;
  parameters.codebaseHost = "";  // no report goes out
  PortalServices::Create(parameters, [](const std::string&, const std::string&) {});
}

Scene* GameScreenTest::MakeCurrent(const std::string& name) {
  Ref<Scene> scene(DialogStore::Instance()->CreateDialogAs<Scene>(name));
  if (!scene) return nullptr;
  scene->SetName(name);
  manager->AddScene(name, scene.get());
  manager->SetNextScene(scene.get());
  Frame();
  return scene.get();
}

SceneGame* GameScreenTest::MakeGameScreen() {
  return ObjectCast<SceneGame>(MakeCurrent("SCENE_GAME"));
}

void GameScreenTest::Run(int32_t ms) {
  for (int32_t passed = 0; passed < ms; passed += 16) Frame(16);
}

void TimeAttackScreenTest::SetUp() {
  GameScreenTest::SetUp();
  PlayerStore* store = PlayerStore::Create("1", false);
  auto* profile = new OrbquizVintarPlayer("ann");
  store->AddPlayer(profile);
  store->SetCurrentPlayer(profile);
  game = MakeGameScreen();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(DialogGameSetupTimeAttack::BuildTimeAttackGame(0));
}

void TimeAttackScreenTest::TearDown() {
  PlayerStore::ReleaseInstance();
  GameScreenTest::TearDown();
}

int32_t TimeAttackScreenTest::GameState() {
  return GameController::Instance()->GetStateMachine()->GetState();
}
