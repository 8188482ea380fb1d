#pragma once
// The occupation battle scene ("InvasionScene"): its controller on "SceneController" and the
// request component beside it.
//
// Sections:
//   InvasionRandom           - the battle's draws (the engine's random source by default)
//   InvasionScene_Controller - set-up, frame loop, DP pools and bars, the touch-timing
//                              gauge and the team buffs, damage and kills, the end, the
//                              result display and the penalty choice
//   InvasionScene_WebRequest - "occupation/captureEnd"
//
// The controller's work is split over InvasionScene_Controller.cpp (set-up, frame loop,
// popups), InvasionScene_Battle.cpp (damage, kills, start and end of the fight),
// InvasionScene_Gauge.cpp (icons, touches, buffs) and InvasionScene_Result.cpp (result,
// penalties, request). The units and icons are InvasionScene_Unit.h; the layout is
// InvasionSceneBuilder.cpp.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "frame/SceneControllerBase.h"
#include "model/CharacterManager.h"
#include "pvp/InvasionManager.h"

namespace engine {
class GameObject;
class Prefab;
namespace audio {
class AudioSource;
}
namespace ui {
class Label;
}
}  // namespace engine

class InvasionScene_Unit;
class InvasionScene_WebRequest;

/// Where the battle takes its random draws: the engine's random source, unless a test puts
/// a scripted source in its place (InvasionScene_Controller::m_pRandom).
class InvasionRandom {
 public:
  virtual ~InvasionRandom();
  /// Integer in [a, b) (a when b <= a).
  virtual int Range(int a, int b);
  /// Float in [a, b], both ends included.
  virtual float Range(float a, float b);
  /// The shared source that forwards to engine::Random.
  static InvasionRandom& EngineSource();
};

class InvasionScene_Controller : public SceneControllerBase {
 public:
  /// One side of the battle. Team 1 is the player's group, 2 the enemy's.
  struct Group {
    int m_iMaxDp = 0;
    /// Never below 0.
    int m_iNowDp = 0;
    /// The units of the side; the scene's objects own them.
    std::vector<InvasionScene_Unit*> m_lUnitList;
  };

  /// Local units of the in-game panel per scene unit: sets how fast the icons' 0.8 scene
  /// units per second look against the 125-unit touch scale.
  static constexpr float kPanelUnitsPerSceneUnit = 400.0f;

  InvasionScene_Controller();
  ~InvasionScene_Controller() override;

  SceneControllerKind GetControllerKind() const override { return SceneControllerKind::Invasion; }

  /// The set-up: fonts, music, own sources, background, the two teams, bars and headers.
  void Start() override;
  /// The frame loop: every unit's step (mine first), then while the fight runs the icons.
  void Update() override;

  // --- the fight (InvasionScene_Battle.cpp) ---------------------------------------------
  /// Run by a unit each time it enters Attack: the battle music; the fight starts in the
  /// frame in which every unit of both sides is in Attack.
  virtual void AllAttackCheck();
  /// `team` (1 or 2) deals `damage` to the other side's pool: the kill quota, or the end.
  virtual void SufferAp(int team, int damage);
  /// Ends the fight: own sources stop, no hit, icon or touch counts, the result in 3 s.
  virtual void Gameover();
  /// Redraws both DP labels ("now/max") and header bars.
  void UpdateDpBar();
  /// Sorts a group's units by AP + DP ascending.
  static void SortGroupByApDp(Group& group);
  /// The up vector (0, 1) turned by a uniform angle of [minAngle, maxAngle] degrees.
  engine::Vector2 GetRandomDir(float minAngle, float maxAngle);
  Group& GetMyTeam() { return m_pMyTeams; }
  Group& GetEnemyTeam() { return m_pEnemyTeams; }
  /// The group of team `team` (1 mine, else the enemy's), and the other one.
  Group& TeamOf(int team) { return team == 1 ? m_pMyTeams : m_pEnemyTeams; }
  Group& OpponentsOf(int team) { return team == 1 ? m_pEnemyTeams : m_pMyTeams; }

  // --- the gauge (InvasionScene_Gauge.cpp) ----------------------------------------------
  /// The gauge's touch area: grades the icon nearest to the mark.
  virtual void TouchBuff();
  /// Spawns an icon at the right end of the track and draws the next spawn time.
  void MakeBuff();
  /// Draws the next spawn time only.
  void NextBuffTimeSet();
  /// Fires the gauge's buff kind.
  void BuffActive();
  /// Redraws the gauge (kind picture and points).
  void NowBuffUpdate();
  /// The picture of buff kind 1 to 4 ("" for another).
  static const char* BuffSprite(int id);

  // --- the result (InvasionScene_Result.cpp) --------------------------------------------
  /// Waits `delay` seconds, then shows the result display: rewards or penalised citizens.
  void ShowGameResult(float delay);
  /// The result display's end button.
  void InvasionEndBtn();
  /// Fills m_lPaneltySrl with the citizens penalised for a loss.
  void ChoosePenalty();

  // --- layout-wired references (the scene builder sets them) ----------------------------
  InvasionScene_WebRequest* m_pInvasionWebRequest = nullptr;
  const engine::Prefab* m_pInvasionUnitRes = nullptr;
  const engine::Prefab* m_pBuffRes = nullptr;
  const engine::Prefab* m_pBuffEffect = nullptr;
  const engine::Prefab* m_pAttackEffect = nullptr;
  const engine::Prefab* m_pUnitEffect = nullptr;
  const engine::Prefab* m_pRewardContent = nullptr;
  const engine::Prefab* m_pPaneltyCitizenContent = nullptr;
  engine::GameObject* m_pMyTeamObj = nullptr;
  engine::GameObject* m_pEnemyTeamObj = nullptr;
  engine::ui::Label* m_pMyTeamDpLabel = nullptr;
  engine::ui::Label* m_pEnemyTeamDpLabel = nullptr;
  engine::GameObject* m_pInGamePanel = nullptr;
  engine::GameObject* m_pBuffDestination = nullptr;
  engine::GameObject* m_pActiveBuffEffect = nullptr;
  engine::GameObject* m_pGameResultImg = nullptr;
  engine::GameObject* m_pRewardGrid = nullptr;
  engine::GameObject* m_pPaneltyCitizenGrid = nullptr;
  /// The parent of the units (the battlefield).
  engine::GameObject* m_pUnitRoot = nullptr;
  engine::GameObject* m_pBackGround = nullptr;
  /// The six battlefield pictures, by background id 1 to 6.
  std::array<std::string, 6> m_aBackGrounds;
  std::string m_pFont;

  // --- state ------------------------------------------------------------------------------
  Group m_pMyTeams;
  Group m_pEnemyTeams;
  float m_fBuffMakeTime = 0.0f;
  float m_fBuffMakeTimer = 0.0f;
  /// Icons on screen, oldest first.
  std::vector<engine::GameObject*> m_lBuffIconList;
  /// Icons gone from the track, waiting off it to be spawned again (no object is made or
  /// destroyed while the fight runs once enough icons exist).
  std::vector<engine::GameObject*> m_lFreeBuffIcons;
  int m_iBuffPoint = 0;
  /// The buff kind the gauge fills; 0 none.
  int m_iNowBuffId = 0;
  engine::tween::TweenHandle m_pActiveBuffSeq;
  /// Serials of the citizens penalised in this battle (a loss only).
  std::vector<int> m_lPaneltySrl;
  /// The fight runs: attacks count, icons spawn, touches count.
  bool m_isAttacking = false;
  /// The result display has been shown (or is waiting to be).
  bool m_isGameover = false;
  std::array<std::unique_ptr<engine::audio::AudioSource>, 2> m_aInvasionAudio;
  /// The battle's draws.
  InvasionRandom* m_pRandom = &InvasionRandom::EngineSource();
  /// The target this battle is fought for (InvasionManager's selection at the set-up).
  InvasionManager::OccupationDataPtr m_pOccupation;

  // --- tuning -------------------------------------------------------------------------------
  float m_fBuffGetMaxDistance = 125.0f;
  float m_fBuffIconMoveSpeed = 0.8f;
  float m_fBuffIocnMakeMinTime = 0.3f;
  float m_fBuffIocnMakeMaxTime = 0.8f;
  float m_fUnitMoveSpeed = 1.0f;
  int m_iBuffTouchDravenholtPoint = 40;
  int m_iBuffTouchGreatPoint = 20;
  int m_iBuffTouchNicePoint = 10;
  int m_iBuffTouchGoodPoint = 5;
  int m_iBuffTouchBadPoint = 0;

 private:
  void MyTeamSetting();
  void EnemyTeamSetting();
  /// One unit from the template, dressed as `character`, in team `team`.
  InvasionScene_Unit& MakeUnit(const CharacterManager::CharacterOwn& character, int team);
  /// Kills `unit` and sends every attacker whose current target it was to TargetMove.
  void KillUnit(Group& attackers, InvasionScene_Unit& unit);
  /// The icons' step: left by the speed, marked past the mark.
  void MoveBuffIcons();
  /// The grade-text sequence of a touch at the icon's position.
  void ShowGrade(const engine::GameObject& icon, const char* sprite);
};

class InvasionScene_WebRequest : public engine::Component {
 public:
  ~InvasionScene_WebRequest() override;
  /// Queues "occupation/captureEnd" {"isClear"} (on a loss also "penaltySrls").
  virtual void InvasionEnd(bool isClear, const std::vector<int>& paneltySrls);
  /// After the reply has been read: the fader loads the lobby.
  virtual void InvasionEndComplete();
  /// A failure that is not a global one: an OK popup with the api code and the number; the
  /// player stays on the result display.
  virtual void InvasionEndFail(int failType);

  InvasionScene_Controller* m_pInvasionScene = nullptr;

 private:
  /// A request is on its way; the end button waits for its outcome.
  bool m_isSending = false;
};
