// The board view on a small map: the cut of every space, where the pieces stand, which
// space a point finds, the step-aside points, the highlights and the events.

#include <gtest/gtest.h>

#include <memory>

#include "core/scene/GameNode.h"
#include "game/scenes/BoardMap.h"
#include "rules/GameEventBus.h"
#include "rules/TuningConstants.h"
#include "tests/game/BoardFixtures.h"
#include "tests/game/FakeTokenBoard.h"
#include "ui/AdditiveSprite.h"

namespace {

// 12 x 8. Space 1 fills columns 0-4 of rows 0-2, with step-aside points at (3, 1) and,
// outside its area, (4, 3). Space 2 is an L: column 6 of rows 0-5 and row 5 of columns
// 6-10. Space 3 (columns 8-9, rows 1-3) lies inside space 2's box. Space 5 is the one
// pixel (11, 7). (11, 0) and (11, 1) name no space (red 0 and 74).
uint32_t SmallMap(int32_t x, int32_t y) {
  if (x == 3 && y == 1) return Point(1);
  if (x == 4 && y == 3) return Point(1);
  if (x <= 4 && y <= 2) return Area(1);
  if ((x == 6 && y <= 5) || (y == 5 && x >= 6 && x <= 10)) return Area(2);
  if (x >= 8 && x <= 9 && y >= 1 && y <= 3) return Area(3);
  if (x == 11 && y == 7) return Area(5);
  if (x == 11 && y == 0) return 0xFF000000u;
  if (x == 11 && y == 1) return Area(74);
  return 0x00FF4000u;  // transparent, whatever its colour
}

constexpr char kPositions[] =
    "<Vector id=\"positions\">"
    "<Space idPosition=\"1\" centerx=\"1\" centery=\"1\" passthroughx=\"2\" passthroughy=\"0\"/>"
    "<Space idPosition=\"2\" centerx=\"6\" centery=\"4\"/>"
    "<Space idPosition=\"0\" centerx=\"99\" centery=\"99\"/>"
    "<Space idPosition=\"74\" centerx=\"99\" centery=\"99\"/>"
    "<Integer id=\"stray\" value=\"3\"/>"
    "</Vector>";

class UIBoardTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    map = MakePicture(12, 8, SmallMap);
    WriteBoard(kPositions);
  }
  UIBoard* Build() {
    AddPictures(map.get());
    return MakeBoard();
  }

  Ref<Surface32> map;
};

TEST(BoardMapTest, BoxesCoverTheAreaPixelsInclusivelyAndPointsKeepScanOrder) {
  Ref<Surface32> map = MakePicture(12, 8, SmallMap);
  const BoardMap cuts(map.get());
  struct Case {
    int32_t space;
    Rect box;
  } cases[] = {{1, {0, 0, 5, 3}},
               {2, {6, 0, 5, 6}},
               {3, {8, 1, 2, 3}},
               {4, {0, 0, 0, 0}},
               {5, {11, 7, 1, 1}}};
  for (const Case& c : cases) {
    const Rect& box = cuts.Space(c.space).box;
    EXPECT_EQ(box.x, c.box.x) << c.space;
    EXPECT_EQ(box.y, c.box.y) << c.space;
    EXPECT_EQ(box.width, c.box.width) << c.space;
    EXPECT_EQ(box.height, c.box.height) << c.space;
  }
  ASSERT_EQ(cuts.Space(1).stepAside.size(), 2u);
  EXPECT_FLOAT_EQ(cuts.Space(1).stepAside[0].x, 3.0f);
  EXPECT_FLOAT_EQ(cuts.Space(1).stepAside[1].y, 3.0f);
  EXPECT_TRUE(cuts.Space(2).stepAside.empty());
}

TEST(BoardMapTest, AMissingMapGivesEmptySpaces) {
  const BoardMap cuts(nullptr);
  EXPECT_TRUE(cuts.Space(1).box.IsEmpty());
  EXPECT_TRUE(cuts.Space(73).stepAside.empty());
}

TEST_F(UIBoardTest, EachSpaceIsCutToItsOwnPixelsFromTheBoardAndTheHighlight) {
  UIBoard* view = Build();
  UIPosition* two = view->GetSpace(2);
  ASSERT_NE(two->GetImage(), nullptr);
  EXPECT_EQ(two->GetWidth(), 5);
  EXPECT_EQ(two->GetHeight(), 6);
  // Its own pixel, then space 3's pixel inside its box: transparent there, colour kept.
  EXPECT_EQ(PixelOf(two->GetImage(), 0, 0), 0xFF100600u);
  EXPECT_EQ(PixelOf(two->GetImage(), 2, 1) >> 24, 0u);
  EXPECT_EQ(PixelOf(view->GetHighlight(2)->GetImage(), 4, 5), 0xFF200A05u);
  EXPECT_EQ(PixelOf(view->GetHighlight(2)->GetImage(), 2, 1) >> 24, 0u);
  // The glow is drawn additively, a white silhouette of the space.
  EXPECT_NE(ObjectCast<AdditiveSprite>(view->GetGlow(2)), nullptr);
  Surface* glow = view->GetGlow(2)->GetImage();
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      const uint32_t own = SmallMap(x + 6, y) == Area(2) ? 0xFF000000u : 0u;
      EXPECT_EQ(PixelOf(glow, x, y), own | 0xFFFFFFu) << x << "," << y;
    }
  }
  // A step-aside point is part of its space's silhouette; outside the box it adds nothing.
  EXPECT_EQ(PixelOf(view->GetSpace(1)->GetImage(), 3, 1), 0xFF100301u);
  EXPECT_EQ(view->GetSpace(1)->GetHeight(), 3);
  // A space of one pixel has a picture of one pixel; one without pixels has none.
  EXPECT_EQ(view->GetSpace(5)->GetWidth(), 1);
  EXPECT_EQ(view->GetSpace(4)->GetWidth(), 0);
}

TEST_F(UIBoardTest, PiecesStandAtTheirBoxesShiftedByTheAnchorAndStartHidden) {
  TuningConstants::BOARD_ANCHOR_X = 240.7f;  // dx = 250 - 240
  TuningConstants::BOARD_ANCHOR_Y = 3.5f;
  UIBoard* view = Build();
  for (Sprite* piece :
       {static_cast<Sprite*>(view->GetSpace(2)), view->GetGlow(2), view->GetHighlight(2)}) {
    EXPECT_EQ(piece->GetX(), 16);
    EXPECT_EQ(piece->GetY(), 0);
  }
  for (Sprite* picture : {view->GetBoardPicture(), view->GetEmptyBoard(), view->GetBoardEdges()}) {
    EXPECT_EQ(picture->GetX(), 250);
    EXPECT_EQ(picture->GetY(), 3);
    EXPECT_FLOAT_EQ(picture->GetAnchorX(), 240.7f);
    EXPECT_FALSE(picture->IsVisible());
  }
  EXPECT_FALSE(view->GetSpace(1)->IsVisible());
  EXPECT_EQ(view->GetGlow(1)->GetAlpha(), 0);
  EXPECT_EQ(view->GetHighlight(73)->GetAlpha(), 0);
  // Drawing order: board, empty board, the spaces, the glows, the highlights, the edges.
  EXPECT_EQ(view->GetFirstChild(), view->GetBoardPicture());
  EXPECT_EQ(view->GetBoardPicture()->GetNextSibling(), view->GetEmptyBoard());
  EXPECT_EQ(view->GetEmptyBoard()->GetNextSibling(), view->GetSpace(1));
  EXPECT_EQ(view->GetSpace(73)->GetNextSibling(), view->GetGlow(1));
  EXPECT_EQ(view->GetGlow(73)->GetNextSibling(), view->GetHighlight(1));
  EXPECT_EQ(view->GetHighlight(73)->GetNextSibling(), view->GetBoardEdges());
}

TEST_F(UIBoardTest, CentresComeFromBoardXmlAndEntriesOffTheBoardAreSkipped) {
  UIBoard* view = Build();
  EXPECT_EQ(view->GetSpace(1)->GetCenterX(), 1);
  EXPECT_EQ(view->GetSpace(1)->GetPassThroughX(), 2);
  EXPECT_EQ(view->GetSpace(2)->GetCenterY(), 4);
  for (int32_t n = 3; n <= 73; ++n) EXPECT_EQ(view->GetSpace(n)->GetCenterX(), 0) << n;
}

TEST_F(UIBoardTest, StepAsidePointsArePushedOutFromTheCentreByHalfAgain) {
  TuningConstants::BOARD_ANCHOR_X = 249.0f;  // dx = 1: the points move with the map
  WriteBoard(
      "<Vector id=\"positions\"><Space idPosition=\"1\" centerx=\"2\" centery=\"1\"/></Vector>");
  UIBoard* view = Build();
  const std::vector<PointF>& points = view->GetSpace(1)->GetStepAsidePoints();
  ASSERT_EQ(points.size(), 2u);
  // (3, 1) + dx is 2 right of the centre: it ends 3 right of it.
  EXPECT_FLOAT_EQ(points[0].x, 5.0f);
  EXPECT_FLOAT_EQ(points[0].y, 1.0f);
  EXPECT_FLOAT_EQ(points[1].x, 6.5f);
  EXPECT_FLOAT_EQ(points[1].y, 4.0f);
}

TEST_F(UIBoardTest, APointFindsTheSpaceWhosePictureIsOpaqueThere) {
  UIBoard* view = Build();
  struct Case {
    int32_t x, y, space;  // 0: none
  } cases[] = {
      {0, 0, 1},  {4, 2, 1},              // the last column and row of a space belong to it
      {3, 1, 1},                          // a step-aside point
      {5, 0, 0},  {4, 3, 0},              // beside space 1; its point outside its area
      {6, 3, 2},  {10, 5, 2}, {8, 1, 3},  // space 3 inside space 2's box
      {7, 1, 0},                          // inside space 2's box, on no space
      {11, 7, 5}, {11, 0, 0}, {11, 1, 0}, {-1, 0, 0}, {12, 7, 0}, {0, 8, 0},
  };
  for (const Case& c : cases) {
    UIPosition* found = view->SpaceAt(c.x, c.y);
    EXPECT_EQ(found != nullptr ? found->GetSpace() : 0, c.space) << c.x << "," << c.y;
  }
  // Absolute coordinates: the view under a parent at (100, 50).
  Ref<GameNode> layer(new GameNode());
  layer->SetPosition(100, 50);
  layer->AddChild(view);
  EXPECT_EQ(view->SpaceAt(106, 53), view->GetSpace(2));
  EXPECT_EQ(view->SpaceAt(6, 3), nullptr);
  view->Detach();
  view->Release();
}

TEST_F(UIBoardTest, WithoutItsPicturesTheBoardStandsEmpty) {
  UIBoard* view = MakeBoard();
  EXPECT_EQ(view->GetBoardPicture()->GetImage(), nullptr);
  EXPECT_EQ(view->GetSpace(1)->GetWidth(), 0);
  EXPECT_EQ(view->SpaceAt(0, 0), nullptr);
  view->AnimateShow(nullptr, nullptr);
  Run(100);
  EXPECT_TRUE(view->GetBoardPicture()->IsVisible());
}

TEST_F(UIBoardTest, TheRollsTargetsPulseUntilTheTokenArrives) {
  UIBoard* view = Build();
  GameEventBus* bus = GameEventBus::Instance();
  bus->PostPlayerEvent(
      std::make_unique<PlayerEventTargets>(35, 2, nullptr, std::vector<int32_t>{1, 2}));
  bus->PostPlayerEvent(
      std::make_unique<PlayerEventTargets>(35, 3, nullptr, std::vector<int32_t>{2, 99}));
  EXPECT_EQ(view->GetHighlights(), (std::vector<int32_t>{1, 2, 2, 99}));
  EXPECT_EQ(view->GetHighlight(1)->ModifierCount(), 0) << "nothing shows before it is asked";
  view->ShowHighlights(-1);
  // A space listed twice pulses once; the number off the board is passed over.
  EXPECT_EQ(view->GetHighlight(2)->ModifierCount(), 1);
  Run(15);  // half way up the first rise
  EXPECT_GT(view->GetHighlight(1)->GetAlpha(), 100);
  EXPECT_GT(view->GetHighlight(2)->GetAlpha(), 100);
  EXPECT_EQ(view->GetHighlight(3)->GetAlpha(), 0);
  Run(60);  // endless: still pulsing after two cycles
  EXPECT_EQ(view->GetHighlight(1)->ModifierCount(), 1);

  bus->PostPlayerEvent(PlayerEventData::Arrival(nullptr, nullptr));
  EXPECT_TRUE(view->GetHighlights().empty());
  for (int32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(view->GetHighlight(n)->GetAlpha(), 0);
    EXPECT_EQ(view->GetHighlight(n)->ModifierCount(), 0);
  }
}

TEST_F(UIBoardTest, ThePlayersTokensTakeTheirPlacesOnEverySpaceOnceThePlayersAreReady) {
  Build();
  FakeTokenBoard spaces;
  GameEventBus::Instance()->PostGameEvent(std::make_unique<GameEvent>(18));
  ASSERT_EQ(spaces.log.size(), 73u);
  EXPECT_EQ(spaces.log.front(), "layout 1");
  EXPECT_EQ(spaces.log.back(), "layout 73");
}

TEST_F(UIBoardTest, AGivenNumberOfCyclesEndsThePulse) {
  UIBoard* view = Build();
  view->AddHighlights({5});
  view->ShowHighlights(1);
  Run(65);
  EXPECT_EQ(view->GetHighlight(5)->ModifierCount(), 0);
  EXPECT_EQ(view->GetHighlight(5)->GetAlpha(), 0);
}

TEST_F(UIBoardTest, TheBoardLeavesTheBusAndOutlivesIt) {
  Build();
  GameEventBus* bus = GameEventBus::Instance();
  EXPECT_EQ(bus->GameListenerCount(), 1);
  EXPECT_EQ(bus->PlayerListenerCount(), 1);
  // The game screen lets the bus go before its tree.
  GameEventBus::ReleaseInstance();
  board = nullptr;
  UIBoard::ReleaseInstance();
  GameEventBus::Create();
  MakeBoard();
  board = nullptr;
  UIBoard::ReleaseInstance();
  EXPECT_EQ(GameEventBus::Instance()->PlayerListenerCount(), 0);
}

}  // namespace
