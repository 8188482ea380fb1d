// The occupation battle's result: the display 3 s after the end (rewards or penalised
// citizens), the penalty choice, and the end request with its reply handlers.

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Layout.h"
#include "frame/AutoFade.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "pvp/InvasionScene.h"
#include "pvp/OccupationRows.h"

namespace {

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// Called after a grid has been filled, to lay out the new cells; a null grid or one without a
// layout is left as it is.
void Reposition(engine::GameObject* grid) {
  if (grid == nullptr) return;
  if (auto* layout = grid->GetComponent<engine::ui::Grid>()) layout->Reposition();
}

/// The citizen works in a living-quarters room (room type 1).
bool InLivingQuarters(int srl) {
  const RoomManager& rooms = RoomManager::GetInst();
  const auto floor = rooms.GetIsCharacterFloorData(srl);
  // A citizen without a floor entry, or whose room is not found, counts as outside the living
  // quarters and so can be penalised.
  if (!floor) return false;
  const auto room = rooms.GetRoomData(floor->m_iShelterRoomId);
  return room && room->m_iType == 1;
}

}  // namespace

// --- the display ------------------------------------------------------------------------------

void InvasionScene_Controller::ShowGameResult(float delay) {
  // The delay outlasts the call, and the scene may be left meanwhile; the callback asks this
  // reference for the controller and does nothing if it is gone.
  engine::Ref<InvasionScene_Controller> self(*this);
  engine::tween::NewSequence()
      .AppendInterval(delay)
      .AppendCallback([self] {
        InvasionScene_Controller* scene = self.Get();
        if (scene == nullptr || scene->m_pGameResultImg == nullptr) return;
        engine::GameObject& display = *scene->m_pGameResultImg;
        display.SetActive(true);
        // Both grids are emptied first, so objects already in them do not stand beside the new
        // cells.
        if (scene->m_pRewardGrid != nullptr) panelui::ClearChildren(*scene->m_pRewardGrid);
        if (scene->m_pPaneltyCitizenGrid != nullptr) panelui::ClearChildren(*scene->m_pPaneltyCitizenGrid);
        SoundManager& sound = SoundManager::Instance();
        // SufferAp sets the beaten pool to exactly 0, so own DP other than 0 means a win.
        // InvasionEndBtn uses the same test, which keeps the reported result equal to the one
        // shown.
        if (scene->m_pMyTeams.m_iNowDp != 0) {
          sound.PlayShot("win");
          panelui::SetSprite(display, "Result", "lobby_pvp_result_win");
          panelui::SetText(display, "Label", Text("INVASION_REWARD"));
          if (scene->m_pOccupation && scene->m_pRewardContent != nullptr && scene->m_pRewardGrid != nullptr) {
            for (const auto& row : scene->m_pOccupation->m_aRewards) {
              engine::GameObject& cell = scene->m_pRewardContent->Instantiate(scene->m_pRewardGrid);
              if (auto* content = cell.GetComponent<InvasionScene_RewardContent>()) content->Init(row[0], row[1], row[2]);
            }
            Reposition(scene->m_pRewardGrid);
          }
          return;
        }
        sound.PlayShot("lose");
        panelui::SetSprite(display, "Result", "lobby_pvp_result_lose");
        panelui::SetText(display, "Label", Text("INVASION_PANELTY_CITIZEN"));
        // Drawn once here and kept in m_lPaneltySrl: the rows below show that list and
        // InvasionEndBtn sends it. A second draw would make the two differ.
        scene->ChoosePenalty();
        // With nobody penalised, the heading and its background would stand over an empty grid, so
        // both are hidden.
        if (scene->m_lPaneltySrl.empty()) {
          panelui::SetShown(display, "BackGround", false);
          panelui::SetShown(display, "Label", false);
          return;
        }
        if (scene->m_pPaneltyCitizenContent == nullptr || scene->m_pPaneltyCitizenGrid == nullptr) return;
        const auto& list = *PlayerManager::GetInst().m_lCharacterList;
        for (const int srl : scene->m_lPaneltySrl) {
          // The list holds only ids, so the citizen is looked up again; null entries are passed
          // over, and an id no longer present gets no row.
          const auto found = std::find_if(list.begin(), list.end(), [srl](const auto& c) { return c && c->m_iId == srl; });
          if (found == list.end()) continue;
          engine::GameObject& row = scene->m_pPaneltyCitizenContent->Instantiate(scene->m_pPaneltyCitizenGrid);
          if (auto* content = row.GetComponent<InvasionScene_PaneltyCitizenContent>()) content->Init(**found);
        }
        Reposition(scene->m_pPaneltyCitizenGrid);
      })
      .SetTarget(GetGameObject());
}

// Fills m_lPaneltySrl with the citizens lost to a defeat; the early returns leave it empty or
// holding every candidate.
void InvasionScene_Controller::ChoosePenalty() {
  m_lPaneltySrl.clear();
  const auto& list = *PlayerManager::GetInst().m_lCharacterList;
  const int maxCnt = GlobalManager::GetInst().GetConstValue_Int("INVASION_PENALTY_MAX_CNT");
  // Compares the whole citizen list, not just the candidates: with a constant of 5, a shelter of 5
  // loses nobody and one of 6 goes on to the draw.
  if (static_cast<int>(list.size()) <= maxCnt) return;
  std::vector<int> candidates;
  for (const auto& citizen : list) {
    // Only citizens of grade 2, the grade that fights, and outside the living quarters can be
    // chosen.
    if (citizen && citizen->m_pData->m_iGrade == 2 && !InLivingQuarters(citizen->m_iId)) candidates.push_back(citizen->m_iId);
  }
  const auto rates = SubUtill::GetIntTwoArrayStr(GlobalManager::GetInst().GetConstValue("INVASION_PENALTY_CNT_RATE"), 2);
  InvasionRandom* random = m_pRandom;
  // The callback has to include hi, but Range leaves out its upper bound, hence the + 1. Drawing
  // through m_pRandom keeps the penalty on the controller's own random source.
  const int k = SubUtill::GetTwoArrayRandomValue(rates, [random](int lo, int hi) { return random->Range(lo, hi + 1); });
  // Takes everyone when the count reaches or exceeds the candidates. This also covers an empty
  // list, so the loop below never draws from nothing.
  if (k >= static_cast<int>(candidates.size())) {
    m_lPaneltySrl = candidates;
    return;
  }
  // Draws without putting back, so no citizen is chosen twice: from 11, 12, 13 with k = 2, pick 1
  // takes 12, and the next draw is between 11 and 13.
  for (int i = 0; i < k; ++i) {
    const int pick = m_pRandom->Range(0, static_cast<int>(candidates.size()));
    m_lPaneltySrl.push_back(candidates[static_cast<std::size_t>(pick)]);
    candidates.erase(candidates.begin() + pick);
  }
}

void InvasionScene_Controller::InvasionEndBtn() {
  if (m_pInvasionWebRequest != nullptr) m_pInvasionWebRequest->InvasionEnd(m_pMyTeams.m_iNowDp != 0, m_lPaneltySrl);
}

// --- the request ----------------------------------------------------------------------------------

InvasionScene_WebRequest::~InvasionScene_WebRequest() = default;

void InvasionScene_WebRequest::InvasionEnd(bool isClear, const std::vector<int>& paneltySrls) {
  // One request at a time: a second press while it runs is ignored; a failure frees the
  // button again.
  if (m_isSending) return;
  // Set before the request goes out; only InvasionEndFail clears it.
  m_isSending = true;
  TolvyJson::PlainMap map;
  map.Set("isClear", isClear);
  // A win sends no penaltySrls entry at all, while a defeat sends one even if the list is empty.
  if (!isClear) {
    TolvyJson::PlainList srls;
    for (const int srl : paneltySrls) srls.Add(srl);
    map.Set("penaltySrls", std::move(srls));
  }
  WebServer::Instance().StartWebRequest("occupation/captureEnd", std::move(map), true, WebServer::RequestData::Type::Play);
}

// The sending flag stays set, since the scene is being left and a further press must not send the
// result again.
void InvasionScene_WebRequest::InvasionEndComplete() { AutoFade::LoadLevel("LobbyScene"); }

void InvasionScene_WebRequest::InvasionEndFail(int failType) {
  // The button is freed before the message opens, so the player can press it again even when there
  // is no scene to show the panel.
  m_isSending = false;
  // The message has two lines: the code for the request's path, then the number of the failure.
  const std::string text = SubUtill::GetApiCode("occupation/captureEnd") + "\n" + std::to_string(failType);
  if (m_pInvasionScene != nullptr) {
    m_pInvasionScene->OpenOkPanel(text, UI_Ok::State::Normal);
  }
}
