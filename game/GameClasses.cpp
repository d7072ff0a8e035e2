#include "game/GameClasses.h"

#include "core/properties/ObjectFactory.h"
#include "game/dialogs/DialogAdvertisement.h"
#include "game/dialogs/DialogBonus.h"
#include "game/dialogs/DialogCategory.h"
#include "game/dialogs/DialogGameSetupTimeAttack.h"
#include "game/dialogs/DialogHelp.h"
#include "game/dialogs/DialogHint.h"
#include "game/dialogs/DialogLevelEnd.h"
#include "game/dialogs/DialogLevelEndTimeAttack.h"
#include "game/dialogs/DialogMenu.h"
#include "game/dialogs/DialogOrbquiz.h"
#include "game/dialogs/DialogPainterOrbic.h"
#include "game/dialogs/DialogPause.h"
#include "game/dialogs/DialogQuestionTimeAttack.h"
#include "game/dialogs/DialogYesNo.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/SceneOrbquiz.h"
#include "game/scenes/SceneTitle.h"
#include "game/scenes/UIRoll.h"
#include "game/scenes/UIWedge.h"

void RegisterGameClasses() {
  RegisterFactoryClass("SceneOrbquiz", &SceneOrbquiz::Create);
  RegisterFactoryClass("SceneTitle", &SceneTitle::Create);
  RegisterFactoryClass("SceneGame", &SceneGame::Create);
  RegisterFactoryClass("DialogOrbquiz", &DialogOrbquiz::Create);
  // The die, the tokens and their layer of the game screen.
  RegisterFactoryClass("UIRoll", &UIRoll::Create);
  // The wedge piece over a question that can win it.
  RegisterFactoryClass("UIWedge", &UIWedge::Create);
  // The helper dialogs of the game screen and their painter.
  RegisterFactoryClass("DialogPainterOrbic", &DialogPainterOrbic::Create);
  RegisterFactoryClass("DialogYesNo", &DialogYesNo::Create);
  RegisterFactoryClass("DialogAdvertisement", &DialogAdvertisement::Create);
  RegisterFactoryClass("DialogHint", &DialogHint::Create);
  RegisterFactoryClass("DialogHelp", &DialogHelp::Create);
  RegisterFactoryClass("DialogMenu", &DialogMenu::Create);
  RegisterFactoryClass("DialogPause", &DialogPause::Create);
  RegisterFactoryClass("DialogGameSetupTimeAttack", &DialogGameSetupTimeAttack::Create);
  // The category choice on the hub.
  RegisterFactoryClass("DialogCategory", &DialogCategory::Create);
  // The level ends.
  RegisterFactoryClass("DialogLevelEnd", &DialogLevelEnd::Create);
  RegisterFactoryClass("DialogLevelEndTimeAttack", &DialogLevelEndTimeAttack::Create);
  // The question dialogs.
  RegisterFactoryClass("DialogQuestionTimeAttack", &DialogQuestionTimeAttack::Create);
  // The bonus round.
  RegisterFactoryClass("DialogBonus", &DialogBonus::Create);
}
