#pragma once
// What the players' tokens and their layer need of the board's spaces, by space number
// (1 to 73, 73 the hub): the token lists, where a space stands and where tokens cross
// it, land on it and step aside on it. The board view answers it; tests answer it with
// a board of their own. One instance serves the game at a time.

#include <cstdint>
#include <vector>

class UIToken;

class TokenSpaces {
 public:
  static constexpr int32_t kSpaceCount = 73;
  static constexpr int32_t kHub = 73;

  virtual ~TokenSpaces() = default;

  // The tokens standing on the space, bottom of the stack first (on the hub by y); null
  // for a number the board has no space for. The list holds plain pointers.
  virtual std::vector<UIToken*>* TokensOn(int32_t space) = 0;
  // The y of the space on the board, by which spaces lie further back or further front.
  virtual int32_t DepthOf(int32_t space) const = 0;
  virtual int32_t CenterYOf(int32_t space) const = 0;
  // Where a token crossing the space passes.
  virtual int32_t PassThroughXOf(int32_t space) const = 0;
  virtual int32_t PassThroughYOf(int32_t space) const = 0;
  // Where the current player's token lands when it stops on the space.
  virtual int32_t LandingXOf(int32_t space) const = 0;
  virtual int32_t LandingYOf(int32_t space) const = 0;
  // The standing tokens step aside for a token passing over the space, and return.
  virtual void MakeRoom(int32_t space, int32_t delay) = 0;
  virtual void MakeRoomAtHub(int32_t x, int32_t y) = 0;
  virtual void RestoreLayout(int32_t space, int32_t milliseconds) = 0;
  // The tokens above the current player's token slide down one place each.
  virtual void CloseGap(int32_t space) = 0;
  // Places the space's tokens at once, where they stand at rest.
  virtual void LayoutTokens(int32_t space) = 0;

  // Appends the token; the hub's list is then ordered by y.
  void AddToken(int32_t space, UIToken* token);
  // Removes the first entry of the token and keeps the others in order.
  void RemoveToken(int32_t space, UIToken* token);
  // Whether the space holds at least one token.
  bool IsOccupied(int32_t space);

  static TokenSpaces* Instance() { return instance_; }
  // Not owned; null when the board goes.
  static void SetInstance(TokenSpaces* spaces) { instance_ = spaces; }

 private:
  static TokenSpaces* instance_;
};
