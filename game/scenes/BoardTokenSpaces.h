#pragma once
// The board view's spaces as the tokens meet them: their token lists, and the layouts
// that stack the tokens on a space or spread them on the hub's spots, move them aside
// for a passing token, bring them back and close a pile over a token that leaves.
//
// A pile stands at the space's centre, each token TOKEN_HEIGHT (at its scale) above the
// one below. The hub's spots for k tokens are element k - 1 of the global vector
// "HUBPOSITIONS" (nodes with "x" and "y"); a missing spot reads as (0, 0).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/scenes/TokenSpaces.h"

class UIPosition;

class BoardTokenSpaces : public TokenSpaces {
 public:
  BoardTokenSpaces() = default;
  ~BoardTokenSpaces() override = default;

  std::vector<UIToken*>* TokensOn(int32_t space) override;
  int32_t DepthOf(int32_t space) const override;
  int32_t CenterYOf(int32_t space) const override;
  int32_t PassThroughXOf(int32_t space) const override;
  int32_t PassThroughYOf(int32_t space) const override;
  int32_t LandingXOf(int32_t space) const override;
  int32_t LandingYOf(int32_t space) const override;
  void MakeRoom(int32_t space, int32_t delay) override;
  void MakeRoomAtHub(int32_t x, int32_t y) override;
  void RestoreLayout(int32_t space, int32_t milliseconds) override;
  void CloseGap(int32_t space) override;

  // Places the space's tokens at once, each scaled by its height and its picture
  // composed, so that the next of a pile stacks on the scale the one below got.
  void LayoutTokens(int32_t space) override;
  void LayoutAllTokens();

  // The spot of `spots` nearest the token (the first of equal distances); -1 for none.
  static int NearestSpot(const std::vector<std::pair<float, float>>& spots, const UIToken* token);
  // The hub's spots for `count` tokens.
  static std::vector<std::pair<float, float>> HubSpots(int32_t count);
  // The token of `candidates` nearest the spot (the first of equal distances); -1 for none.
  static int NearestToken(std::pair<float, float> spot, const std::vector<UIToken*>& candidates);

 protected:
  // The board view's space; tests give spaces of their own.
  virtual UIPosition* Space(int32_t space) const;

 private:
  // The spot of the hub's layout for one more token nearest the current player's token.
  std::pair<float, float> HubLanding() const;
  // The y of token i of a pile: the centre less the height of those below it.
  int32_t PileY(UIPosition* space, size_t index) const;
  // The space waits until the token has no modifiers left.
  static void AwaitToken(UIPosition* space, UIToken* token);
};
