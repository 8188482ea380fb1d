// The HUD's missions: the list shown before the start, the progress views during play (one
// row per mission kind, 4 s on screen, waiting views for a free row) and the completion
// banner.
#include <string>

#include "data/MapManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "explore/PlayScene_Controller.h"
#include "frame/LanguageManager.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"

using engine::GameObject;

namespace {

constexpr float kViewSeconds = 4.0f;
// UpdateMissionStateView gives this id to the sequence that removes a view, and
// AddMissionStateView uses it to stop that sequence when the view is needed again.
constexpr const char* kDeleteSequenceId = "MSStateView";

void Show(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetText(GameObject* object, std::string_view text) {
  if (object == nullptr) return;
  if (auto* label = object->GetComponent<engine::ui::Label>()) label->SetText(text);
}

/// The rows of the progress table, in child order.
const std::vector<GameObject*>* Rows(const engine::Ref<GameObject>& table) {
  // The pointer leads into the table's own child list, so it must not be kept beyond the current
  // call.
  const GameObject* t = table.Get();
  return t != nullptr ? &t->GetChildren() : nullptr;
}

GameObject* Row(const engine::Ref<GameObject>& table, std::size_t index) {
  const auto* rows = Rows(table);
  return rows != nullptr && index < rows->size() ? (*rows)[index] : nullptr;
}

/// Shows a row with a text, at 0.8 of its size growing back to 1 in 1 s.
void PopRow(GameObject& row, std::string_view text) {
  row.SetActive(true);
  SetText(&row, text);
  // Earlier tweens on the row are stopped first; a pop or shrink still running would go on writing
  // the scale against the new one.
  engine::tween::KillTarget(&row);
  row.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
  engine::tween::Scale(row, {1.0f, 1.0f, 1.0f}, 1.0f).SetEase(engine::tween::Ease::OutElastic);
}

}  // namespace

// --- the list before the start -------------------------------------------------------------------

void PlayScene_Controller::SetMissionList() {
  GameObject* list = m_pMissionList.Get();
  if (list == nullptr) return;
  list->SetActive(true);
  Show(list->FindChild("Empty"), false);
  Show(list->FindChild("StartBtn"), true);
  Show(list->FindChild("ResumeBtn"), false);
  GameObject* grid = list->FindChild("MissionGrid");
  // Without a grid the code below runs over this empty list, so no row is touched and the "Empty"
  // note appears.
  const std::vector<GameObject*> none;
  const auto& rows = grid != nullptr ? grid->GetChildren() : none;
  // All rows go off first, so a row filled by an earlier call does not stay visible when there are
  // fewer missions now.
  for (GameObject* row : rows) row->SetActive(false);
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  const MissionManager& missions = MissionManager::GetInst();
  std::size_t k = 0;
  for (const auto& mission : PlayerManager::GetInst().m_pMissionList) {
    // Lists the missions of the selected map, without the lobby ones. With no map selected nothing
    // matches.
    if (!mission || !map || mission->m_iQuestId != map->m_iId || mission->m_isLobbyMission) continue;
    // The list has as many rows as the layout gives it; missions beyond them are not listed.
    if (k >= rows.size()) break;
    GameObject* row = rows[k++];
    row->SetActive(true);
    SetText(row->FindChild("MissionLabel"), missions.GetMissionText(*mission));
    SetText(row->FindChild("Gold"), std::to_string(mission->m_iRewardRef));
  }
  if (grid != nullptr) {
    if (auto* layout = grid->GetComponent<engine::ui::Grid>()) layout->Reposition();
  }
  if (k == 0) Show(list->FindChild("Empty"), true);
}

// --- progress views -----------------------------------------------------------------------------------

void PlayScene_Controller::CheckMissionProgress() {
  // Handles at most one mission per call and turns it into a view for AddMissionStateView.
  const auto mission = MissionManager::GetInst().GetCheckedMissionProgress();
  if (!mission) return;
  auto view = std::make_shared<MissionStateView>();
  view->m_pMData = mission;
  view->m_fViewTime = kViewSeconds;
  view->m_bCompleted = mission->m_iProgress >= mission->m_iMissionRef;
  mission->m_bCheckedProg = true;
  if (view->m_bCompleted) mission->m_bCheckedComp = true;
  // A BestDistance mission gets a view only on completion. The flags above are set before this
  // return, so the mission is marked as checked although nothing is shown.
  if (!view->m_bCompleted && mission->m_eMissionType == MissionManager::MissionType::BestDistance) return;
  AddMissionStateView(view, true);
}

// Returns true when the mission has a row on screen. A kind already shown gets its row refreshed
// instead of a second one. View i always belongs to row i of the table.
bool PlayScene_Controller::AddMissionStateView(const MissionStateViewPtr& pState, bool bReserv) {
  if (!pState || !pState->m_pMData) return false;
  const MissionManager& missions = MissionManager::GetInst();
  bool result = false;
  for (std::size_t i = 0; i < m_pMissionStateList.size(); ++i) {
    const MissionStateViewPtr v = m_pMissionStateList[i];
    if (v->m_pMData->m_eMissionType != pState->m_pMData->m_eMissionType) continue;
    // The view was on its way out. Its sequence is stopped before the callback can erase it, the
    // rows are put back in place, and clearing the pointer lets UpdateMissionStateView count down
    // again.
    if (v == m_pDeletingMSView) {
      engine::tween::KillId(kDeleteSequenceId);
      RefreshMissionStatePosition();
      m_pDeletingMSView.reset();
    }
    v->m_fViewTime = kViewSeconds;
    if (GameObject* row = Row(m_pMissionStateTable, i)) PopRow(*row, missions.GetMissionProgressText(*pState->m_pMData));
    result = true;
  }
  if (!result) {
    const auto* rows = Rows(m_pMissionStateTable);
    if (rows != nullptr && m_pMissionStateList.size() < rows->size()) {
      m_pMissionStateList.push_back(pState);
      PopRow(*(*rows)[m_pMissionStateList.size() - 1], missions.GetMissionProgressText(*pState->m_pMData));
      result = true;
    } else if (bReserv) {
      m_pMissionStateRVList.push_back(pState);
    }
  }
  // The banner text is queued only once the view has a row, so a waiting view announces its
  // completion when it gets one.
  if (result && pState->m_bCompleted) {
    m_pMSCompleteLabelList.push_back(missions.GetMissionText(*pState->m_pMData) + " " +
                                     LanguageManager::GetInst().GetText("COMPLETE"));
  }
  return result;
}

void PlayScene_Controller::UpdateMissionStateView() {
  // While one view is leaving, the countdowns and the waiting list stand still. This keeps view
  // and row indexes matched during the animation.
  if (m_pDeletingMSView) return;
  const float dt = engine::Time::DeltaTime();
  for (std::size_t i = 0; i < m_pMissionStateList.size(); ++i) {
    MissionStateView& view = *m_pMissionStateList[i];
    view.m_fViewTime -= dt;
    if (view.m_fViewTime > 0.0f) continue;
    m_pDeletingMSView = m_pMissionStateList[i];
    GameObject* row = Row(m_pMissionStateTable, i);
    const auto* rows = Rows(m_pMissionStateTable);
    // The removal takes 0.5 s to shrink the row, 0.5 s to move up the rows below it and a pause of
    // 0.6 s; only then is the view erased.
    auto seq = engine::tween::NewSequence();
    if (row != nullptr) seq.Append(engine::tween::Scale(*row, {0.0f, 0.0f, 0.0f}, 0.5f).SetEase(engine::tween::Ease::OutQuad));
    if (rows != nullptr) {
      bool first = true;
      for (std::size_t k = i + 1; k < rows->size(); ++k) {
        // Each lower row heads for the present height of the row above. The first move is appended
        // and the others join it, so they all run together.
        const float y = (*rows)[k - 1]->GetTransform().GetLocalPosition().y;
        auto move = engine::tween::LocalMoveY(*(*rows)[k], y, 0.5f).SetEase(engine::tween::Ease::OutQuad);
        if (first) seq.Append(move);
        else seq.Join(move);
        first = false;
      }
    }
    const engine::Ref<PlayScene_Controller> self(this);
    const MissionStateViewPtr leaving = m_pDeletingMSView;
    seq.AppendInterval(0.6f)
        .AppendCallback([self, leaving] {
          PlayScene_Controller* scene = self.Get();
          if (scene == nullptr) return;
          auto& list = scene->m_pMissionStateList;
          for (auto it = list.begin(); it != list.end(); ++it) {
            // Found by pointer and not by the index from the start of the animation.
            if (*it == leaving) {
              list.erase(it);
              break;
            }
          }
          // The row objects return to their fixed places while the texts move up by one view, so
          // the picture matches the end of the animation.
          scene->RefreshMissionStatePosition();
          scene->m_pDeletingMSView.reset();
        })
        .SetId(kDeleteSequenceId);
    break;
  }
  // At most one waiting view is taken per call, oldest first, and it leaves the waiting list only
  // when it was really shown.
  if (!m_pMissionStateRVList.empty() && AddMissionStateView(m_pMissionStateRVList.front(), false)) {
    m_pMissionStateRVList.erase(m_pMissionStateRVList.begin());
  }
}

// Restores the table from the view list: stops the row tweens, resets size and place, then shows
// as many rows as there are views.
void PlayScene_Controller::RefreshMissionStatePosition() {
  const auto* rows = Rows(m_pMissionStateTable);
  if (rows == nullptr) return;
  float gap = 0.0f;
  if (const auto* table = m_pMissionStateTable->GetComponent<engine::ui::Table>()) gap = table->GetPadding().y;
  for (std::size_t k = 0; k < rows->size(); ++k) {
    GameObject& row = *(*rows)[k];
    engine::tween::KillTarget(&row);
    row.SetActive(false);
    row.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    const auto* widget = row.GetComponent<engine::ui::Widget>();
    const float h = (widget != nullptr ? widget->GetHeight() : 0.0f) + 2.0f * gap;
    const engine::Vector3 p = row.GetTransform().GetLocalPosition();
    // With a height of 40 and a padding of 5, h is 50 and the rows sit at -25, -75 and -125.
    row.GetTransform().SetLocalPosition({p.x, -h / 2.0f - h * static_cast<float>(k), p.z});
  }
  const MissionManager& missions = MissionManager::GetInst();
  for (std::size_t k = 0; k < m_pMissionStateList.size() && k < rows->size(); ++k) {
    GameObject& row = *(*rows)[k];
    row.SetActive(true);
    SetText(&row, missions.GetMissionProgressText(*m_pMissionStateList[k]->m_pMData));
  }
}

// --- the completion banner ---------------------------------------------------------------------------------

void PlayScene_Controller::UpdateMissionCompleteLabel() {
  // Shows one completion text at a time. The flag stays set for the whole 2.5 s run, and the last
  // half second keeps a gap between two banners.
  if (m_bMissionCompAning || m_pMSCompleteLabelList.empty()) return;
  GameObject* banner = m_pMissionCompleteLabel.Get();
  // Tested before the text is taken, so without a banner the queue is kept.
  if (banner == nullptr) return;
  const std::string text = std::move(m_pMSCompleteLabelList.front());
  m_pMSCompleteLabelList.pop_front();
  if (banner->GetChildCount() > 0) SetText(&banner->GetChild(0), text);
  m_bMissionCompAning = true;
  const engine::Ref<PlayScene_Controller> self(this);
  m_pMissionCompleteSeq.Kill();
  m_pMissionCompleteSeq = engine::tween::NewSequence()
                              .Append(engine::tween::LocalMoveY(*banner, 1020.0f, 0.5f).SetEase(engine::tween::Ease::OutBounce))
                              .AppendInterval(1.0f)
                              .Append(engine::tween::LocalMoveY(*banner, 1130.0f, 0.5f).SetEase(engine::tween::Ease::OutBounce))
                              .AppendInterval(0.5f)
                              .AppendCallback([self] {
                                if (PlayScene_Controller* scene = self.Get()) scene->m_bMissionCompAning = false;
                              });
}
