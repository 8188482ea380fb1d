#pragma once
// The lobby scene's controller on "SceneController": the scene driver (start, frame step,
// one-second tick, goods bar, citizen count, floor unlock markers, mailbox button, the
// citizen-touch setting, the bottom menu and the post-entry popup chain), the shelter view
// and its touch, the elevator, and the panel router.
//
// Sections of the class:
//   driver      - scene start, frame step, SecondUpdate and the HUD refreshes
//   router      - Open<X> / Close<X> of every lobby panel and the lobby-screen buttons
//                 (LobbyScene_ControllerRouter.cpp); panels are LobbyPanel components on
//                 the member objects (lobby/LobbyPanel.h). Panel states and types pass as
//                 the int values of the panels' own enumerations.
//   shelter     - the room stack, scrolling, taps, room and citizen selection
//                 (LobbyScene_ControllerShelter.cpp)
//   elevator    - the one cabin and its queue (LobbyScene_ControllerElevator.cpp)
//   gold        - the production button, the collection, room visits and coin bursts
//                 (LobbyScene_ControllerGold.cpp)
//   timers      - slot accrual, desire passes, automatic-expedition returns
//                 (LobbyScene_ControllerTimers.cpp)
//   guide       - first-steps guide pointers and the pulse (LobbyScene_ControllerGuide.cpp)
//   random      - the random ad box and the random event (LobbyScene_ControllerRandom.cpp)
//
// Everything runs on the main thread. Object members marked "scene" are set by the scene
// builder (game/LobbySceneBuilder) and never assigned by code here.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"
#include "frame/SceneControllerBase.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "model/RoomManager.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
}
}  // namespace engine
class LobbyScene_WebRequest;
class LobbyScene_Alarm;
class LobbyScene_PvPControl;
class LobbyScene_Room;
class LobbyScene_CharacterUnit;
class LobbyPanel;
struct LobbyPanelArgs;

class LobbyScene_Controller : public SceneControllerBase {
 public:
  /// States of the market panel that the lobby opens.
  enum class MarketPanelState : int { LobbyScene = 0, PlayScene = 1, CitizenInfo = 2, CitizenList = 3 };

  LobbyScene_Controller();
  ~LobbyScene_Controller() override;

  SceneControllerKind GetControllerKind() const override { return SceneControllerKind::Lobby; }

  /// The lobby controller on the active "SceneController", or null.
  static LobbyScene_Controller* Find();

  // --- driver -------------------------------------------------------------------------
  void Start() override;
  void Update() override;
  /// Once a second: slot accrual, production button, automatic-expedition return check,
  /// desires (outside the tutorial).
  virtual void SecondUpdate();
  /// Counts the HUD gold and ruby towards the profile's values in 1 s (at once when they
  /// did not change), then FloorUnlockStateCheck.
  virtual void SetGoodsUI();
  /// "<citizens> / <capacity>" into the citizen count label.
  virtual void SetCitizenCount();
  /// Refreshes the unlock marker of every floor shown in the lobby.
  virtual void FloorUnlockStateCheck();
  /// Shows the new-post mark and count from StorageManager::m_iNowStorageCount.
  virtual void StorageCountUpdate();
  virtual void StorageNewUpdate(bool isNew);
  /// Flips the stored "CitizenTouchAble" setting, then CitizenTouchAbleUpdate.
  virtual void CitizenTouchAbleBtn();
  /// Applies "CitizenTouchAble" to the walking citizens.
  virtual void CitizenTouchAbleUpdate();
  /// Slides the bottom menu out or in.
  virtual void MenuShowToggle();
  /// The post-entry popup chain: the next waiting reward popup, one per call.
  virtual void LobbySceneStepCheck();
  /// The back-key chain: one thing closes per press.
  void BackKeyCheck();
  /// Whether the shown shelter is the player's own.
  bool IsPlayerView() const;

  // --- router: panel pairs ------------------------------------------------------------
  /// The panel component on a panel member's object, or null.
  static LobbyPanel* PanelOf(engine::GameObject* panelObject);
  /// Shows the backdrop; slides the panel in from y -750 to -50 unless it is already open.
  void OpenPanelAnimation(engine::GameObject* panel);

  virtual void OpenRoomPanel(int state);
  virtual void CloseRoomPanel();
  virtual void OpenCitizenListPanel(int state, bool isInit);
  virtual void CloseCitizenListPanel();
  virtual void OpenExploreFindListPanel(bool isTopUp, int type, int state);
  virtual void CloseExploreFindListPanel();
  /// Citizen info panel for the selected character in a state (ListSelect 0,
  /// DirectSelect 1, ExploreSelect 2, ChangeCitizen 3, InvasionSelect 4, AutoExpore 5,
  /// ChallengeExplore 6).
  virtual void OpenCitizenInfoPanel(int state);
  virtual void CloseCitizenInfoPanel();
  virtual void OpenMapSelectPanel();
  virtual void CloseMapSelectPanel();
  virtual void OpenAutoExplorePanel(int state, int themaId);
  virtual void CloseAutoExplorePanel();
  virtual void OpenAutoExploreListPanel();
  virtual void CloseAutoExploreListPanel();
  virtual void OpenAutoExploreCitizenListPanel(int state, bool isInit);
  virtual void CloseAutoExploreCitizenListPanel();
  virtual void OpenBanishPointPanel(int state);
  virtual void CloseBanishPointPanel();
  virtual void OpenBoxRewardInfoPanel(int state);
  virtual void CloseBoxRewardInfoPanel();
  virtual void OpenMappingRegistPanel();
  virtual void CloseMappingRegistPanel();
  virtual void OpenMappingLoginPanel();
  virtual void CloseMappingLoginPanel();
  virtual void OpenColletionPanel();
  virtual void CloseCollectionPanel();
  virtual void OpenStorageListPanel();
  virtual void CloseStorageListPanel();
  virtual void OpenEquipItemListPanel(int state);
  virtual void CloseEquipItemListPanel();
  /// Inventory: isFirst, type (Sell 0, Fuel 1, Normal 2), state (Normal 0, ExploreRetrun 1,
  /// EquipItem 2, ProductItem 3, OccupationCitizenList 4, OccupationList 5).
  virtual void OpenItemListPanel(bool isFirst, int inventoryType, int panelState);
  virtual void CloseItemListPanel();
  virtual void OpenMutationListPanel(int state, bool isInit);
  virtual void CloseMutationListPanel();
  virtual void OpenOccupationPanel();
  virtual void CloseOccupationPanel();
  virtual void OpenMissionPanel(bool isMission);
  virtual void CloseMissionPanel();
  virtual void OpenDailyRewardPanel(bool isSettingOpen);
  virtual void CloseDailyRewardPanel();
  virtual void OpenSettingPanel();
  virtual void CloseSettingPanel();
  virtual void OpenProductItemResultPanel(int itemId);
  virtual void CloseProductItemResultPanel();
  virtual void OpenItemRecipeGetPanel();
  virtual void CloseItemRecipeGetPanel();
  virtual void OpenUnLockRoomPanel();
  virtual void CloseUnLockRoomPanel();
  virtual void OpenGuideListPanel(int state);
  virtual void CloseGuideListPanel();
  virtual void OpenGuidePanel(int guideId, int state);
  virtual void CloseGuidePanel();
  virtual void OpenOccupationInfoPanel();
  virtual void CloseOccupationInfoPanel();
  virtual void OpenOccuatpionCitizenListPanel(int state);
  virtual void CloseOccupationCitizenListPanel();
  virtual void OpenLanguagePanel();
  virtual void CloseLanguagePanel();
  virtual void OpenTotalRankPanel(int type);
  virtual void CloseTotalRankPanel();

  // --- router: copy panels --------------------------------------------------------------
  /// Instantiates "MarketListBack" under the market back panel and opens it in `state`.
  virtual void OpenMarketPanel(MarketPanelState state);
  virtual void CloseMarketPanel();
  /// Instantiates "RewardResultBack" under the reward back panel and opens it.
  virtual void OpenRewardResultPanel(int panelType, int boxType);
  virtual void CloseRewardResultPanel();

  // --- router: panels the router fills or closes itself ---------------------------------
  virtual void OpenBuyInfoPanel();
  virtual void CloseBuyInfoPanel();
  virtual void OpenPromoCodeInputPanel();
  virtual void ClosePromoCodeInputPanel();
  virtual void PromoCodeOk();
  virtual void OpenCreditsPanel();
  virtual void CloseCreditsPanel();
  virtual void OpenItemRecipeList(bool isProduct);
  virtual void CloseItemRecipeListPanel();
  virtual void OpenDecomposeItemList(bool isFirst, bool isTopUp);
  virtual void CloseDecomposeItemListPanel();
  virtual void OccupationRewardClose();

  // --- router: buttons with a gate or a shortcut -----------------------------------------
  virtual void OpenMapSelectBtn();
  virtual void AutoExploreListBtn();
  virtual void OpenOccupationPanelBtn();
  virtual void OpenOccupationCitizenListPanelBtn();
  virtual void OpenMissionPanelBtn();
  virtual void OpenInventoryPanel();
  virtual void OpenMenuBanishPointPanel();
  virtual void SelectAdBox();
  /// The mailbox button: nothing without posts, the local list when it is current, else
  /// "post/gets".
  virtual void GetStorage();
  virtual void CitizenAllShowBtn();
  virtual void GoldPlus();
  virtual void RubyPlus();
  virtual void RequestTotalRank();
  virtual void ShowAchievement();
  virtual void ShowLeaderboard();
  virtual void OfferWallBtn();
  virtual void TutorialSkip();

  // --- shelter view and touch -------------------------------------------------------------
  /// Builds one room view per shown floor under m_pRooms, with the background pieces.
  virtual void RoomsInit();
  /// After an unlock: appends the next locked floor at the bottom of the stack.
  virtual void AddNextRoom();
  /// Places one walking citizen per handed-over citizen record.
  virtual void CharactersInit();
  /// The room view of a floor record id, or null.
  LobbyScene_Room* GetRoomById(int floorId) const;
  /// The walking citizen of a citizen serial, or null.
  LobbyScene_CharacterUnit* GetCharacterUnit(int characterSrl) const;
  LobbyScene_Room* GetRoomByFloor(int floor) const;
  /// The touch handling of one frame: the first finger's phase, then the fling step.
  void TouchUpdate();
  void TouchScrollBegan(engine::Vector2 pixel);
  void TouchScrollMoved(engine::Vector2 pixel);
  /// A tap (moved less than 0.05 of the screen) or the start of a fling.
  void TouchScrollEnded(engine::Vector2 pixel);
  void TouchScrollTranslating();
  void SetRoomScrollLock(bool isLock) { m_isRoomScrollLock = isLock; }
  /// A tap on a room view (Part of the shelter view's tap routing).
  virtual void SelectRoom(LobbyScene_Room& room);
  /// A tap on a walking citizen.
  virtual void SelectCharacter(LobbyScene_CharacterUnit& unit);
  /// Refreshes every room view (skins, slots, markers).
  virtual void UpdateRooms();
  /// The world point under a screen pixel, for the camera's current height.
  engine::Vector2 ScreenToWorld(engine::Vector2 pixel) const;
  /// A tap at a screen pixel: the citizen or room under it is selected.
  void TapAt(engine::Vector2 pixel);

  // --- elevator (LobbyScene_ControllerElevator.cpp) ----------------------------------------
  /// Puts the cabin on a display floor and repaints every floor's indicator.
  void SetNowElevatorFloor(int floor);
  int GetNowElevatorFloor() const { return m_iNowElevatorFloor; }
  void SetElevatorInCitizen(LobbyScene_CharacterUnit* citizen) { m_pElevetorInCitizen = citizen; }
  LobbyScene_CharacterUnit* GetElevatorInCitizen() const { return m_pElevetorInCitizen; }
  /// A citizen has called the cabin (it is already in the queue).
  void ElevatorBtnPushNextMoveCheck(LobbyScene_CharacterUnit& character);
  /// Orders the queue by destination kind, slot-bound first; equal kinds keep their order.
  void ElevatorWaitCitizenSort();
  /// The cabin arrived: pick-up or drop-off.
  void ArriveElevator();
  /// (Re)starts the door-close routine.
  void CloseElevator();
  /// Dispatch: the rider's floor, else the first of the queue, else nothing.
  void ElevatorLeaveNextMoveCheck();
  /// A rider or caller leaves the elevator's care (an expedition, a banish, its unit
  /// destroyed): it is taken off the cabin and the queue; an open door for it closes as the
  /// close routine would, and the dispatch runs.
  void RemoveElevatorCitizen(LobbyScene_CharacterUnit& unit);

  // --- moves (LobbyScene_ControllerMoves.cpp) -------------------------------------------------
  /// The unit showing a record (by id), or null.
  LobbyScene_CharacterUnit* GetCharacterUnitByCharOwn(const CharacterManager::CharacterOwnPtr& own) const;
  LobbyScene_Room* GetRoomByNowFloor(int floor) const { return GetRoomByFloor(floor); }
  /// Floor number of the first gate floor of the floor list (0 when none).
  int GetGateFloor() const;
  /// Floor number of the first Live floor of the floor list (0 when none).
  int GetFirstLiveFloor() const;
  /// The slot row of a room kind with that slot number, or null.
  std::shared_ptr<RoomManager::RoomSlotData> FindSlotRow(int roomId, int slot) const;
  void UpdateGateRoom();
  void CitizenSlotEntryMove();
  void CitizenSlotExitMove();
  void MutationSlotDelete();
  void CitizenExitShelterMove(const std::vector<int>& srls);
  void ExploreReturnMove();
  /// A unit is going away: it leaves the unit list and the elevator.
  void ForgetCharacterUnit(LobbyScene_CharacterUnit& unit);
  /// Makes a unit for a record under the rooms root (not yet placed).
  LobbyScene_CharacterUnit& CreateCharacterUnit(const CharacterManager::CharacterOwnPtr& own);
  /// The first-return camera show on the gate room.
  void FirstExploreReturnShow(LobbyScene_Room& gate);

  // --- gold production and coin bursts (LobbyScene_ControllerGold.cpp) ------------------------
  /// Refreshes the production button: the not-exist text, the time left, or the sum due.
  virtual void CreateTimeCheck();
  /// Sends the collection request when the production is due; nothing otherwise.
  virtual void CreateGold();
  /// After a collection: visits every unlocked production room, deepest first.
  virtual void ShelterCreateGoldRoomCheck();
  /// Visits the next room of m_lCreateRoomList (0.45 s per room); unlocks touch at the end.
  virtual void ShelterCreateGold();
  /// Coin burst from the walking citizen of the random event.
  virtual void RandomCreateGold();
  /// Coins from a UI point that fly to "GoldIcon"; when the last in-flight coin lands the
  /// goods bar is refreshed (and, after a first collection, the review question asked).
  void CreateGoldEffect(int iconCnt, engine::Vector2 destiniPos, int power);
  /// Coins from a UI world point in a fan of angles and distances; the goods bar is
  /// refreshed 1.2 s later whatever the coins do.
  void GettingGoldEffect(engine::Vector3 kStartPos, float fStartAngle, float fEndAngle, float fStartDis,
                         float fEndDis, int iCreateCount);
  /// The default templates of the coin and of the "+ gold" text.
  static engine::Prefab MakeGoldIconPrefab();
  static engine::Prefab MakeGoldCountPrefab();
  /// The UI point over a world point of the shelter view (through the screen).
  engine::Vector2 WorldToUiPoint(engine::Vector3 world) const;

  // --- citizen timers (LobbyScene_ControllerTimers.cpp) ----------------------------------------
  /// Icons of every walking citizen, then its slot accrual (experience or HP) from the server
  /// clock.
  virtual void CharacterSlotCheck();
  /// Desire passes that are due (at most ten per call), then one "character/desireSets".
  virtual void DesireTimeCheck();
  /// Sends "character/desireSets" {"idPerSrl": map}.
  virtual void WebRequestCreateDesire(TolvyJson::PlainMap pCharacterDesireList);
  /// Asks the server to end every automatic expedition whose way home is over.
  virtual void AutoExploreReturnEndCheck();
  /// A refused "autoExplore/end": the check is armed again kAutoExploreEndRetrySeconds later.
  void AutoExploreReturnEndRetryLater();
  /// A refused "character/desireSets": the desires it named are taken back from the records
  /// that still carry them, and their figures are refreshed.
  static void RollbackDesires(const TolvyJson::PlainMap& request);
  /// Seconds of the server clock before a refused "autoExplore/end" is tried again.
  static constexpr int kAutoExploreEndRetrySeconds = 10;
  /// The live-ops popup space the first lobby start after a login shows.
  static constexpr const char* kLobbyNoticeSpace = "Notice";


  // --- fields: touch and scrolling ---------------------------------------------------------
  float m_fScrollTopY = 0.0f;
  float m_fScrollBottomY = 0.0f;
  engine::Vector2 m_vScrollDelta{};
  bool m_isScrollTranslating = false;
  bool m_isScroll = false;
  engine::Vector2 m_vOldPos{};
  float m_fInputDownTime = 0.0f;
  float m_fInputMoveTime = 0.0f;
  float m_fInputUpTime = 0.0f;
  engine::Vector2 m_vInputDownPos{};
  engine::Vector2 m_vInputMovePos{};
  engine::Vector2 m_vInputUpPos{};
  bool m_isRoomScrollLock = false;
  bool m_isControllLock = false;

  // --- fields: panels (scene) -----------------------------------------------------------------
  engine::GameObject* m_pRoomPanel = nullptr;
  engine::GameObject* m_pMissionPanel = nullptr;
  engine::GameObject* m_pDailyRewardPanel = nullptr;
  engine::GameObject* m_pMapSelectPanel = nullptr;
  engine::GameObject* m_pCitizenListPanel = nullptr;
  engine::GameObject* m_pMutationListPanel = nullptr;
  engine::GameObject* m_pCitizenInfoPanel = nullptr;
  engine::GameObject* m_pUnLockRoomPanel = nullptr;
  engine::GameObject* m_pItemListPanel = nullptr;
  engine::GameObject* m_pExploreReturnPanel = nullptr;
  engine::GameObject* m_pDecomposeItemListPanel = nullptr;
  engine::GameObject* m_pEquipItemListPanel = nullptr;
  engine::GameObject* m_pItemRecipeListPanel = nullptr;
  engine::GameObject* m_pStorageListPanel = nullptr;
  engine::GameObject* m_pBoxRewardInfoPanel = nullptr;
  engine::GameObject* m_pCollectionPanel = nullptr;
  /// The open reward-result copy, or null.
  engine::Ref<engine::GameObject> m_pRewardResultPanel;
  /// The open market copy, or null.
  engine::Ref<engine::GameObject> m_pMarketPanel;
  engine::GameObject* m_pSettingPanel = nullptr;
  engine::GameObject* m_pProductItemResultPanel = nullptr;
  engine::GameObject* m_pItemRecipeGetPanel = nullptr;
  engine::GameObject* m_pPromoCodeInputPanel = nullptr;
  engine::GameObject* m_pCreditsPanel = nullptr;
  engine::GameObject* m_pGuideListPanel = nullptr;
  engine::GameObject* m_pGuidePanel = nullptr;
  engine::GameObject* m_pLanguagePanel = nullptr;
  engine::GameObject* m_pOccupationSelectPanel = nullptr;
  engine::GameObject* m_pOccupationInfoPanel = nullptr;
  engine::GameObject* m_pOccupationCitizenListPanel = nullptr;
  engine::GameObject* m_pOccupationRewardBack = nullptr;
  engine::GameObject* m_pTotalRankPanel = nullptr;
  engine::GameObject* m_pMappingRegistPanel = nullptr;
  engine::GameObject* m_pMappingLoginPanel = nullptr;
  engine::GameObject* m_pBuyInfoPanel = nullptr;
  engine::GameObject* m_pBanishPointPanel = nullptr;
  engine::GameObject* m_pAutoExplorePanel = nullptr;
  engine::GameObject* m_pAutoExploreListPanel = nullptr;
  engine::GameObject* m_pAutoExploreCitizenListPanel = nullptr;
  engine::GameObject* m_pRewardBackPanel = nullptr;
  engine::GameObject* m_pMarketBackPanel = nullptr;
  engine::GameObject* m_pTutorialPanel = nullptr;
  engine::GameObject* m_pBlackBG = nullptr;

  // --- fields: HUD and shelter (scene) --------------------------------------------------------
  engine::ui::Label* m_pGoldLabel = nullptr;
  engine::ui::Label* m_pRubyLabel = nullptr;
  engine::ui::Label* m_pCitizenCountLabel = nullptr;
  engine::GameObject* m_pCreateBtn = nullptr;
  /// Parent of the room views, one child per shown floor in display order.
  engine::GameObject* m_pRooms = nullptr;
  /// Parent of the background pieces.
  engine::GameObject* m_pBackGround = nullptr;
  /// The elevator cabin's object (moved floor by floor).
  engine::GameObject* m_pElevator = nullptr;
  engine::GameObject* m_pStorageBtn = nullptr;
  /// Shown only while the offer-wall SDK reports offers.
  engine::GameObject* m_pOfferWallBtn = nullptr;
  engine::GameObject* m_pBasicPanel = nullptr;
  engine::GameObject* m_pBelowMenus = nullptr;
  /// The world camera's object the shelter view scrolls.
  engine::GameObject* m_pCamera = nullptr;

  // --- fields: elevator -----------------------------------------------------------------------
  bool m_isElevatorMoving = false;
  bool m_isElevatorOpenDoor = false;
  int m_iNowElevatorFloor = 0;
  int m_iNextElevatorFloor = 0;
  LobbyScene_CharacterUnit* m_pElevetorInCitizen = nullptr;
  std::vector<LobbyScene_CharacterUnit*> m_lElevatorWaitCitizenList;
  float m_fElevatorTime = 0.5f;
  float m_fElevatorTimer = 0.0f;
  engine::CoroutineHandle m_cElevatorCloseCoroutine{};
  /// The door-close routine's own step: the door flag it will clear when "close" ends.
  bool m_isElevatorClosing = false;
  /// The unit the open door is waiting for (boarding or stepping out), or null.
  LobbyScene_CharacterUnit* m_pElevatorDoorCitizen = nullptr;

  // --- fields: citizens and selection ---------------------------------------------------------
  /// Every walking citizen of the shown shelter (observing; each is a component of its
  /// unit object).
  std::vector<LobbyScene_CharacterUnit*> m_lCharacterUnitList;
  /// The selected catalogue item; null when none is selected.
  std::shared_ptr<ItemManager::ItemData> m_pSelectItem;
  /// The selected room view; null when none is selected.
  LobbyScene_Room* m_pSelectRoom = nullptr;
  /// The selected citizen or mutant; null when none is selected.
  CharacterManager::CharacterOwnPtr m_pSelectCharacter;
  /// The selected work slot; null when none is selected.
  std::shared_ptr<RoomManager::RoomSlotData> m_pSelectSlot;
  std::vector<CharacterManager::CharacterOwnPtr> m_pSelectCharacterList;

  // --- fields: timers, goods, chain -----------------------------------------------------------
  float m_fSecondTimer = 1.0f;
  bool m_bBelowMenusOpen = false;
  int m_iLobbyGold = 0;
  int m_iLobbyRuby = 0;
  int m_iExploreWaitCharacterCnt = 0;
  int m_iExploreWaitStartCnt = 0;
  int m_iLobbySceneStep = 0;
  bool m_isReviewShow = false;
  float m_fNowRoomYPos = 0.0f;
  bool m_isAutoExploreReturnEndCheck = false;
  /// Server second at which a refused "autoExplore/end" re-arms the check; 0 when none waits.
  std::int64_t m_iAutoExploreEndRetryTime = 0;

  // --- fields: gold production -------------------------------------------------------------
  /// Floor record ids of the production rooms still to visit, in visiting order.
  std::vector<int> m_lCreateRoomList;
  /// Coins of the running bursts still in flight.
  int m_iCreateGoldIconCnt = 0;
  /// One coin sprite of the UI layer.
  engine::Prefab m_pGoldIcon;
  /// The world-space "+ gold" text over a production room.
  engine::Prefab m_pGoldCount;
  /// The running room visit.
  engine::tween::Sequence m_kCreateGoldSequence;
  /// The production button shows the no-production-room text.
  bool m_isCreateBtnNotExistShown = false;

  // --- first-steps guide pointers and the pulse highlight (LobbyScene_ControllerGuide.cpp) ---
  /// A pointer on a target; a target has at most one.
  struct GuideFocus {
    engine::Ref<engine::GameObject> m_pTrans;
    engine::Ref<engine::GameObject> m_pCursorObj;
  };
  /// A pulsing target; a target pulses at most once.
  struct FocusObj {
    engine::tween::Sequence m_pSeq;
    engine::Ref<engine::GameObject> m_pTrans;
  };
  /// Puts a pulsing pointer on `target` ("UI/NguiTutorialCursor" on a widget when `isUi`,
  /// "UI/SpriteTutorialCursor" in the shelter's world otherwise) unless it has one.
  virtual void GuideFocusOn(engine::GameObject* target, bool isUi);
  /// Removes the pointer of `target`; nothing without one.
  virtual void GuideFocusOff(engine::GameObject* target);
  /// Pulses `target` endlessly towards the uniform scale `endValue` unless it pulses.
  void TransFormFocusOn(engine::GameObject* target, float endValue);
  /// Stops the pulse of `target` and sets its scale to `value`.
  void TransFormFocusOff(engine::GameObject* target, float value);
  /// Guide step 3: a world pointer on the first living room with a free slot while a
  /// citizen is hurt.
  virtual void CitizenHpCheck();
  /// The stored guide step is `step` (1..5), its flag is 0 and the tutorial does not run.
  static bool IsGuideStepActive(int step);
  std::vector<GuideFocus> m_lGuideTransList;
  std::vector<FocusObj> m_lFocusTransList;

  // --- random ad box and random event (LobbyScene_ControllerRandom.cpp) ----------------------
  /// After an expedition: whether a gift box is due (time since the last one, then a roll).
  virtual void LobbyRandomAdBoxCheck();
  /// Drops the box onto the gate floor, then resumes the post-entry chain.
  virtual void MakeLobbyRandomAdBox();
  /// Rolls the random event marks of the production workers.
  virtual void RandomEventCheck();
  /// Template of the box (a LobbyAdBox with its skeleton).
  std::shared_ptr<const engine::Prefab> m_pLobbyRandomAdBox;
  /// The box on the gate floor, or none.
  engine::Ref<engine::GameObject> m_pLobbyRandomAdBoxObj;

  // --- fields: components (scene) -------------------------------------------------------------
  /// The scene's server actions (a component on this object).
  LobbyScene_WebRequest* m_pLobbyWebRequest = nullptr;
  /// The raid control on "PvPController".
  LobbyScene_PvPControl* m_pLobbyPvP = nullptr;
  /// The scene's alarm bar (observing).
  LobbyScene_Alarm* m_pAlarm = nullptr;

  /// True while the router closes a panel through its own operation (which writes the
  /// panel's "panel-close" line itself).
  bool IsRouterClosing() const { return m_isRouterClosing; }

 private:
  bool m_isRouterClosing = false;
  void OpenStandard(engine::GameObject* panel, const LobbyPanelArgs& args);
  void CloseStandard(engine::GameObject* panel);
  engine::GameObject* OpenCopy(engine::GameObject* parent, const char* resourceName);

  engine::tween::TweenHandle m_kGoldTween;
  engine::tween::TweenHandle m_kRubyTween;
};
