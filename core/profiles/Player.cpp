/*
 * Keeps a player's name and moves it to and from a list entry; the remaining hooks do nothing.
 */
#include "core/profiles/Player.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Player, Object)

Player::Player(PropertyNode* node) {
  if (node != nullptr) name_ = node->GetString("name", std::string());
}

Player::Player(std::string name) : name_(std::move(name)) {}

Player::~Player() = default;

void Player::Write(PropertyNode* node) {
  if (node == nullptr) return;
  node->Add(new PropertyValue("name", name_, Typing::Untyped));
}

// Leaves the node empty, so PlayerStore::SaveProfileFile writes no file.
void Player::WriteProfileFile(PropertyNode*) {}

void Player::ReadProfileFile(PropertyNode*) {}

void Player::Refresh() {}
