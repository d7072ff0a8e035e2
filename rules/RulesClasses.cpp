#include "rules/RulesClasses.h"

#include "core/ObjectFactory.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/OrbquizVintarScoreSolitaire.h"
#include "rules/OrbquizVintarScoreTimeAttack.h"
#include "rules/QuestionList.h"

void RegisterRulesClasses() {
  RegisterFactoryClass("OrbquizVintarPlayer", &OrbquizVintarPlayer::Create);
  RegisterFactoryClass("OrbquizVintarScoreTimeAttack", &OrbquizVintarScoreTimeAttack::Create);
  RegisterFactoryClass("OrbquizVintarScoreSolitaire", &OrbquizVintarScoreSolitaire::Create);
  RegisterFactoryClass("QuestionList", &QuestionList::Create);
}
