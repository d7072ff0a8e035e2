/*
 * Carries a test library from the host's window to a running game, and drives the whole game into
 * a solitaire match. The Open methods build on each other: window and classes, then the build's
 * media, then the game screen's sections; StartFrames comes last and makes the timer that Frame
 * steps. The free functions set up rules, players, board and dice for either kind of library.
 * SolitaireTestGame moves through its stages one frame at a time, waiting for the profile and then
 * for the set-up dialog before it starts its own game.
 */
#include "tests/game/plugin/GameTestLibrary.h"

#include "core/CoreClasses.h"
#include "core/crypto/Random.h"
#include "game/GameClasses.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/SceneOrbquiz.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIPlayer.h"
#include "platform/FrameTimer.h"
#include "platform/PlatformClasses.h"
#include "platform/PluginWindow.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PlayerList.h"
#include "rules/QuestionDealer.h"
#include "rules/RulesClasses.h"
#include "rules/TurnState.h"
#include "tests/game/plugin/BuildMedia.h"
#include "ui/Dialog.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"
#include "ui/Sprite.h"
#include "ui/UiClasses.h"

namespace {

constexpr const char* kSetUpDialog = "DIALOG_GAMESETUPTIMEATTACK";

}  // namespace

void GameTestLibrary::Frame() { TheFrameTimer()->Step(); }

bool GameTestLibrary::OpenWindow(HostInterface* host, HWND window, const std::string& name,
                                 int32_t width, int32_t height, int classes) {
  HostGame::Init(host, window, name, width, height);
  RegisterCoreClasses();
  RegisterPlatformClasses();
  RegisterUiClasses();
  // The classes are bit flags: kGameClasses alone (2) skips the rules' classes here, while
  // kRulesClasses | kGameClasses (3) registers both sets.
  if ((classes & kRulesClasses) != 0) RegisterRulesClasses();
  if ((classes & kGameClasses) != 0) RegisterGameClasses();
  return PluginWindow::Create(window, width, height) != nullptr;
}

bool GameTestLibrary::OpenOnBuildMedia(HostInterface* host, HWND window, const std::string& name,
                                       int32_t width, int32_t height, int classes,
                                       std::initializer_list<const char*> sections) {
  // The media is loaded only once the window exists. The constants stay in the member so that
  // ReleaseMedia can drop them at the end.
  return OpenWindow(host, window, name, width, height, classes) &&
         LoadBuildMedia(&constants_, sections);
}

bool GameTestLibrary::OpenOnGameScreenMedia(HostInterface* host, HWND window,
                                            const std::string& name, int32_t width,
                                            int32_t height) {
  return OpenOnBuildMedia(host, window, name, width, height, kRulesClasses | kGameClasses,
                          {"default", "scenegame", "dialogs", "sounds"});
}

void GameTestLibrary::ReleaseMedia() { ReleaseBuildMedia(&constants_); }

void GameTestLibrary::StartFrames(SceneManager* manager) {
  FrameTimer* timer = FrameTimer::Create();
  timer->SetFrameRate(60, 16);
  timer->AddTask(manager);
  timer->AddTask(TheGameWindow());
}

void GameTestLibrary::Tell(const std::string& text) {
  // The pointer leads into text, so it is good only as long as the caller's string lives.
  GetHostInterface()->CallHost("input", text.c_str());
}

Ref<GameRules> SixWedgeRules(int32_t mode) {
  Ref<GameRules> rules(new GameRules());
  rules->mode = mode;
  rules->wedgesNeeded = 6;
  return rules;
}

PlayerList* StartRulesGame(GameController* controller, GameRules* rules,
                           const std::vector<std::pair<std::string, int32_t>>& players) {
  Ref<PlayerList> list(new PlayerList());
  for (const auto& [name, colour] : players) list->Add(new GamePlayer(name, colour));
  // The temporary Ref holds the new TurnState until the whole condition has been evaluated, so it
  // outlives the call. The local list goes on return, hence callers get the controller's players
  // instead.
  if (!controller->StartGame(rules, Ref<TurnState>(new TurnState()).get(), list.get()))
    return nullptr;
  return controller->GetPlayers();
}

UIBoard* AddBuiltBoard(GameNode* root) {
  UIBoard* board = UIBoard::Create();
  root->AddChild(board);
  board->GetBoardPicture()->SetVisible(true);
  board->GetBoardEdges()->SetVisible(true);
  return board;
}

// A value of -1 means that no number is being read, so empty entries add nothing. The comma added
// to the text ends the last number: "4,12" pushes 4 at its own comma, builds 1 and then 12, and
// pushes 12 at the added one. A minus sign is skipped like any other separator, and each number
// must fit in int32_t.
std::vector<int32_t> ParseList(const std::string& text) {
  std::vector<int32_t> values;
  int32_t value = -1;
  for (char c : text + ",") {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (value >= 0) {
      values.push_back(value);
      value = -1;
    }
  }
  return values;
}

// Tries the seeds from 1 to 999 until the first draw gives the roll. Without a shared generator,
// or with a roll outside 1 to 6, the generator is left as it was.
void SeedForRoll(int32_t roll) {
  Random* random = Random::Global();
  if (random == nullptr || roll < 1 || roll > 6) return;
  for (uint32_t seed = 1; seed < 1000; ++seed) {
    random->SetSeed(seed, 0);
    // The draw is made unsigned before the remainder is taken, since a negative one would fall
    // outside the die: -1 becomes 4294967295, which leaves 3 and throws a 4.
    if (static_cast<uint32_t>(random->NextInt()) % 6u + 1 == static_cast<uint32_t>(roll)) {
      // The trial draw has moved the generator on, so it is seeded again to make the next draw the
      // matching one.
      random->SetSeed(seed, 0);
      return;
    }
  }
}

std::string CentreOf(const Sprite* sprite) {
  if (sprite == nullptr) return "-1 -1";
  // Taking the anchor off the position gives the left edge: at x 100 with an anchor of 20 and a
  // width of 50, the middle is 100 - 20 + 25 = 105.
  return std::to_string(sprite->GetAbsoluteX() - sprite->AnchorPixelX() + sprite->GetWidth() / 2) +
         " " +
         std::to_string(sprite->GetAbsoluteY() - sprite->AnchorPixelY() + sprite->GetHeight() / 2);
}

SolitaireTestGame::~SolitaireTestGame() {
  if (GameEventBus* bus = GameEventBus::Instance()) bus->RemoveGameListener(this);
}

void SolitaireTestGame::Frame() {
  // The stage changes only after the game's frame, so both play hooks first run in the frame after
  // the set-up was replaced, and from then on in pairs.
  if (stage_ == Stage::kPlay) BeforePlayFrame();
  OrbquizGame::Frame();
  switch (stage_) {
    case Stage::kHints:
      // The profile exists once start-up has read the player store.
      if (OrbquizVintarPlayer* profile = QuestionDealer::CurrentProfile()) {
        profile->SetAllHints(false);
        stage_ = Stage::kSetUp;
      }
      break;
    case Stage::kSetUp:
      if (ReplaceSetUp()) stage_ = Stage::kPlay;
      break;
    case Stage::kPlay:
      AfterPlayFrame();
      break;
  }
}

PlayerList* SolitaireTestGame::StartGame(GameController* controller, OrbquizVintarPlayer* profile) {
  return StartRulesGame(controller, SixWedgeRules(GameModeSolitaire).get(),
                        {{profile->GetName(), profile->GetColor()}});
}

SceneGame* SolitaireTestGame::CurrentGameScreen() {
  SceneManager* manager = SceneManager::Instance();
  Scene* current = manager != nullptr ? manager->GetCurrentScene() : nullptr;
  // The scene must be the game's own game screen as well as the current one, so callers get
  // nullptr while another scene shows.
  return current != nullptr && current == GetSceneGame() ? ObjectCast<SceneGame>(current) : nullptr;
}

void SolitaireTestGame::GiveEveryWedge(GamePlayer* player) {
  for (int32_t category = 0; category < GamePlayer::kCategories; ++category)
    player->SetWedge(category, true);
  // The wedges are already set in the rules; only the panel needs telling, and only while the game
  // screen is up.
  if (SceneGame* scene = CurrentGameScreen()) {
    if (UIPlayer* panel = scene->FindPlayerPanel(player->GetName())) panel->RefreshStatus();
  }
}

void SolitaireTestGame::Tell(const std::string& text) { NotifyHost("input", text); }

void SolitaireTestGame::TellResults(const GamePlayer* player) {
  Tell("over " + std::to_string(player->GetRightAnswers()) + " " +
       std::to_string(player->GetWrongAnswers()) + " " + std::to_string(player->GetTimeOuts()) +
       " " + std::to_string(player->GetTotalScore()));
}

bool SolitaireTestGame::ReplaceSetUp() {
  SceneGame* scene = CurrentGameScreen();
  // False makes Frame ask again next frame, until the dialog has come up.
  if (scene == nullptr || !Scene::IsDialogVisible(scene, kSetUpDialog)) return false;
  Dialog::CloseInCurrentScene(Scene::FindDialog(scene, kSetUpDialog));
  // The start waits for the scene to be unpaused, so kPlay can begin before the game does. The
  // callback holds a bare this, so the library must still exist when it runs.
  scene->StartWhenUnpaused([this] { StartInPlaceOfSetUp(); });
  return true;
}

void SolitaireTestGame::StartInPlaceOfSetUp() {
  GameController* controller = GameController::Instance();
  OrbquizVintarPlayer* profile = QuestionDealer::CurrentProfile();
  // A failed start leaves without a word to the host, and is not tried again because the stage has
  // already moved on.
  if (controller == nullptr || profile == nullptr || StartGame(controller, profile) == nullptr)
    return;
  // Listening begins after StartGame has returned, so events raised during the start itself are
  // not heard.
  GameEventBus::Instance()->AddGameListener(this);
  // Play begins through the callback handed to the board's build-up, whereas the host is told
  // right away.
  if (UIBoard* board = UIBoard::Instance())
    board->AnimateShow(GetSceneGame(), &SceneGame::BeginPlay);
  Tell("solitaire");
}
