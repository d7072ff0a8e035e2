#pragma once
// The category choice on the hub, for a player who still lacks wedges: six buttons, one
// per category. The choice goes to ChosenCategory, the dialog fades out and closes, and
// then the current player's state machine hears that the category is chosen, which
// leads to the question. A dialog closed without a choice tells the player nothing, so
// no question of an unset category can follow.
//
// In games where every question can win a wedge, the wedge marks beside a category's
// button show while the current player still lacks that wedge. Game thread only.

#include <array>
#include <cstdint>

#include "game/dialogs/DialogOrbquiz.h"

// -1 until a category button was pressed, then its category 0-5.
extern int32_t ChosenCategory;

class DialogCategory : public DialogOrbquiz {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int32_t kCategories = 6;
  static constexpr const char* kButtonPrefix = "BUTTON_CATEGORY";
  static constexpr const char* kLeftWedgePrefix = "WEDGELEFT_CATEGORY";
  static constexpr const char* kRightWedgePrefix = "WEDGERIGHT_CATEGORY";

  // Reads the running game's rules, turn and players when there are any.
  explicit DialogCategory(PropertyNode* node);
  ~DialogCategory() override;

  // Factory creator registered as "DialogCategory".
  static Object* Create(PropertyNode* node);

  void OnShow() override;

  // The buttons' handler (context: the dialog). A button that is none of the six, or
  // one pressed while the dialog fades out, changes nothing.
  static void OnCategoryButton(void* dialog, Object* button);
  // The end of the fade-out: closes the dialog, then tells the current player.
  static void OnChosen(void* dialog, Dialog* self);

  GameNode* GetButton(int32_t category) const;
  GameNode* GetLeftWedge(int32_t category) const;
  GameNode* GetRightWedge(int32_t category) const;

 private:
  void ShowMissingWedges();

  std::array<GameNode*, kCategories> leftWedges_{};
  std::array<GameNode*, kCategories> rightWedges_{};
  std::array<GameNode*, kCategories> buttons_{};
};
