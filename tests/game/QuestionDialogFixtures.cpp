#include "tests/game/QuestionDialogFixtures.h"

#include <fstream>

#include "core/crypto/Random.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyValue.h"
#include "core/properties/PropertyVector.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/MediaArchive.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIWedge.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/PlayerEvent.h"
#include "rules/PlayerList.h"
#include "rules/SectionScore.h"
#include "rules/TuningConstants.h"
#include "rules/TurnState.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "ui/Button.h"
#include "ui/DialogStore.h"
#include "ui/Scene.h"

// The answer buttons are 200 x 120 sheets of four 30-pixel frames, anchored at their
// left middle as the layout expects; labels without a font keep their sizes.
const char kQuestionDefinitions[] = R"(<root><Node id="dialogs">
  <DialogQuestionTimeAttack id="DIALOG_QUESTION_TIMEATTACK" x="50" y="20" width="400" height="360">
    <Vector id="components">
      <Sprite name="SPRITE_BACKGROUND" x="0" y="0" width="400" height="360"/>
      <Label name="LABEL_CATEGORY" x="20" y="10" width="360" height="20"/>
      <Label name="LABEL_QUESTION" x="20" y="40" width="360" height="40"/>
      <Sprite name="SPRITE_TIMEBAR_FULL" anchorpoint="top" x="200" y="330" width="300" height="10"/>
      <Button name="BUTTON_ANSWER0" anchorpoint="left" x="100" y="0" width="200" height="120"/>
      <Button name="BUTTON_ANSWER1" anchorpoint="left" x="100" y="0" width="200" height="120"/>
      <Button name="BUTTON_ANSWER2" anchorpoint="left" x="100" y="0" width="200" height="120"/>
      <Button name="BUTTON_ANSWER3" anchorpoint="left" x="100" y="0" width="200" height="120"/>
      <Label name="LABEL_ANSWER0" anchorpoint="left" x="104" y="0" width="192" height="20"/>
      <Label name="LABEL_ANSWER1" anchorpoint="left" x="104" y="0" width="192" height="20"/>
      <Label name="LABEL_ANSWER2" anchorpoint="left" x="104" y="0" width="192" height="20"/>
      <Label name="LABEL_ANSWER3" anchorpoint="left" x="104" y="0" width="192" height="20"/>
      <Sprite name="SPRITE_CLICK" anchorpoint="left" width="200" height="30" visible="false"/>
      <Sprite name="SPRITE_WRONG" anchorpoint="left" width="200" height="30" visible="false"/>
      <Sprite name="SPRITE_RIGHT" anchorpoint="left" width="200" height="30" visible="false"/>
      <Sprite name="SPRITE_FLOATER_RIGHT" anchorpoint="center" x="200" y="60" width="100" height="40" visible="false"/>
      <Sprite name="SPRITE_FLOATER_TIMEOUT" anchorpoint="center" x="200" y="60" width="100" height="40" visible="false"/>
      <Label name="LABEL_FLOATER_SCORE" anchorpoint="center" x="200" y="300" width="100" height="20" visible="false"/>
      <Label name="LABEL_FLOATER_CHAIN" anchorpoint="center" x="200" y="270" width="100" height="20" visible="false"/>
    </Vector>
  </DialogQuestionTimeAttack>
  <DialogQuestionTimeAttack id="DIALOG_QUESTION_FONTS" width="400" height="360">
    <Vector id="components">
      <Sprite name="SPRITE_BACKGROUND" width="400" height="360"/>
      <Label name="LABEL_CATEGORY" x="20" y="10" width="360" height="20"/>
      <Label name="LABEL_QUESTION" x="20" y="40" width="300" height="20" autofitsize="false"
             wrapstyle="wordwrap" font="FONT_VAG_MASK_12_QUESTION" section="default"/>
      <Button name="BUTTON_ANSWER0" anchorpoint="left" x="20" width="320" height="160"/>
      <Button name="BUTTON_ANSWER1" anchorpoint="left" x="20" width="320" height="160"/>
      <Button name="BUTTON_ANSWER2" anchorpoint="left" x="20" width="320" height="160"/>
      <Button name="BUTTON_ANSWER3" anchorpoint="left" x="20" width="320" height="160"/>
      <Label name="LABEL_ANSWER0" anchorpoint="left" x="24" width="200" height="20" autofitsize="false"
             wrapstyle="wordwrap" font="FONT_VAG_MASK_12_ANSWER" section="default"/>
      <Label name="LABEL_ANSWER1" anchorpoint="left" x="24" width="200" height="20" autofitsize="false"
             wrapstyle="wordwrap" font="FONT_VAG_MASK_12_ANSWER" section="default"/>
      <Label name="LABEL_ANSWER2" anchorpoint="left" x="24" width="200" height="20" autofitsize="false"
             wrapstyle="wordwrap" font="FONT_VAG_MASK_12_ANSWER" section="default"/>
      <Label name="LABEL_ANSWER3" anchorpoint="left" x="24" width="200" height="20" autofitsize="false"
             wrapstyle="wordwrap" font="FONT_VAG_MASK_12_ANSWER" section="default"/>
      <Sprite name="SPRITE_CLICK"/><Sprite name="SPRITE_WRONG"/><Sprite name="SPRITE_RIGHT"/>
      <Sprite name="SPRITE_FLOATER_RIGHT"/>
    </Vector>
  </DialogQuestionTimeAttack>
  <SceneGame id="SCENE_GAME_WEDGE">
    <Vector id="scenecomponents"><UIWedge name="UIWEDGE"/></Vector>
  </SceneGame>
</Node></root>)";

namespace {

void StoreIntegers(const std::string& name, std::initializer_list<int32_t> values) {
  Ref<PropertyVector> vector(new PropertyVector(name));
  for (int32_t value : values)
    vector->Add(new PropertyValue("", std::to_string(value), std::string("Integer")));
  GlobalVariables::StoreVector(vector.get());
}

}  // namespace

AnswerRecord::AnswerRecord() { GameEventBus::Instance()->AddPlayerListener(this); }

AnswerRecord::~AnswerRecord() {
  if (GameEventBus* bus = GameEventBus::Instance()) bus->RemovePlayerListener(this);
}

void AnswerRecord::OnAnswerResult(PlayerEvent* event) {
  auto* data = static_cast<PlayerEventData*>(event);
  lines.push_back("38 " + std::to_string(data->ResultKind()) + " " + std::to_string(data->Score()));
}

void QuestionDialogTest::SetUp() {
  GameScreenTest::SetUp();
  TuningConstants::DIALOGQUESTION_TIMEATTACK_TIME_NORMAL = 10000;
  TuningConstants::DIALOGQUESTION_TIMEATTACK_TIME_HARD = 5000;
  TuningConstants::QUESTION_HEIGHT = 64;
  TuningConstants::QUESTION_OFFSET = 12;
  TuningConstants::ANSWER_HEIGHT = 30;
  TuningConstants::ANSWER_OFFSET = 6;
  TuningConstants::QUESTION_FADETIME = 100;
  TuningConstants::ANSWER_FADEDELAY = 100;
  TuningConstants::ANSWER_FADETIME = 100;
  TuningConstants::QUESTION_FLOATER_FADETIME = 200;
  TuningConstants::QUESTION_FLOATER_DURATION = 800;
  TuningConstants::QUESTION_FLOATER_LOCATION = 150;
  const std::string path = dir.File("questions.xml");
  std::ofstream(path) << kQuestionDefinitions;
  DialogStore::Instance()->AddFile(path);
  DialogStore::Instance()->Load();
  Random::CreateGlobal();
  StoreIntegers("SCORE_SECTION_SIZE", {25, 50, 75, 100});
  StoreIntegers("SCORE_SECTION_VALUE", {100, 250, 500, 1000});
  ResetSectionScoreTable();
  PlayerStore::Create("", false);
  Ref<OrbquizVintarPlayer> made(new OrbquizVintarPlayer(std::string("Ada")));
  PlayerStore::Get()->AddPlayer(made.get());
  PlayerStore::Get()->SetCurrentPlayer(made.get());
  profile = made.get();
  scene = MakeCurrent("SCENE_PLAIN");
}

void QuestionDialogTest::TearDown() {
  if (scene != nullptr) {
    for (const char* name : {"DIALOG_QUESTION_TIMEATTACK", "DIALOG_BONUS"}) {
      if (Dialog* open = Scene::FindDialog(scene, name)) {
        const Ref<Dialog> keep(open);
        Scene::HideDialog(scene, open);
        Scene::RemoveDialog(scene, name);
      }
    }
  }
  dialog = nullptr;
  CurrentQuestion = nullptr;
  answers.reset();
  GameScreenTest::TearDown();
  if (fontsLoaded_) {
    ResourceManager::Shutdown();
    MediaArchive::ReleaseInstance();
  }
  PlayerStore::ReleaseInstance();
  Random::ReleaseGlobal();
}

void QuestionDialogTest::StartGame(int32_t difficulty, int32_t space) {
  // A game screen made first brings its own bus.
  if (GameEventBus::Instance() == nullptr) GameEventBus::Create();
  {
    // Without the media archive the controller reads the board from the current folder.
    ScopedCurrentFolder inSources(ORBQUIZ_SOURCE_DIR);
    GameController::Create();
  }
  Ref<GameRules> rules(new GameRules());
  rules->mode = GameModeTimeAttack;
  rules->difficulty = difficulty;
  rules->wedgesNeeded = 6;
  Ref<PlayerList> players(new PlayerList());
  players->Add(new GamePlayer("Ada", GamePlayer::kNoColor));
  ASSERT_TRUE(GameController::Instance()->StartGame(rules.get(), new TurnState(), players.get()));
  GameController::Instance()->GetStateMachine()->HandleEvent(GameMachineBeginPlay);
  Player()->SetSpace(space);
  // As on arriving on a space that asks a question.
  Player()->GetStateMachine()->SetState(PlayerAnswering);
  answers = std::make_unique<AnswerRecord>();
}

UIWedge* QuestionDialogTest::ShowWedge(int32_t category) {
  Ref<SceneGame> screen(DialogStore::Instance()->CreateDialogAs<SceneGame>("SCENE_GAME_WEDGE"));
  if (!screen) return nullptr;
  manager->AddScene("SCENE_GAME", screen.get());
  screen->Load();
  auto* wedge = ObjectCast<UIWedge>(screen->GetWedge());
  if (wedge == nullptr) return nullptr;
  // The game screen puts it beside the box; here it joins the current scene.
  scene->GetRoot()->AddChild(wedge);
  wedge->SetCategory(category);
  wedge->Show();
  return wedge;
}

bool QuestionDialogTest::LoadGameFonts() {
  fontsLoaded_ = true;
  MediaArchive::Create(std::string(ORBQUIZ_BINARY_DIR) + "/media.dat", kStoragePlainArchive);
  ResourceManager* resources = ResourceManager::Create();
  if (resources == nullptr) return false;
  resources->AddDefinitionFile(ResourceManager::kDefinitionFile);
  resources->ReadSections();
  resources->Activate();
  return resources->LoadSection("default") && resources->WaitForRequested(20000);
}

BitmapFont* QuestionDialogTest::GameFont(int32_t size, const char* kind) {
  return ObjectCast<BitmapFont>(ResourceManager::GetResource(
      "default", "FONT_VAG_MASK_" + std::to_string(size) + "_" + kind));
}

GamePlayer* QuestionDialogTest::Player() const {
  GameController* controller = GameController::Instance();
  return controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
}

Ref<Question> QuestionDialogTest::MakeQuestion(int32_t category,
                                               const std::vector<std::u16string>& answers,
                                               const std::u16string& text) {
  Ref<Question> question(new Question(1, text, category));
  for (const std::u16string& answer : answers) question->AddAnswer(answer);
  return question;
}

DialogQuestionTimeAttack* QuestionDialogTest::Open(Question* question, const std::string& name) {
  dialog = ObjectCast<DialogQuestionTimeAttack>(Scene::GetDialog(scene, name, true));
  if (dialog == nullptr) return nullptr;
  CurrentQuestion = question;
  Scene::ShowDialog(scene, dialog);
  return dialog;
}

bool QuestionDialogTest::RunUntilAnswering(int32_t ms) {
  for (int32_t passed = 0; passed < ms && !QuestionTimeRunning; passed += 16) Frame(16);
  return QuestionTimeRunning;
}

bool QuestionDialogTest::RunUntilClosed(const std::string& name, int32_t ms) {
  for (int32_t passed = 0; passed < ms && Scene::FindDialog(scene, name) != nullptr; passed += 16)
    Frame(16);
  return Scene::FindDialog(scene, name) == nullptr;
}

void QuestionDialogTest::Click(int position) {
  DialogQuestion::OnAnswerClicked(dialog, dialog->GetAnswerButton(position));
}
