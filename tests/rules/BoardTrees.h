#pragma once
// Builders of board property trees for the rules tests: small hand-made boards, and the
// game's own board file read into a tree.

#include <cstdint>
#include <string>

#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "rules/PathFinderGame.h"

class Board;

// The tree of a board file: a "positions" list of 73 records numbered in order, without
// categories or flags, and a "neighbours" list that starts empty.
class BoardTree {
 public:
  BoardTree();

  PropertyNode* Root() const { return root_.get(); }
  // The record of space `space` (1-73).
  PropertyNode* Space(int32_t space) const;
  // Sets an attribute of the record of `space`, as the file would.
  BoardTree& Set(int32_t space, const std::string& key, const std::string& text);
  // Appends a link record; an empty text leaves that id out.
  BoardTree& Link(const std::string& id1, const std::string& id2);
  BoardTree& Link(int32_t id1, int32_t id2);
  // Links the spaces one after the other.
  BoardTree& Chain(std::initializer_list<int32_t> spaces);

  Ref<Board> Build() const;

 private:
  Ref<PropertyNode> root_;
  PropertyVector* positions_;
  PropertyVector* neighbours_;
};

// Reads a property file from disk; null when it does not parse.
Ref<PropertyNode> ReadPropertyTree(const std::string& fileName);

// A running game as the path finder sees it, with every answer set by the test.
class FakePathFinderGame : public PathFinderGame {
 public:
  Board* GetBoard() const override { return board; }
  int32_t CurrentPlayerWedgeCount() const override { return wedges; }
  int32_t WedgesNeeded() const override { return wedgesNeeded; }
  bool ExactHubRollRequired() const override { return exactHubRoll; }

  Board* board = nullptr;
  int32_t wedges = 0;
  int32_t wedgesNeeded = 6;
  bool exactHubRoll = false;
};
