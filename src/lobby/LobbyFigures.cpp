// The figure marks of the lobby's rooms and citizen units, and their copy of the skeleton
// state in every frame (nothing is allocated unless a name changed).

#include "lobby/LobbyFigures.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/fx/FigureMark.h"
#include "frame/LanguageManager.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyShelterGeometry.h"
#include "lobby/LobbySkeleton.h"

namespace {

using engine::fx::FigureMark;

void Mirror(const LobbySkeleton& skeleton, FigureMark& figure) {
  figure.SetShown(skeleton.m_isShown);
  figure.SetAlpha(skeleton.m_fAlpha);
  figure.SetFlipX(skeleton.m_isFlipX);
  figure.SetSkin(skeleton.m_strSkin);
}

FigureMark& MarkOf(engine::GameObject& object, FigureMark::Shape shape, float width, float height) {
  if (FigureMark* mark = object.GetComponent<FigureMark>()) return *mark;
  return object.AddComponent<FigureMark>(shape, width, height);
}

}  // namespace

void MakeRoomFigure(LobbyScene_Room& room) {
  namespace G = LobbyShelterGeometry;
  const float halfHeight = room.GetRoomType() == LobbyScene_Room::Gate ? G::kGateHalfHeight : G::kRoomHalfHeight;
  engine::GameObject& object = room.GetGameObject();
  FigureMark& mark = MarkOf(object, FigureMark::Shape::Panel, 2.0f * G::kRoomHalfWidth, 2.0f * halfHeight);
  mark.SetName(object.GetName());
  // The room's name as the tables give it (the room panel's title); the object's name for
  // a floor whose room the tables do not name.
  const std::string key =
      room.m_pFloorData ? "SHELTER_ROOM_NAME_" + std::to_string(room.m_pFloorData->m_iShelterRoomId) : std::string();
  const LanguageManager& texts = LanguageManager::GetInst();
  mark.SetCaption(!key.empty() && texts.HasText(key) ? texts.GetText(key) : object.GetName());
  room.m_pFigure = &mark;
}

void MakeUnitFigure(LobbyScene_CharacterUnit& unit) {
  namespace G = LobbyShelterGeometry;
  FigureMark& mark = MarkOf(unit.GetGameObject(), FigureMark::Shape::Figure, 2.0f * G::kUnitHalfWidth, G::kUnitHeight);
  mark.SetName(unit.IsMutant() ? "LobbyMutation" : "LobbyCitizen");
  unit.m_pFigure = &mark;
}

void LobbyScene_Room::LateUpdate() {
  if (m_pFigure != nullptr) Mirror(m_kRoomAnim, *m_pFigure);
}

void LobbyScene_CharacterUnit::LateUpdate() {
  if (m_pFigure == nullptr || m_pSkeletonAnim == nullptr) return;
  Mirror(*m_pSkeletonAnim, *m_pFigure);
  m_pFigure->SetCaption(m_pSkeletonAnim->GetAnimation(0));
}
