#pragma once
// The panel fixture for the missions and floor unlock panels: the lobby's mission and floor
// actions recorded, a fixed server clock, and a stand-in tutorial that runs while asked.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "lobby/LobbySceneParts.h"
#include "panels/PanelFixture.h"
#include "platform/Clock.h"

namespace paneltest {

class MissionRecording : public RecordingWebRequest {
 public:
  void MissionChange(int closeId, int openId, bool isFree) override {
    m_lCalls.push_back("MissionChange " + std::to_string(closeId) + " " + std::to_string(openId) + (isFree ? " free" : " paid"));
  }
  void MissionComplete(int completeId, int openId) override {
    m_lCalls.push_back("MissionComplete " + std::to_string(completeId) + " " + std::to_string(openId));
  }
  void GetGuideMissionReward(int id) override { m_lCalls.push_back("GetGuideMissionReward " + std::to_string(id)); }
  void UnlockFloor(int id) override { m_lCalls.push_back("UnlockFloor " + std::to_string(id)); }
};

/// The tutorial while a test has it run: its step count, its own mission rows.
class StandInTutorial : public TutorialManager {
 public:
  bool isEnable() const override { return true; }
  int GetNowStep() const override { return m_iStep; }
  void NextStep() override { ++m_iNextSteps; }
  std::shared_ptr<MissionManager::MissionData> GetMissionData(int id) override {
    return m_pRow && m_pRow->m_iId == id ? m_pRow : nullptr;
  }
  std::shared_ptr<MissionManager::MissionData> PickNextMission(int) override { return m_pRow; }

  int m_iStep = 0;
  int m_iNextSteps = 0;
  std::shared_ptr<MissionManager::MissionData> m_pRow;
};

class MissionPanelFixture : public PanelFixture {
 protected:
  static constexpr std::int64_t kNowMs = 1'800'000'000'000;
  static constexpr std::int64_t kNow = kNowMs / 1000;

  void SetUp() override {
    PanelFixture::SetUp();
    platform::InstallManualClock(kNowMs);
  }
  void TearDown() override {
    PanelFixture::TearDown();
    platform::Clock::Reset();
  }
  /// The lobby with the mission and floor actions recorded.
  LobbyScene_Controller& Start() {
    LobbyScene_Controller& lobby = StartLobby();
    m_pMissionCalls = &lobby.GetGameObject().AddComponent<MissionRecording>();
    lobby.m_pLobbyWebRequest = m_pMissionCalls;
    return lobby;
  }
  /// Runs the stand-in tutorial from now on.
  StandInTutorial& RunTutorial(int step) {
    engine::GameObject& holder = engine::GameObject::Create(TutorialManager::kObjectName);
    StandInTutorial& tutorial = holder.AddComponent<StandInTutorial>();
    tutorial.m_iStep = step;
    return tutorial;
  }
  const std::vector<std::string>& Calls() const { return m_pMissionCalls->m_lCalls; }

  MissionRecording* m_pMissionCalls = nullptr;
};

}  // namespace paneltest
