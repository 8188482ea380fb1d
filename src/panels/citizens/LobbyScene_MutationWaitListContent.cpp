// The rescued-mutant row: its layout, drawing and the release button.

#include "panels/citizens/LobbyScene_MutationWaitListContent.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/PanelUi_Bind.h"
#include "frame/SoundManager.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "panels/citizens/CitizenPortrait.h"

namespace {

// Builds and fills one row for a rescued mutant. BuildMutationWaitListContent creates the widgets
// by name and ties the remove button to the row's component; Init later finds the widgets by those
// names and draws the character into them. Init also keeps the character, and Remove sends that
// one's id in the removal request, so the button has an effect only once Init has stored a
// character.
constexpr const char* kLobby = "lobby";
constexpr int kRemoveRescued = 4;  // "character/remove" type of a rescued mutant
constexpr float kMarkerStep = 36.0f;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

}  // namespace

engine::GameObject& BuildMutationWaitListContent(engine::GameObject& root, int depth) {
  using namespace panelui;
  // Added first because the remove button's callback and the pollution grid pointer below both
  // refer to it.
  auto& row = root.AddComponent<LobbyScene_MutationWaitListContent>();
  engine::ui::Sprite& back = root.AddComponent<engine::ui::Sprite>(kLobby, "lobby_content_box_small");
  back.SetSize(880.0f, 180.0f);
  back.SetDepth(depth);
  engine::GameObject& img =
      Picture(root, "CitizenImg", kLobby, "lobby_content_profilebox", -360.0f, 0.0f, 140.0f, 140.0f, depth + 1)
          .GetGameObject();
  int layer = depth + 2;
  // The list order is the stacking order: with a depth of 3 the body gets 5 and the mask 9.
  for (const char* name : {"Body", "Hair", "Face", "Suit", "Mask"}) {
    Picture(img, name, "thumbnail", "", 0.0f, 0.0f, 140.0f, 140.0f, layer++);
  }
  panelui::Text(root, "Name", -120.0f, 50.0f, depth + 1);
  panelui::Text(root, "Job", -120.0f, 0.0f, depth + 1);
  Picture(root, "JobIcon", kLobby, "", -250.0f, 0.0f, 40.0f, 40.0f, depth + 1);
  panelui::Text(root, "PollutionLabel", 160.0f, 50.0f, depth + 1);
  row.m_pPollutionLevelGrid = &Node(root, "PollutionLevelGrid", 100.0f, -50.0f);
  ButtonAt(root, "RemoveBtn", kLobby, "lobby_btn_red", 340.0f, 0.0f, 140.0f, 80.0f, depth + 3,
           Call(row, &LobbyScene_MutationWaitListContent::Remove));
  return root;
}

void LobbyScene_MutationWaitListContent::Init(CharacterManager::CharacterOwnPtr character) {
  // Kept before the check, so a character without base data draws nothing yet can still be
  // removed.
  m_pCharacterOwn = std::move(character);
  if (!m_pCharacterOwn || !m_pCharacterOwn->m_pData) return;
  engine::GameObject& row = GetGameObject();
  const CharacterManager::CharacterBaseData& data = *m_pCharacterOwn->m_pData;
  if (engine::GameObject* img = row.FindChild("CitizenImg")) citizenportrait::Draw(*img, *m_pCharacterOwn);
  const std::string job = std::to_string(data.m_iJobId);
  panelui::SetText(row, "Name", Text("NAME") + " : " + data.m_strName);
  panelui::SetText(row, "Job", Text("JOB") + " : " + Text("JOB_" + job));
  panelui::SetSprite(row, "JobIcon", "lobby_icon_facilities_" + job);
  const int levels = data.m_iStartPollutionLevel;
  // Remaining over starting levels: 5 at the start and 2 cured reads 3 / 5.
  panelui::SetText(row, "PollutionLabel",
                   std::to_string(levels - m_pCharacterOwn->m_iCureCount) + " / " + std::to_string(levels));
  if (m_pPollutionLevelGrid == nullptr) return;
  panelui::ClearChildren(*m_pPollutionLevelGrid);
  // One marker per pollution level the mutant started with, centred under the label.
  const float first = -kMarkerStep * static_cast<float>(levels - 1) / 2.0f;
  // Three levels give a first offset of -36 and markers at -36, 0 and 36; a single one sits at 0,
  // and zero levels draw none.
  for (int k = 0; k < levels; ++k) {
    panelui::Picture(*m_pPollutionLevelGrid, "Level" + std::to_string(k), kLobby, "lobby_icon_pollution",
                     first + kMarkerStep * static_cast<float>(k), 0.0f, 30.0f, 30.0f, 4);
  }
}

void LobbyScene_MutationWaitListContent::Remove() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  // Checked before the sound, so a tap that can send nothing stays silent.
  if (lobby == nullptr || !m_pCharacterOwn || lobby->m_pLobbyWebRequest == nullptr) return;
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot("dh_button");
  lobby->m_pLobbyWebRequest->RemoveCharacter({m_pCharacterOwn->m_iId}, kRemoveRescued);
}
