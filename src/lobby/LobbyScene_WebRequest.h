#pragma once
// The lobby's server actions: the request methods that panels and popups call, and the
// complete and fail handlers that the reply routing calls for the lobby's api paths.
//
// Sections:
//   request methods   - build a request map and hand it to the server client
//   complete handlers - react to a success, after the manager parsers and the "global" sync
//   fail handlers     - react to a failure type outside the global ones (94..99)
//
// Every member is virtual with an empty body: the lobby fills them in, and tests derive
// doubles that record the calls. The component sits on the lobby's "SceneController".

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "json/JsonObject.h"
#include "data/MapManager.h"
#include "json/PlainValue.h"
#include "model/RoomManager.h"

class LobbyScene_Controller;


class LobbyScene_WebRequest : public engine::Component {
 public:
  using Request = TolvyJson::PlainMap;
  using Reply = TolvyJson::JsonObjectCollectionPtr;

  ~LobbyScene_WebRequest() override;

  // --- request methods (LobbyScene_WebRequest_Requests.cpp) -------------------------
  // Each builds a fresh request map with the keys in the order the server expects and
  // posts it as a Play request with the loading panel (SendRequest). None changes lobby or
  // manager state. "Selected" values are read from m_pLobbyScene at the time of the call.
  /// "shelterFloor/entry" {id, slot, characterSrl, isSelectSlot} from the selection.
  virtual void RoomSlotEntry(bool isSelectSlot);
  /// "shelterFloor/exit" {isDirect, characterSrl[, onAccelIfEffect: null]} for the selected
  /// character.
  virtual void RoomSlotExit(bool isDirect, bool isAccel);
  /// "shelterFloor/procCure" for the selected mutant.
  virtual void CureMutation(bool isAccel, bool isDirect);
  virtual void ChangeMutation(bool isDirect);
  virtual void CitizenConvertInside(int srl);
  /// "character/remove" {srls, type}; type 1 citizen list, 2 waiting citizens, 3 waiting
  /// mutants, 4 rescued mutant, 5 citizen info panel, 6 waiting citizen info panel.
  virtual void RemoveCharacter(const std::vector<int>& srls, int type);
  virtual void ExploreReturn();
  virtual void ExploreStart(int playType);
  virtual void UpgradeFloor();
  virtual void UnlockFloor(int id);
  /// "shelterFloor/repairGateHp" with an empty body, after the analytics event GateRepair
  /// with the repair price of the selected room (GateRepairPrice).
  virtual void RepairGateReq();
  /// The price of repairing the gate of `floor`: the HP its level gives less the gate's HP
  /// now, times "GATE_REPAIR_PRICE_PER_HP".
  static int GateRepairPrice(const RoomManager::RoomFloorData& floor);
  /// "character/equipItem"; unequipping sends item id 0 and true.
  virtual void EquipItem(int characterSrl, int itemType, int itemId, bool isUnEquip);
  virtual void RandomEvent(int srl);
  virtual void UpdateExp(int srl);
  virtual void GoldLevelUp(int srl, int failCount);
  /// "character/cureRp"; type 1 from the citizen info panel, 2 from the citizen list.
  virtual void RpCure(int characterSrl, int type);
  /// "character/cureAllRp"; type 1 occupation panel, 2 occupation citizen list.
  virtual void AllCitizenRpCure(int type);
  virtual void ChangeCharacterName(int srl, const std::string& name);
  virtual void DesireClear(int characterSrl);
  virtual void CreateGold();
  virtual void ProductItemStart(int recipeId);
  /// "shelterFloor/procFactoryCreateItem" for the selected citizen.
  virtual void ProductItem(bool isAccel, int recipeId);
  virtual void DecomposeItem(int itemId);
  /// "lobby/createFuels" {items: [[id, count]...][, characterSrl]} in the map's order.
  virtual void FuelItmes(const std::vector<std::pair<int, int>>& dItems, int characterSrl);
  virtual void SellItems(const std::vector<std::pair<int, int>>& dItems, int characterSrl);
  virtual void InventoryLevelUp();
  /// "explore/unlockMap" {"mapId", "noahId"}.
  virtual void UnlockMap(int id);
  virtual void StorageGet();
  virtual void StorageReward(int srl);
  /// "post/removes" with StorageManager::m_lDeleteStorageIdList.
  virtual void StorageDelete();
  virtual void RewardAd(int type);
  virtual void LobbyRandomAdReNew();
  virtual void MissionChange(int closeId, int openId, bool isFree);
  virtual void MissionComplete(int completeId, int openId);
  virtual void GetGuideMissionReward(int id);
  virtual void BanishPointGacha();
  /// "lobby/rewardChallenge" {"themaId", "challengeReward"}.
  virtual void ChallengeRewardGet(int themaId, int rewardId);
  /// "lobby/buyMarketSale" {"id"}.
  virtual void MarketBuy(int marketId);
  /// "lobby/buyMarketSale" {"id", "platformType": 1, "inAppPaidObj"} after a store purchase.
  virtual void MarketBuy(int marketId, const std::string& verify);
  virtual void PvPMatching();
  virtual void PvPBattleStart();
  virtual void PvPBattleEnd();
  virtual void GetPvPRank();
  /// The total-rank request {isRefresh, type} on its own path (kTotalRankApi).
  virtual void GetTotalRank(int type, bool isRefresh);
  virtual void InvasionStart(int id);
  /// "user/updateTutorialProcType" {tutorialProcType: 1 when skipped, else 2; isOnGoing}.
  virtual void ClearTutorial(bool isSkip, bool isOnGoing);
  virtual void DropOut();
  virtual void PromoWithTolvy(const std::string& code);
  virtual void GetUser(int channelType, const std::string& channelId);
  /// "user/updateChannel" {channel: [type, id]}.
  virtual void UpdateChannel(int channelType, const std::string& channelId);
  virtual void MappingRegist(const std::string& id, const std::string& pw);
  virtual void MappingGet(const std::string& id, const std::string& pw);
  /// "user/changeAccount"; on success the login scene loads again.
  virtual void MappingLogin(const std::string& id, const std::string& pw);
  virtual void AutoExploreStart(int characterSrl, int themaId, int type);
  /// "autoExplore/check" {autoExploreDatas: [{characterSrl, themaId}...], type}.
  virtual void AutoExploreUpdate(const std::vector<MapManager::AutoExploreInfo>& autoExplores, int type);
  virtual void AutoExploreReturnStart(int characterSrl, int themaId);
  virtual void AutoExploreReExplore(int characterSrl, int themaId);
  virtual void AutoExploreReturnEnd(int characterSrl, int themaId);
  virtual void AutoExploreFastReturnEnd(int characterSrl, int themaId);
  virtual void AutoExploreRevival(int characterSrl, int themaId);
  virtual void AutoExploreGiveUp(int characterSrl, int themaId);

  /// Hands a request to the server client: Play, with the loading panel. Tests override it
  /// to read the bodies.
  virtual void SendRequest(std::string api, Request data);
  /// Hands a request to the server client as Play without the loading panel (the lobby's
  /// background requests).
  virtual void SendQuietRequest(std::string api, Request data);

  /// Api path of the total-rank request.
  static constexpr const char* kTotalRankApi = "pvp/getTotalRank";

  /// The lobby controller on the same object (scene set-up).
  LobbyScene_Controller* m_pLobbyScene = nullptr;

  /// Makes the citizen, room and slot that a placement request names the selection, so
  /// that its reply handler acts on them and not on what the player selected since.
  void SelectFromRequest(const Request& request);

  // --- shelter floors --------------------------------------------------------------
  virtual void UnlockFloorComplete();
  virtual void UnlockFloorFail(int failType);
  virtual void UpgradeFloorComplete();
  virtual void UpgradeFloorFail(int failType);
  virtual void RoomSlotEntryComplete(bool isSelectSlot);
  virtual void RoomSlotEntryFail(int failType);
  virtual void RoomSlotExitComplete(bool isDirect);
  virtual void RoomSlotExitFail(int failType);
  virtual void CureMutationComplete(bool isDirect);
  virtual void CureMutationFail(int failType);
  virtual void ChangeMutationComplete(bool isDirect);
  virtual void ChangeMutationFail(int failType);
  virtual void ProductItemStartComplete();
  virtual void ProductItemStartFail(int failType);
  virtual void ProductItemComplete(int recipeId);
  virtual void ProductItemFail(int failType);
  virtual void CreateGoldComplete();
  virtual void CreateGoldFail(int failType);
  virtual void UpdateExpComplete(const Request& request);
  virtual void UpdateExpFail(int failType);
  virtual void RepairGateHpComplete();
  virtual void RepairGateHpFail(int failType);

  // --- citizens --------------------------------------------------------------------
  virtual void ExploreReturnComplete(const Request& request);
  virtual void ExploreReturnFail(int failType);
  virtual void RemoveInsideCitizenListComplete(const Request& request);
  virtual void RemoveWaitCitizenListComplete(const Request& request);
  /// Success of "character/remove" type 3: while mutants still wait, the removed ones' rows
  /// leave the mutant list and its count is redone, else the list closes; then the
  /// waiting-mutant alarm.
  virtual void RemoveWaitMutationListComplete(const Request& request);
  /// A rescued mutant was let go: the explore return panel opens again in its state.
  virtual void RemoveRescueMutationComplete();
  virtual void RemoveInsideCitizenInfoComplete(const Request& request);
  virtual void RemoveWaitCitizenInfoComplete();
  virtual void RemoveCharacterFail(int failType);
  virtual void CitizenConvertInsideComplete(const Request& request);
  virtual void CitizenConvertInsideFail(int failType);
  virtual void EquipItemComplete();
  virtual void EquipItemFail(int failType);
  virtual void RpCureComplete(const Request& request);
  virtual void RpCureFail(int failType);
  virtual void AllCitizenRpCureComplete(const Request& request);
  virtual void AllCitizenRpCureFail(int failType);
  virtual void ChangeCharacterNameComplete();
  virtual void ChangeCharacterNameFail(int failType);
  virtual void DesireClearComplete();
  virtual void DesireClearFail(int failType);
  virtual void GoldLevelUpComplete(const Request& request);
  virtual void GoldLevelUpFail(int failType);

  // --- items -----------------------------------------------------------------------
  /// Items carried back by a citizen were sold; `items` is the request's list of
  /// [item id, count].
  virtual void CharacterSellsItemComplete(const TolvyJson::PlainList& items);
  /// Items of the inventory were sold; `items` as above.
  virtual void InventorySellsItemComplete(const TolvyJson::PlainList& items);
  virtual void SellItemsFail(int failType);
  virtual void FuelItemsComplete();
  virtual void FuelItemsFail(int failType);
  virtual void DecomposeItemComplete();
  virtual void DecomposeItemFail(int failType);

  // --- expeditions -----------------------------------------------------------------
  virtual void UnlockMapComplete(const Request& request);
  virtual void UnlockMapFail(int failType);
  /// Leaves the loading panel up while the exploration scene loads.
  virtual void ExploreStartComplete() {}
  /// Closes the loading panel (kept up for this path) before its popup.
  virtual void ExploreStartFail(int /*failType*/) {}

  // --- mailbox ---------------------------------------------------------------------
  virtual void StorageGetComplete();
  virtual void StorageGetFail(int failType);
  virtual void StorageRewardComplete();
  virtual void StorageRewardFail(int failType);
  virtual void StorageDeleteComplete();
  virtual void StorageDeleteFail(int failType);

  // --- raids and occupation (lobby side) -------------------------------------------
  virtual void GetPvPRankComplete();
  virtual void GetPvPRankFail(int failType);
  virtual void GetTotalRankComplete(const Request& request);
  virtual void GetTotalRankFail(int failType);
  virtual void InvasionStartComplete();
  virtual void InvasionStartFail(int failType);
  virtual void PvPBattleStartFail(int failType);
  /// Offers to send the raid's result again.
  virtual void PvPBattleEndFail(int failType);

  // --- rewards and market ----------------------------------------------------------
  virtual void RewardAdExploreEndComplete(int adType);
  virtual void RewardAdFail(int failType);
  virtual void RandomEventComplete();
  virtual void RandomEventFail(int failType);
  virtual void GetGuideMissionRewardComplete(const Request& request);
  virtual void GetGuideMissionRewardFail(int failType);
  virtual void BanishPointGachaComplete();
  virtual void BanishPointGachaFail(int failType);
  virtual void ChallengeRewardGetComplete();
  virtual void ChallengeRewardGetFail(int failType);
  /// `isInApp`: the request carried "inAppPaidObj" (a store purchase to confirm).
  virtual void MarketBuyComplete(int marketId, bool isInApp);
  virtual void MarketBuyFail(int failType);
  virtual void InventoryLevelUpComlete();
  virtual void InventoryLevelUpFail(int failType);
  virtual void LobbyRandomAdReNewComplete();
  virtual void LobbyRandomAdReNewFail(int failType);

  // --- missions --------------------------------------------------------------------
  virtual void MissionChangeComplete();
  virtual void MissionChangeFail(int failType);
  virtual void MissionCompleteComplete(const Request& request);
  virtual void MissionCompleteFail(int failType);

  // --- account, tutorial and promotion ---------------------------------------------
  virtual void ClearTutorialComplete(bool isOnGoing);
  virtual void ClearTutorialFail(int failType);
  virtual void DropOutComplete();
  virtual void DropOutFail(int failType);
  virtual void GetUserComplete();
  virtual void GetUserFail(int failType);
  virtual void UpdateChannelComplete();
  virtual void UpdateChannelFail(int failType);
  virtual void MappingRegistComplete(const Request& request);
  virtual void MappingRegistFail(int failType);
  virtual void MappingGetComplete(const Reply& data, const Request& request);
  virtual void MappingGetFail(int failType);
  virtual void MappingLoginComplete();
  virtual void MappingLoginFail(int failType);
  virtual void PromoWithTolvyComplete();
  virtual void PromoWithTolvyFail(int failType);

  // --- automatic expeditions -------------------------------------------------------
  virtual void AutoExploreStartComplete(const Request& request);
  virtual void AutoExploreStartFail(int failType);
  virtual void AutoExploreUpdateComplete(const Reply& data, const Request& request);
  virtual void AutoExploreUpdateFail(int failType);
  virtual void AutoExploreReturnStartComplete();
  virtual void AutoExploreReturnStartFail(int failType);
  virtual void AutoExploreReExploreComplete();
  virtual void AutoExploreReExploreFail(int failType);
  virtual void AutoExploreReturnEndComplete(const Request& request);
  virtual void AutoExploreReturnEndFail(int failType);
  virtual void AutoExploreFastReturnEndComplete(const Request& request);
  virtual void AutoExploreFastReturnEndFail(int failType);
  virtual void AutoExploreRevivalComplete();
  virtual void AutoExploreRevivalFail(int failType);
  virtual void AutoExploreGiveUpComplete(const Request& request);
  virtual void AutoExploreGiveUpFail(int failType);
};
