/*
 * Runs the rules engine without a display: one listener turns bus events into text lines, a second
 * reacts to them as a screen would, and a fixture builds both around the process-wide objects. A
 * turn goes through Roll, whose settled die publishes the reachable spaces, then MoveTo, which
 * accepts only those, then Answer, which sets up a question and hands the result to the player.
 * Turn changes between several players and the end of a wedge sequence are kept as flags until
 * Frame carries them out. The bus must exist before either listener is made.
 */
#include "tests/rules/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyValue.h"
#include "core/properties/PropertyVector.h"
#include "rules/Board.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/Path.h"
#include "rules/PathFinder.h"
#include "rules/PositionData.h"
#include "rules/QuestionDealer.h"
#include "rules/QuestionState.h"
#include "rules/SectionScore.h"
#include "tests/support/ScopedCurrentFolder.h"

namespace {

// The reference keeps a child alive while its own modifiers run, so its sibling can still be read
// afterwards. A suspended or finished child is skipped together with everything below it.
void RunChildren(GameNode* node, int32_t elapsed) {
  for (GameNode* child = node->GetFirstChild(); child != nullptr;) {
    Ref<GameNode> running(child);
    if (!child->IsSuspended() && !child->IsFinished()) {
      child->RunModifiers(elapsed);
      RunChildren(child, elapsed);
    }
    child = child->GetNextSibling();
  }
}

// Each number is stored as its decimal text with the type name "Integer". The vector goes to the
// global variables, which must have been created before.
void StoreIntegers(const std::string& name, std::initializer_list<int32_t> values) {
  Ref<PropertyVector> vector(new PropertyVector(name));
  for (int32_t value : values) {
    vector->Add(new PropertyValue("", std::to_string(value), std::string("Integer")));
  }
  GlobalVariables::StoreVector(vector.get());
}

// A null position prints as "-", so an arrival at 42 with no previous space reads "36 -->42".
std::string Space(PositionData* position) {
  return position != nullptr ? std::to_string(position->IdPosition()) : "-";
}

// The cast is unchecked: use it only in handlers whose event really is a PlayerEventData.
PlayerEventData* Data(PlayerEvent* event) { return static_cast<PlayerEventData*>(event); }

const char* ResultName(int32_t kind) {
  switch (kind) {
    case AnswerRight:
      return "right";
    case AnswerWrong:
      return "wrong";
    case AnswerTimeOut:
      return "time-out";
    default:
      return "?";
  }
}

}  // namespace

void RunUpdatePass(GameNode* root, int32_t elapsed) {
  // The root runs even when it is suspended or finished; only its descendants are tested for that.
  Ref<GameNode> running(root);
  root->RunModifiers(elapsed);
  RunChildren(root, elapsed);
}

GameController* CreateControllerOnGameBoard() {
  // Without the media archive the controller reads the file from the current folder.
  ScopedCurrentFolder inSources(ORBQUIZ_SOURCE_DIR);
  // The folder guard lives until Create has returned, so the board file is looked up while the
  // source folder is current.
  return GameController::Create();
}

void InstallScoreSections() {
  // The two lists pair up by index: with 5000 of 10000 ms left, 50 % falls in the second section,
  // worth 20 points before the chain counts.
  StoreIntegers("SCORE_SECTION_SIZE", {25, 50, 75, 100});
  StoreIntegers("SCORE_SECTION_VALUE", {10, 20, 30, 50});
  ResetSectionScoreTable();
}

EventLog::EventLog() {
  GameEventBus::Instance()->AddGameListener(this);
  GameEventBus::Instance()->AddPlayerListener(this);
}

EventLog::~EventLog() {
  // The bus may already have been released, and then there is nothing to unregister from.
  if (GameEventBus* bus = GameEventBus::Instance()) {
    bus->RemoveGameListener(this);
    bus->RemovePlayerListener(this);
  }
}

std::vector<std::string> EventLog::Take() {
  // Only the marker moves and the lines stay stored: after three lines and a Take, two more lines
  // make the next Take return two while Lines() holds five.
  std::vector<std::string> taken(lines_.begin() + static_cast<long>(taken_), lines_.end());
  taken_ = lines_.size();
  return taken;
}

void EventLog::OnGameBegin(GameEvent*) { Write("10 begin"); }

void EventLog::OnGameOver(GameEvent* event) {
  std::string line = "11 over:";
  for (GamePlayer* player : static_cast<GameEventRanking*>(event)->players) {
    line += " " + player->GetName();
  }
  Write(line);
}

void EventLog::OnRefresh(GameEvent*) { Write("17 refresh"); }
void EventLog::OnPlayersReady(GameEvent*) { Write("18 ready"); }

void EventLog::OnRoundStart(GameEvent* event) {
  Write("12 round " + std::to_string(static_cast<GameEventValue*>(event)->value));
}

void EventLog::OnRoundEnd(GameEvent* event) {
  Write("13 round " + std::to_string(static_cast<GameEventValue*>(event)->value) + " ends");
}

void EventLog::OnPause(GameEvent*) { Write("14 paused"); }
void EventLog::OnResume(GameEvent*) { Write("15 resumed"); }
void EventLog::OnBonusRound(GameEvent*) { Write("16 bonus"); }

void EventLog::OnTurnStart(PlayerEvent* event) {
  Write("31 turn " + std::to_string(Data(event)->PlayerIndex()));
}

void EventLog::OnTurnEnd(PlayerEvent* event) {
  Write("32 turn " + std::to_string(Data(event)->PlayerIndex()) + " ends");
}

void EventLog::OnRollAgain(PlayerEvent*) { Write("33 roll again"); }
void EventLog::OnDieThrow(PlayerEvent*) { Write("34 die"); }

void EventLog::OnDestinationChoice(PlayerEvent* event) {
  auto* targets = static_cast<PlayerEventTargets*>(event);
  std::string line =
      "35 rolled " + std::to_string(targets->roll) + " on " + Space(targets->currentSpace) + ":";
  // Targets keep the order of the event, so comparing a whole line also checks their order.
  for (int32_t target : targets->targets) line += " " + std::to_string(target);
  Write(line);
}

void EventLog::OnArrival(PlayerEvent* event) {
  Write("36 " + Space(Data(event)->PreviousSpace()) + "->" + Space(Data(event)->CurrentSpace()));
}

void EventLog::OnQuestion(PlayerEvent*) { Write("37 question"); }

void EventLog::OnAnswerResult(PlayerEvent* event) {
  PlayerEventData* data = Data(event);
  std::string line = std::string("38 ") + ResultName(data->ResultKind());
  // Points are printed for a right answer only; a wrong one that carries 40 still reads "38
  // wrong".
  if (data->ResultKind() == AnswerRight) line += " " + std::to_string(data->Score());
  if (data->WedgeWon()) line += " wedge";
  Write(line);
}

ScreenStandIn::ScreenStandIn() : root_(new SceneRoot()) {
  GameEventBus::Instance()->AddGameListener(this);
  GameEventBus::Instance()->AddPlayerListener(this);
}

ScreenStandIn::~ScreenStandIn() {
  Leave();
  if (GameEventBus* bus = GameEventBus::Instance()) {
    bus->RemoveGameListener(this);
    bus->RemovePlayerListener(this);
  }
}

GameController* ScreenStandIn::Enter() {
  GameController* controller = CreateControllerOnGameBoard();
  root_->AddChild(controller);
  return controller;
}

void ScreenStandIn::Leave() {
  if (GameController* controller = Controller()) {
    controller->SetFinished(true);
    // What the clean-up pass does with a finished node.
    if (controller->GetParent() == root_.get()) {
      controller->Detach();
      controller->Release();
    }
  }
  GameController::ReleaseInstance();
}

void ScreenStandIn::SetUp(int32_t mode, const std::vector<std::string>& names, bool wedgeOnAny,
                          bool exactHubRoll) {
  Ref<GameRules> rules(new GameRules());
  rules->mode = mode;
  rules->difficulty = 0;
  rules->wedgesNeeded = 6;
  rules->wedgeOnAnyQuestion = wedgeOnAny;
  rules->exactHubRollRequired = exactHubRoll;
  Ref<PlayerList> players(new PlayerList());
  for (const std::string& name : names) {
    players->Add(new GamePlayer(name, GamePlayer::kNoColor));
  }
  // A failed assertion returns from this helper only, and the calling test goes on.
  ASSERT_TRUE(Controller()->StartGame(rules.get(), new TurnState(), players.get()));
}

void ScreenStandIn::BeginPlay() { Controller()->GetStateMachine()->HandleEvent(2); }

GamePlayer* ScreenStandIn::Current() const { return Controller()->GetCurrentPlayer(); }

GamePlayer* ScreenStandIn::Player(int index) const { return Controller()->GetPlayers()->At(index); }

void ScreenStandIn::Roll(int32_t roll) {
  // The roll must be stored first, because the settled die works out the targets from it. The
  // settled event is taken only in the rolling state, which the throw enters.
  Controller()->GetTurnState()->roll = roll;
  Current()->GetStateMachine()->HandleEvent(PlayerDieThrown);
  Current()->GetStateMachine()->HandleEvent(PlayerDieSettled);
}

void ScreenStandIn::OnDestinationChoice(PlayerEvent* event) {
  targets_ = static_cast<PlayerEventTargets*>(event)->targets;
}

void ScreenStandIn::MoveTo(int32_t target) {
  GamePlayer* player = Current();
  ASSERT_NE(std::find(targets_.begin(), targets_.end(), target), targets_.end())
      << target << " is not reachable";
  Ref<Path> path(new Path());
  GameController::GetPathFinder()->BuildPath(player->GetSpace(), target, path.get());
  ASSERT_EQ(path->At(0), player->GetSpace());
  ASSERT_EQ(path->At(path->Count() - 1), target);
  // With the targets gone, a second MoveTo fails until another roll supplies new ones.
  targets_.clear();
  // The old space has to be saved before SetSpace overwrites it, since the arrival event reports
  // both.
  player->SetPreviousSpace(player->GetSpace());
  player->SetSpace(target);
  player->GetStateMachine()->HandleEvent(PlayerArrived);
}

void ScreenStandIn::ChooseCategory(int32_t category) {
  // The event carries no category, so the choice is kept here for the question asked on the hub.
  chosenCategory_ = category;
  Current()->GetStateMachine()->HandleEvent(PlayerCategoryChosen);
}

int32_t ScreenStandIn::QuestionCategory() const {
  PositionData* position = Controller()->GetBoard()->GetPosition(Current()->GetSpace());
  return position != nullptr && position->IsHub() ? chosenCategory_ : position->Category();
}

void ScreenStandIn::AskQuestion(int32_t category) {
  if (drawFromDealer) {
    QuestionDealer* dealer = QuestionDealer::Instance();
    CurrentQuestion = dealer != nullptr ? dealer->DrawQuestion(category) : nullptr;
    if (CurrentQuestion) questions_.push_back(CurrentQuestion);
    return;
  }
  int32_t number = 1;
  for (const Ref<Question>& question : questions_) {
    if (question->GetCategory() == category) ++number;
  }
  questions_.emplace_back(new Question(number, u"Question", category));
  CurrentQuestion = questions_.back();
}

void ScreenStandIn::MoveDeckOn() const {
  OrbquizVintarPlayer* profile = QuestionDealer::CurrentProfile();
  if (!drawFromDealer || profile == nullptr || !CurrentQuestion) return;
  const int32_t category = CurrentQuestion->GetCategory();
  profile->SetDeckPosition(category, profile->GetDeckPosition(category) + 1);
}

int32_t ScreenStandIn::Score(AnswerResult result, int32_t timeLeft) const {
  if (result != AnswerRight) return 0;
  // The streak does not include this answer yet: the third right answer in a row finds a streak of
  // 2 and scores with a chain of 3.
  return GetSectionScore(kTimeLimit, timeLeft, Current()->GetStreak() + 1);
}

void ScreenStandIn::Answer(AnswerResult result, int32_t timeLeft) {
  // Question and time must be in place before OnAnswer, whose result event carries both. With 4000
  // ms left, 6000 have passed.
  AskQuestion(QuestionCategory());
  QuestionTimePassed = kTimeLimit - timeLeft;
  Current()->OnAnswer(result, Score(result, timeLeft));
  MoveDeckOn();
}

void ScreenStandIn::BonusAnswer(AnswerResult result, int32_t timeLeft) {
  ASSERT_TRUE(bonusOpen_);
  AskQuestion(bonusAnswers_ % GamePlayer::kCategories);
  QuestionTimePassed = kTimeLimit - timeLeft;
  // The round's own chain multiplies: every earlier answer of the round was right.
  const int32_t score =
      result == AnswerRight ? GetSectionScore(kTimeLimit, timeLeft, bonusAnswers_ + 1) : 0;
  // CountAnswer keeps the statistics without lives, wedges or events, so the player's machine is
  // not moved.
  Current()->CountAnswer(result, score);
  MoveDeckOn();
  bonusAnswers_ += 1;
  if (result != AnswerRight || bonusAnswers_ == 5) {
    // The bonus dialog closes, and its destructor ends the game.
    bonusOpen_ = false;
    Controller()->GetStateMachine()->HandleEvent(7);
  }
}

void ScreenStandIn::Frame(int32_t elapsed) {
  RunUpdatePass(root_.get(), elapsed);
  if (turnChangeDue_ && !holdTurnChange) {
    // The flag is cleared before the call, so a turn change that falls due during NextPlayer is
    // kept for the next frame.
    turnChangeDue_ = false;
    Controller()->NextPlayer();
  }
  if (wedgeSequence_) {
    // The wedge has reached the player's token: the game goes on, or the bonus round
    // opens once all wedges are in.
    wedgeSequence_ = false;
    Controller()->ResumeGame();
    if (Current()->HasAllWedges()) Controller()->GetStateMachine()->HandleEvent(8);
  }
}

void ScreenStandIn::OnTurnEnd(PlayerEvent*) {
  // A lone player's next turn starts inside this event, without waiting for a frame.
  if (Controller()->GetPlayerCount() == 1) {
    Controller()->NextPlayer();
  } else {
    turnChangeDue_ = true;
  }
}

void ScreenStandIn::OnAnswerResult(PlayerEvent* event) {
  if (!Data(event)->WedgeWon()) return;
  wedgeSequence_ = true;
  // The pause lasts until Frame ends the sequence, so a test must run a frame after a won wedge
  // before playing on.
  Controller()->PauseGame();
}

void ScreenStandIn::OnBonusRound(GameEvent*) {
  bonusOpen_ = true;
  bonusAnswers_ = 0;
}

void ScreenStandIn::OnGameOver(GameEvent*) {
  // The level-end dialog leads away; the game stays paused until then.
  Controller()->PauseGame();
}

void HeadlessGameTest::SetUp() {
  GlobalVariables::Create();
  InstallScoreSections();
  GameEventBus::Create();
  log = std::make_unique<EventLog>();
  screen = std::make_unique<ScreenStandIn>();
  screen->Enter();
}

void HeadlessGameTest::TearDown() {
  screen.reset();
  // Also covers tests that dropped the screen and created a controller of their own.
  GameController::ReleaseInstance();
  log.reset();
  CurrentQuestion = nullptr;
  QuestionTimePassed = 0;
  GameEventBus::ReleaseInstance();
  ResetSectionScoreTable();
  GlobalVariables::ReleaseInstance();
}
