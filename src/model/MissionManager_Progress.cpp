// Mission progress: the counters that game events feed, the shown flags that the stage and
// the lobby poll, and the batched "mission/progress" upload.
//
// Sections:
//   counters   - IncreaseActiveMissionData, SetActiveMissionData and their shared steps
//   shown      - GetCheckedMissionProgress, GetCheckedMissionComplete, ClearCheckedMissions
//   upload     - Update, WebRequest, WebRequestMissionProgress,
//                SaveMissionProgressAfterExplore

#include <algorithm>
#include <string>

#include "frame/TutorialGate.h"
#include "model/MissionManager.h"
#include "model/Saturate.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"

namespace {

using MissionData = MissionManager::MissionData;
using MissionDataPtr = std::shared_ptr<MissionData>;

/// A mission matches an event by type, reference id and map (its map id 0 = any map).
bool Matches(const MissionData& mission, MissionManager::MissionType type, int refId, int questId) {
  return mission.m_eMissionType == type && mission.m_iMissionRefId == refId &&
         (mission.m_iQuestId == 0 || mission.m_iQuestId == questId);
}

bool Contains(const MissionManager::MissionDataList& list, const MissionDataPtr& mission) {
  return std::find(list.begin(), list.end(), mission) != list.end();
}


/// Whether the upload rule queues a progress change: rule 0 always, rules 1 and 2 once
/// the target is reached, any other rule never.
bool QueuesProgress(const MissionData& mission) {
  switch (mission.m_iServerType) {
    case 0:
      return true;
    case 1:
    case 2:
      return mission.m_iProgress >= mission.m_iMissionRef;
    default:
      return false;
  }
}

}  // namespace

// ---- counters ---------------------------------------------------------------------------

void MissionManager::NoteProgressChange(const MissionDataPtr& mission) {
  if (!Contains(m_pMissionProgressList, mission)) {
    m_pMissionProgressList.push_back(mission);
  }
  if (!QueuesProgress(*mission) || TutorialGate::IsEnable()) {
    return;
  }
  for (auto& entry : m_pReservMissionList) {
    if (entry.first == mission->m_iId) {
      entry.second = mission->m_iProgress;
      return;
    }
  }
  m_pReservMissionList.emplace_back(mission->m_iId, mission->m_iProgress);
}

void MissionManager::NoteCompletion(const MissionDataPtr& mission) {
  if (mission->m_iProgress >= mission->m_iMissionRef && !Contains(m_pMissionCompleteList, mission)) {
    m_pMissionCompleteList.push_back(mission);
  }
}

void MissionManager::IncreaseActiveMissionData(MissionType type, int RefId, int iValue, int iQuestId) {
  const MissionDataList& active = PlayerManager::GetInst().m_pMissionList;
  for (const MissionDataPtr& mission : active) {
    if (!mission || !Matches(*mission, type, RefId, iQuestId)) {
      continue;
    }
    if (!mission->m_bCheckedComp) {
      mission->m_bCheckedProg = false;
      // Progress only grows by reported amounts; a sum beyond the 32-bit range stops at its bound.
      mission->m_iProgress = saturate::Add(mission->m_iProgress, iValue);
      NoteProgressChange(mission);
    }
    NoteCompletion(mission);
  }
}

void MissionManager::SetActiveMissionData(MissionType type, int value, int RefId, int iQuestId, bool isOnceMission) {
  const MissionDataList& active = PlayerManager::GetInst().m_pMissionList;
  for (const MissionDataPtr& mission : active) {
    if (!mission || !Matches(*mission, type, RefId, iQuestId)) {
      continue;
    }
    if (!mission->m_bCheckedComp) {
      // A set to the same value still counts as a change, but is not shown again.
      if (value != mission->m_iProgress) {
        mission->m_bCheckedProg = false;
        mission->m_iProgress = value;
      }
      if (isOnceMission && mission->m_iProgress < mission->m_iMissionRef) {
        mission->m_iProgress = 0;
      }
      NoteProgressChange(mission);
    }
    NoteCompletion(mission);
  }
}

// ---- shown ------------------------------------------------------------------------------

std::shared_ptr<MissionManager::MissionData> MissionManager::GetCheckedMissionProgress() const {
  for (const MissionDataPtr& mission : m_pMissionProgressList) {
    if (mission && !mission->m_bCheckedProg) {
      return mission;
    }
  }
  return nullptr;
}

std::shared_ptr<MissionManager::MissionData> MissionManager::GetCheckedMissionComplete() const {
  for (const MissionDataPtr& mission : m_pMissionCompleteList) {
    if (mission && !mission->m_bCheckedComp) {
      return mission;
    }
  }
  return nullptr;
}

void MissionManager::ClearCheckedMissions() {
  for (const MissionDataList* list : {&m_pMissionCompleteList, &m_pMissionProgressList}) {
    for (const MissionDataPtr& mission : *list) {
      if (mission) {
        mission->m_bCheckedProg = false;
        mission->m_bCheckedComp = false;
      }
    }
  }
}

// ---- upload -----------------------------------------------------------------------------

void MissionManager::Update(float fDeltaTime) {
  if (m_pReservMissionList.empty()) {
    return;
  }
  m_fRequestTime += fDeltaTime;
  if (m_fRequestTime >= kRequestInterval) {
    m_fRequestTime = 0.0f;
    WebRequest();
  }
}

void MissionManager::WebRequest() {
  TolvyJson::PlainMap progress;
  progress.Reserve(m_pReservMissionList.size());
  for (const auto& [id, value] : m_pReservMissionList) {
    progress.Set(std::to_string(id), value);
  }
  // Emptied before the request goes out: a lost upload is made good by the next change.
  m_pReservMissionList.clear();
  WebRequestMissionProgress(progress);
}

void MissionManager::WebRequestMissionProgress(const TolvyJson::PlainMap& pProgData) {
  TolvyJson::PlainMap request;
  request.Add("cntPerId", pProgData);
  WebServer::Instance().StartWebRequest(kProgressApi, std::move(request), false, WebServer::RequestData::Type::Play);
}

void MissionManager::SaveMissionProgressAfterExplore() {
  TolvyJson::PlainMap progress;
  for (const MissionDataPtr& mission : PlayerManager::GetInst().m_pMissionList) {
    if (!mission) {
      continue;
    }
    if (mission->m_iServerType == 1 && !mission->m_bCheckedComp) {
      progress.Set(std::to_string(mission->m_iId), mission->m_iProgress);
    } else if (mission->m_iServerType == 2 && mission->m_iProgress < mission->m_iMissionRef) {
      // Reached within one expedition or not at all.
      mission->m_iProgress = 0;
    }
  }
  if (!TutorialGate::IsEnable()) {
    WebRequestMissionProgress(progress);
  }
}
