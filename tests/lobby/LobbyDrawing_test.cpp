// The shelter as the renderer sees it: each room view is a panel of its size with its name,
// each citizen unit a figure in its room, mirrored and faded as its skeleton state says.

#include <gtest/gtest.h>

#include <string>

#include "engine/fx/FigureMark.h"
#include "engine/render/Placeholder.h"
#include "engine/render/RecordingTarget.h"
#include "engine/render/SceneRenderer.h"
#include "lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using engine::render::testing::RecordingTarget;
using Kind = RecordingTarget::Kind;

class LobbyDrawingTest : public LobbyFixture {
 protected:
  RecordingTarget Render() {
    RecordingTarget target;
    m_kRenderer.Render(target);
    return target;
  }
  engine::render::SceneRenderer m_kRenderer;
};

TEST_F(LobbyDrawingTest, RoomsArePanelsWithTheirNamesAndCitizensFiguresThatFollowTheirSkeletons) {
  LobbyScene_Controller& lobby = StartLobby();
  Unit& unit = UnitOn(lobby, 7, 2, 1.0f);
  unit.m_pSkeletonAnim->SetAnimation(0, "walk", true);
  Tick();
  const RecordingTarget target = Render();
  // The rooms in the camera's view: their names and one outline each, in the colour of
  // the room's name and skin.
  const std::string text = target.GlyphText();
  const LobbyScene_Room* living = lobby.GetRoomByFloor(2);
  ASSERT_NE(living, nullptr);
  const std::string name = living->GetGameObject().GetName();
  EXPECT_NE(text.find(name), std::string::npos) << text;
  const engine::render::Color roomColour = engine::render::PlaceholderColor(name, living->m_kRoomAnim.m_strSkin);
  int roomOutlines = 0;
  for (const auto& call : target.OfKind(Kind::Outline)) roomOutlines += call.color == roomColour ? 1 : 0;
  EXPECT_GE(roomOutlines, 1);
  // The citizen: a figure with its animation's name.
  const engine::render::Color body = engine::render::PlaceholderColor("LobbyCitizen", "");
  auto bodies = [&body](const RecordingTarget& t) {
    int n = 0;
    for (const auto& call : t.OfKind(Kind::Triangles)) n += call.color == body ? 1 : 0;
    return n;
  };
  EXPECT_GT(bodies(target), 0);
  EXPECT_NE(text.find("walk"), std::string::npos);
  // A hidden skeleton is not drawn; the mirror follows the skeleton's flip.
  unit.m_pSkeletonAnim->m_isFlipX = true;
  Tick();
  EXPECT_TRUE(unit.m_pFigure->GetFlipX());
  unit.m_pSkeletonAnim->m_isShown = false;
  Tick();
  EXPECT_EQ(bodies(Render()), 0);
}

}  // namespace
}  // namespace lobbytest
