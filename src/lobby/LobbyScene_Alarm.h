#pragma once
// The lobby's alarm bar: one small icon per kind of thing that waits for the player (a
// finished cure, collectable gold, a completed mission, citizens back from an expedition,
// mutants or citizens waiting outside, open guide steps, running automatic expeditions).
// Each kind has a check over the player's state; the bar shows an icon while its check
// holds, slides icons in and out, shows counts, and runs the kind's action on a tap. It also
// drives the mission progress upload every frame.
//
// Sections: AlarmKind, LobbyScene_AlarmContent (one icon), LobbyScene_Alarm (the bar).
//
// Layout: a new icon appears at local (430, -360) under the grid and slides on x only; the
// icon in list slot i rests at x = i * 100 - 300.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}
class LobbyScene_Controller;

/// Code of an alarm icon.
enum class AlarmKind : int {
  CureComplete = 1,
  GoldReady = 2,
  MissionComplete = 3,
  ExploreWait = 4,
  MutantWait = 5,
  CitizenWait = 6,
  GuideSteps = 7,
  AutoExplore = 8,
};

/// One icon of the bar (a component on the icon's object).
class LobbyScene_AlarmContent : public engine::Component {
 public:
  /// Sprite and button picture of the kind, the count label, the guide icon's pulse.
  void SetAlarm();
  /// The tap action of the kind.
  void SelectAlarm();
  void Start() override;
  void OnDestroy() override;

  /// The icon's AlarmKind code.
  int m_iId = 0;
  /// Pulse of the guide icon while a guide reward waits.
  engine::tween::Sequence m_pSacleSeq;
  /// The shrink of an icon on its way out (inactive otherwise).
  engine::tween::Sequence m_kDeleteSeq;
};

/// The alarm bar (a component of the lobby scene).
class LobbyScene_Alarm : public engine::Component {
 public:
  LobbyScene_Alarm();
  ~LobbyScene_Alarm() override;

  /// Sprite name of a kind's icon ("" outside 1..8).
  static const char* SpriteOf(int kind);
  /// The number a kind's label shows right now (kinds 1, 5, 6, 7, 8).
  static int CountOf(int kind);
  /// Resting x of the icon in list slot `index`.
  static float SlotX(int index) { return static_cast<float>(index) * 100.0f - 300.0f; }

  /// All eight checks, in the order 5, 6, 4, 2, 1, 3, 7, 8.
  virtual void Init();
  virtual void WaitMutationCheck();
  virtual void WaitCitizenCheck();
  virtual void ExploreWaitCharacterCheck();
  /// Gold ready; does nothing at all without a production room.
  virtual void CompleteCreateCheck();
  virtual void CompleteCureCheck();
  virtual void CompleteMissionCheck();
  /// Guide steps left; does nothing while the tutorial runs.
  virtual void GuideStepClearCheck();
  virtual void AutoExploreCheck();

  /// Shows a new icon of that kind, or refreshes the one shown (also one shrinking away:
  /// its shrink is cancelled, since its condition holds again).
  void UpdateAlarm(int id);
  /// Shrinks the first icon of that kind out of the bar.
  void RemoveAlarm(int id);
  /// The icon of a kind (also while it shrinks), or null.
  LobbyScene_AlarmContent* GetAlarm(int id) const;
  /// Slides a new icon to the end of the row.
  void SetAlarm(engine::GameObject& alarmContent);
  /// Shrinks an icon to 0 in 0.5 s, then drops it and closes the gap.
  void DeleteAlarm(LobbyScene_AlarmContent& alarmContent);
  /// Slides every icon to the x of its list slot.
  void RemainAlarmMove();

  void Update() override;

  /// One icon (scene template).
  engine::Prefab m_pAlarmContent;
  /// Parent of the icons (scene).
  engine::GameObject* m_pAlarmGrid = nullptr;
  /// The lobby driver (scene).
  LobbyScene_Controller* m_pLobbyScene = nullptr;
  /// The icons shown, left to right (observing; each is a component of its icon).
  std::vector<LobbyScene_AlarmContent*> m_lAlarmList;
  float m_fSecondTimer = 0.0f;

  /// The default icon template: a sprite button with the child "Label".
  static engine::Prefab MakeAlarmContentPrefab();

 private:
  void Check(int kind, bool isShown);
};
