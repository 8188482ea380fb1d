#pragma once
// The exploration scene's controller on "SceneController": the chain of stages of one
// expedition, its start sequence, its frame and physics steps, pause, and the loot of the run.
//
// Sections: Stage, the controller's fields (in the scene's order), start, frame step,
// physics step, keys and loot, popups, and the operations of the stage's later layers
// (transitions and result, population, HUD), declared here with plain bodies.
//
// Its work is split over PlayScene_Controller.cpp (start and chain), PlayScene_Steps.cpp
// (frame and physics steps, pause), PlayScene_Population.cpp (placement and drops) and
// PlayScene_Hud*.cpp (the HUD).

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTypes.h"
#include "explore/Character.h"
#include "explore/PlayScene_ExploreInfoContent.h"
#include "explore/ShowUpMessage.h"
#include "explore/PlayScene_MapGenerator.h"
#include "explore/StageObjects.h"
#include "frame/SceneControllerBase.h"
#include "model/CharacterManager.h"
#include "model/MissionManager.h"

class PlayScene_WebRequest;
class JoyStick;
class FollowCam;
class EndTileObj;
class Bot;
class TextMeshOutLine;

namespace engine {
class GameObject;
class Prefab;
class Transform;
}

class PlayScene_Controller : public SceneControllerBase {
 public:
  /// One stage of the run.
  class Stage {
   public:
    Stage() = default;
    /// Entry-door position (edge m_ePrevEdgePos) in map coordinates.
    void GetStartPos(float& x, float& y) const;
    /// Exit-door position (edge m_eNextEdgePos).
    void GetEndPos(float& x, float& y) const;

    engine::Ref<engine::GameObject> m_pMap;
    int m_iId = 0;
    bool m_isCheck = false;
    bool m_isClear = false;
    float m_fBestDistance = 0.0f;
    std::vector<engine::Ref<Monster>> m_pMonsters;
    std::vector<engine::Ref<BoxObj>> m_pItemBoxObjs;
    std::vector<engine::Ref<BuffObj>> m_pBuffObjs;
    std::vector<engine::Ref<CharacterObj>> m_pCharacterObjs;
    std::vector<engine::Ref<MissileObj>> m_pMissileObjs;
    engine::Ref<PlayScene_MapGenerator> m_pMapGenerator;

   private:
    void DoorPos(PlayScene_MapGenerator::Direction edge, float& x, float& y) const;
  };
  using StagePtr = std::shared_ptr<Stage>;
  using StageMap = std::map<int, StagePtr>;

  PlayScene_Controller();
  ~PlayScene_Controller() override;

  SceneControllerKind GetControllerKind() const override { return SceneControllerKind::Play; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // --- start ------------------------------------------------------------------------------
  /// Builds the chain of stages and starts the start sequence. A run whose map, theme,
  /// stage rows or citizen are missing is refused before play with the reply-error popup.
  void GameStart();
  engine::Coroutine MapInit();
  void OkCheckMission();
  /// Pause toggle, only while the stage runs. Pause is this controller's own flag; while a
  /// popup of another part holds the time scale at 0, the key does nothing.
  void StopGame();
  void PrepareBuffCheck();
  void MoveCharacter();
  engine::Coroutine HpWarning();
  engine::Coroutine FirstJoyStickGuide();
  void ChallengeTimerUpdate();
  bool IsPause() const { return m_isPause; }
  /// The sight light's radius.
  void SetSightRadius(float radius);
  /// True when GameStart refused the run (no stage chain).
  bool IsRefused() const { return m_isRefused; }

  // --- keys, loot, flags ------------------------------------------------------------------------
  void AddMasterKey();
  void MinusMasterKey();
  bool IsMasterKey() const { return m_iMasterKeyCount != 0; }
  void MasterKeyCountUpdate();
  void GetGold(int gold);
  void GetRuby(int ruby);
  std::map<int, int>& GetItemList() { return m_dGetItemList; }
  CharacterManager::CharacterOwnList& GetCharacterList() { return m_lGetCharacterList; }
  void KillMonster(int monsterId);
  bool GetClear() const { return m_isClear; }
  void SetClear(bool clear) { m_isClear = clear; }
  void SetStart(bool start) { m_isStart = start; }
  bool IsStart() const { return m_isStart; }
  void SetUpdate(bool update) { m_isUpdate = update; }
  bool GetUpdate() const { return m_isUpdate; }
  Stage* GetNowStage() const { return m_pNowStage.get(); }
  int GetNowStageNum() const { return m_iNowStage; }
  StageMap& GetStageMap() { return m_dStageMap; }
  void AllMissileDestory(Stage& stage);

  // --- stage transitions, clear, revival and result (PlayScene_Flow.cpp, PlayScene_Result.cpp) ---
  /// The stage's market popup: a copy of "MarketListBack" under m_pMarketBackPanel.
  virtual void OpenMarketPanel();
  virtual void CloseMarketPanel();
  /// A copy of "RewardResultBack" under m_pRewardBackPanel, opened in a panel state and
  /// with a box type of LobbyScene_RewardResultPanel (a market purchase).
  virtual void OpenRewardResultPanel(int panelType, int boxType);
  virtual void CloseRewardResultPanel();
  /// Shows m_pUIBlackBack; an inactive panel slides from local y -750 to -50 in 0.2 s.
  void OpenPanelAnimation(engine::GameObject& panel);
  /// Ends the run: stores the first-exploration flag and sends "explore/exit"; the scene
  /// change follows its reply.
  virtual void GoToLobbyScene();
  /// After `delay` seconds revives the dead explorer through a revival buff, or opens the
  /// result screen (RevivalCheck).
  virtual void GameOver(float delay);
  engine::Coroutine RevivalCheck(float delay);
  /// Back to the previous stage, at its exit door.
  virtual void PrevMap();
  /// On to the next stage, at its entry door.
  virtual void NextMap();
  /// After the door's unlock animation the citizen walks through the open door.
  virtual void DelayNextMapStart(float delay, EndTileObj& door);
  engine::Coroutine DelayNextMap(float delay, engine::Ref<EndTileObj> door);
  /// m_vStartPos := the entry-door position of the current stage.
  void SetDirectionCompass();
  /// Sight radius to 6 in a cleared stage, else 3, in 1.5 s.
  void UpdateBlackBack();
  /// The exit-door camera sequence after the last monster of a stage with an exit door.
  virtual void MoveCameraEndTile();
  /// The stage-clear label, its animation and the wide sight.
  virtual void StageClearEffect();
  /// The end of a revival: play resumes with 1 s of invincibility and the joystick shows.
  virtual void RevivalStart();
  /// Releases the stick and lets the character move on in its direction.
  void ResumeGame();
  /// Builds and shows the result screen.
  virtual void ShowResultUI();
  void ResultOk();
  void ResultCancel();
  /// The challenge result with its stars.
  void ShowChallengeResult();
  void ChallengeResultOkBtn();
  /// Guide cursors: a pulsing copy of "NguiTutorialCursor" (UI) or "SpriteTutorialCursor".
  void GuideFocusOn(engine::GameObject& target, bool isUi, int depth);
  void GuideFocusOff(engine::GameObject& target);
  /// Skips the tutorial at once when the player cleared it before, else after the server
  /// accepted the skip ("user/updateTutorialProcType").
  void TutorialSkip();
  /// The rubies a revival costs on the current stage.
  int RevivalRubyCost() const;
  /// Hides the result screen and revives with the unit's max HP and the character's max RP
  /// (the ruby and the advertisement revivals).
  void ReviveFull();
  /// The advertisement service's report that the revival advertisement was watched.
  void AdRevivalWatched();
  /// The result screen's "NowGoods" labels from the player's money.
  void RefreshResultGoods();
  /// The number of full and half stars the last challenge result showed.
  int GetChallengeFullStars() const { return m_iChallengeFullStars; }
  int GetChallengeHalfStars() const { return m_iChallengeHalfStars; }

  // --- population and drops (PlayScene_Population.cpp) ----------------------------------------
  /// Places the character (and its bot) at the current stage's entry door and sets
  /// m_vStartPos and m_kLastMovedPos there; named citizens bring their buffs.
  virtual void RandomSituateMyCharacter();
  /// Each placement draws free cells of the stage's area (see PlayScene_Population.cpp);
  /// an object without a free cell in 1001 draws is left out.
  virtual void RandomSituateBuff(Stage& stage, const StageManager::StageData& stageData);
  virtual void RandomSituateItemBox(Stage& stage, const StageManager::StageData& stageData);
  virtual void RandomSituateBuffBox(Stage& stage, const StageManager::StageData& stageData);
  virtual void RandomSituateAdBox(Stage& stage);
  virtual void RandomSituateMonster(Stage& stage, const StageManager::StageData& stageData);
  virtual void RandomSituateCharacter(Stage& stage, const StageManager::StageData& stageData);
  virtual void RandomSituateBossMonster(Stage& stage, int monsterId);
  /// Drops thrown a short hop from `trans` (never through a wall or a door) on the current
  /// stage: by the current stage row's chances, or n pickups of a weighted count table.
  void DropGold(const engine::Transform& trans);
  void DropRuby(const engine::Transform& trans);
  void DropItemSet(const engine::Transform& trans, const IntGrid& cntRate, const IntGrid& setRate);
  void DropItem(const engine::Transform& trans, int id);
  void DropBuffSet(const engine::Transform& trans, const IntGrid& cntRate, const IntGrid& setRate);
  void DropBuff(const engine::Transform& trans, int id);
  /// A copy of a weighted (count, weight) table whose first zero-count row loses the
  /// citizen's luck cut (m_iMinusItemZeroCntRate of its base luck's row; below 1 gives 0).
  static IntGrid LuckCutZeroCount(const IntGrid& cntRate, const Character& character);

  // --- HUD (PlayScene_Hud*.cpp) ---------------------------------------------------------------
  using ShowUpMessageType = ::ShowUpMessageType;
  using ShowUpMessage = ::ShowUpMessage;
  /// A mission progress view: the mission, its seconds left on screen, whether it is done.
  class MissionStateView {
   public:
    std::shared_ptr<MissionManager::MissionData> m_pMData;
    float m_fViewTime = 0.0f;
    bool m_bCompleted = false;
  };
  using MissionStateViewPtr = std::shared_ptr<MissionStateView>;
  /// One remaining-monster arrow and the monster it points to.
  class RemainMonsterArrow {
   public:
    engine::Ref<engine::GameObject> m_pArrow;
    engine::Ref<Monster> m_pMonster;
  };

  /// Layout (mirrored by the stored setting "InGameUI") and first fill of every HUD element.
  virtual void InitUI();
  void SetHpBar();
  void SetShieldBar();
  void UpdateCurrentExpBar();
  void SetGoldLabel();
  void SetRubyLabel();
  /// The stage's radiation drain per second after the citizen's pollution buffs.
  void SetPollutionLabel();
  void SetMonsterLabel();
  void SetItemCntLabel();
  void StageNumUpdate();
  /// Adds a loot message row; the oldest leaves at row 0.
  void UpdateExploreInfo(const std::string& strMsg, PlayScene_ExploreInfoContent::Type type, int ItemId);
  void ClearExploreInfo();
  /// A text over `trans` at `localPos` that rises 0.5 units in one of four directions (never
  /// the one the unit used last) and fades. The bag-full and locked-door kinds are dropped
  /// while one of the same kind shows.
  void ShowUpStringEffect(engine::Transform& trans, engine::Vector2 localPos, engine::Vector3 localScale,
                          ShowUpMessage message, engine::ui::Color textColor, engine::ui::Color outlineColor);
  /// The same over a unit at (0, 1.2), scale 0.5, in white with a dark outline.
  virtual void ShowUpStringEffect(UnitBase& unit, const std::string& text, int messageType);
  bool ShowUpMessageCheck(ShowUpMessageType type) const;
  /// Queues an experience gain (after the bonus event); nothing at the maximum level.
  void AddExpBar(int iAddExp);
  /// Animates the next queued gain unless one animates (every frame).
  virtual void UpdateExpAddEffect();
  void LevelUpEffect();
  void SetMissionList();
  virtual void CheckMissionProgress();
  virtual void UpdateMissionStateView();
  virtual void UpdateMissionCompleteLabel();
  /// Shows or refreshes a mission view; false when it found neither a view of its kind nor a
  /// free row (then, with `bReserv`, it waits in m_pMissionStateRVList).
  bool AddMissionStateView(const MissionStateViewPtr& pState, bool bReserv);
  void RefreshMissionStatePosition();
  virtual void RemainMonsterCheck();
  virtual void RemainMonsterRaderUpdate();
  virtual void RemainMonsterArrowUpdate();
  /// Screen glow and heartbeat: red while `isWarning`, else green.
  virtual void UpdateHpEffect(bool isWarning);
  /// Re-lays out the HUD's buff grid.
  virtual void BuffGridReposition();
  // The former names of the HUD's refreshes.
  void UpdateHpBar() { SetHpBar(); }
  void UpdateShieldBar() { SetShieldBar(); }
  void UpdateItemCount() { SetItemCntLabel(); }
  void UpdateGoldLabel() { SetGoldLabel(); }
  void UpdateRubyLabel() { SetRubyLabel(); }
  void AddInfoMessage(const std::string& text, int type, int id) {
    UpdateExploreInfo(text, static_cast<PlayScene_ExploreInfoContent::Type>(type), id);
  }

  /// The last text ShowUpStringEffect showed, and how many it showed.
  const std::string& GetLastShowUpText() const { return m_strLastShowUp; }
  int GetShowUpCount() const { return m_iShowUpCount; }

  // --- HUD fields (PlayScene_Hud*.cpp) --------------------------------------------------------------
  std::vector<MissionStateViewPtr> m_pMissionStateList;
  std::vector<MissionStateViewPtr> m_pMissionStateRVList;
  engine::Ref<engine::GameObject> m_pHpBar;
  engine::Ref<engine::GameObject> m_pShieldBar;
  engine::Ref<engine::GameObject> m_pExpBar;
  engine::Ref<engine::GameObject> m_pMessageGrid;
  engine::Ref<engine::GameObject> m_pMissionStateTable;
  MissionStateViewPtr m_pDeletingMSView;
  engine::Ref<engine::GameObject> m_pMissionCompleteLabel;
  bool m_bMissionCompAning = false;
  std::deque<std::string> m_pMSCompleteLabelList;
  engine::Ref<engine::GameObject> m_pHPEffect;
  std::deque<int> m_pExpAddList;
  engine::Ref<engine::GameObject> m_pNowGrid;
  std::vector<std::shared_ptr<ShowUpMessage>> m_lShowUpMessageList;
  bool m_bExpAning = false;
  engine::Ref<engine::GameObject> m_pStageNum;
  std::shared_ptr<const engine::Prefab> m_pTextMesh;
  std::vector<RemainMonsterArrow> m_lRemainMonsterList;
  std::shared_ptr<const engine::Prefab> m_pRemainMonsterArrow;
  engine::Ref<engine::GameObject> m_pRemainMonsterArrowGrid;
  engine::Ref<engine::GameObject> m_pRemainMonsterRader;
  engine::Ref<engine::GameObject> m_pRemainMonsterRaderPoint;
  float m_fRemainMonsterRaderZRotation = 0.0f;
  engine::Ref<engine::GameObject> m_pUIRoot;
  /// The HUD's buff list, its row template and the template of the icons over units.
  engine::Ref<engine::GameObject> m_pBuffGrid;
  std::shared_ptr<const engine::Prefab> m_pBuffContent;
  std::shared_ptr<const engine::Prefab> m_pDebuffIcon;
  /// Hidden rows of ended buffs in the buff list, for the next lasting buff to take.
  std::vector<engine::Ref<engine::GameObject>> m_lSpareBuffRows;
  /// The experience and level-up tweens in progress.
  engine::tween::TweenHandle m_pExpSeq;
  engine::tween::TweenHandle m_pMissionCompleteSeq;

  // --- fields in the scene's order ---------------------------------------------------------------
  bool m_isUpdate = true;
  Character* m_pChar = nullptr;
  engine::Ref<FollowCam> m_pFollowCamera;
  engine::Ref<engine::GameObject> m_pMainCamera;
  engine::Ref<engine::GameObject> m_pUICamera;
  engine::Ref<engine::GameObject> m_pSight;
  /// The sight radius of the 2D light on m_pSight.
  float m_fSightRadius = 1.5f;
  engine::Ref<engine::GameObject> m_pNavigatorDistance;
  engine::Ref<engine::GameObject> m_pNavigatorStick;
  engine::Ref<JoyStick> m_pJoyStick;
  float m_fShieldTimer = 0.0f;
  engine::Ref<engine::GameObject> m_pInGamePanel;
  engine::Ref<engine::GameObject> m_pResultPanel;
  engine::Ref<engine::GameObject> m_pMarketPanel;
  engine::Ref<engine::GameObject> m_pRewardResultPanel;
  engine::Ref<engine::GameObject> m_pTutorialPanel;
  engine::Ref<engine::GameObject> m_pMasterKey;
  int m_iMasterKeyCount = 0;
  float m_fGameTimer = 0.0f;
  float m_fSecondTimer = 0.0f;
  bool m_isStart = false;
  engine::Vector2 m_vStartPos{};
  engine::Vector2 m_kLastMovedPos{};
  std::map<int, int> m_dGetItemList;
  CharacterManager::CharacterOwnList m_lGetCharacterList;
  int m_iGetGold = 0;
  int m_iGetRuby = 0;
  int m_iGetExp = 0;
  std::vector<int> m_lKillMonsterList;
  StageMap m_dStageMap;
  int m_iNowStage = 0;
  StagePtr m_pNowStage;
  engine::Ref<engine::GameObject> m_pMissionList;
  float m_fDistanceFromStart = 0.0f;
  bool m_isGetAdBox = false;
  bool m_isClear = false;
  bool m_isFixedUpdate = true;
  PlayScene_WebRequest* m_pPlayWebRequest = nullptr;
  bool m_isAdRevival = false;
  engine::Ref<engine::GameObject> m_pFirstNavigator;
  engine::Ref<engine::GameObject> m_pHpWarning;
  engine::Ref<engine::GameObject> m_pJoyStickGuide;
  std::vector<engine::Ref<engine::GameObject>> m_lGuideCursor;
  bool m_isFirstExplore = false;
  bool m_isHpWarning = false;
  bool m_isHpWarningAble = true;
  bool m_isGuideCursor = false;
  engine::tween::TweenHandle m_pClearLabelSeq;
  engine::tween::TweenHandle m_pClearBlackBackOutSeq;
  bool m_isRemainMonsterGuide = false;
  /// The character template of the run (set in the scene).
  std::shared_ptr<const engine::Prefab> m_pCharRes;
  /// Templates of the dropped pickups: gold, rubies and items; buff packs (set in the scene).
  std::shared_ptr<const engine::Prefab> m_pInGameItem;
  std::shared_ptr<const engine::Prefab> m_pInGameBuff;
  /// Item boxes opened in this run, survivors drawn for this run (placed or not), and
  /// survivors rescued.
  int m_iGetBoxCnt = 0;
  int m_iRescueTotalCnt = 0;
  int m_iRescueCnt = 0;
  /// The companion bot's object, made with the character when a bot item is equipped.
  engine::Ref<engine::GameObject> m_pBotObject;
  /// The chosen ad-box stage (0: none).
  int m_iAdBoxStage = 0;
  /// The challenge timer's text as last shown.
  std::string m_strChallengeTimer;

  // --- stage transitions, clear, revival and result -------------------------------------------
  engine::Ref<engine::GameObject> m_pStageClearLabel;
  engine::Ref<engine::GameObject> m_pStageClearEffect;
  engine::Ref<engine::GameObject> m_pChallengePanel;
  /// The star template of the challenge grid (a child "Sprite").
  std::shared_ptr<const engine::Prefab> m_pChallengeStarContent;
  engine::Ref<engine::GameObject> m_pMarketBackPanel;
  engine::Ref<engine::GameObject> m_pRewardBackPanel;
  engine::Ref<engine::GameObject> m_pUIBlackBack;
  /// (object, its guide cursor) pairs.
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>> m_lGuideTransList;
  /// The colour of the result's gold label without a gold event.
  engine::Vector3 result_goldColor{1.0f, 1.0f, 1.0f};
  /// The exit-door camera sequence.
  engine::tween::TweenHandle m_pCameraSeq;
  /// The citizen's companion bot, when it has one (moved with it between stages).
  engine::Ref<Bot> m_pBot;

 private:
  void RefuseRun(const std::string& why);
  /// A copy of the guide cursor "SpriteCursor" made a child of `target` at local `position`
  /// on the target's layer, bobbing up to `rise` higher and back; null without the resource.
  engine::GameObject* PutGuideCursor(engine::GameObject& target, engine::Vector3 position, float rise);
  /// One floating text of ShowUpStringEffect and what its animation needs; kept and reused
  /// (its text object, its message), so that hits make no objects once the stage runs.
  struct ShowUpSlot {
    engine::Ref<engine::GameObject> text;
    engine::Ref<TextMeshOutLine> fade;
    engine::ui::Color textColor;
    engine::ui::Color outlineColor;
    std::shared_ptr<ShowUpMessage> entry;
    bool busy = false;
  };
  std::vector<std::unique_ptr<ShowUpSlot>> m_lShowUpSlots;
  bool m_isPause = false;
  bool m_isRefused = false;
  std::string m_strLastShowUp;
  int m_iShowUpCount = 0;
  int m_iChallengeFullStars = 0;
  int m_iChallengeHalfStars = 0;
};
