#pragma once
// Deals each question category into a deck whose order depends only on a seed kept in
// the current player's profile, and keeps the player's place in the deck in that
// profile, so that a player meets a question again, across sessions, only once the
// category is used up. Game thread only.

#include <cstdint>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "rules/QuestionPool.h"

class OrbquizVintarPlayer;

class QuestionDealer : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Creates the process-wide dealer (releasing one made before) with one reference held
  // by the global.
  static QuestionDealer* Create();
  static QuestionDealer* Instance() { return instance_; }
  // Releases the global's reference and clears it.
  static void ReleaseInstance();

  QuestionDealer();
  ~QuestionDealer() override;

  // Fresh decks of categories 0-5, from the profile's seeds. Every new game deals.
  void DealAll();
  // The deck of one category, from the loaded question list: the questions in the
  // order the profile's seed gives (seed 0 without a current profile). Without a loaded
  // list the deck is empty. Other numbers do nothing.
  void Deal(int32_t category);
  // The question at the current profile's deck position of the category. A deck that
  // is used up (position at or past its end, or below 0, as a damaged profile may hold)
  // is dealt again from a new seed taken from the millisecond clock, at position 0.
  // An empty deck (dealt before the list had loaded) is dealt again from the same seed
  // first. Null, with the profile untouched, when the category has no questions (or no
  // list has loaded); null for a number outside 0-5 and without a current profile. The
  // caller moves the position on once the question is answered.
  Question* DrawQuestion(int32_t category);

  // The decks; null until the first deal.
  QuestionPool* GetDecks() const { return decks_.get(); }

  // The current player of the player store as the game's profile, or null.
  static OrbquizVintarPlayer* CurrentProfile();

 private:
  static QuestionDealer* instance_;

  Ref<QuestionPool> decks_;
};
