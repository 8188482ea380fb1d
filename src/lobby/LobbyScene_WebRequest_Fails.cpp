// Failure handlers of the lobby's actions: each tells the player in an OK popup, in one of
// three styles (api code and text, api code and number, path and number). Nothing else
// changes: the request changed nothing before its reply and no parser ran.
//
// Sections: message styles, one-line handlers, handlers with more to do.

#include <string>
#include <string_view>

#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_WebRequest.h"

#include "data/StorageManager.h"

namespace {

// --- message styles -----------------------------------------------------------------------------

/// Api code, a line break, the text of the key prefix + failure type.
std::string CodeText(std::string_view api, std::string_view prefix, int failType) {
  // Failure 3 with the prefix "SLOT_ENTRY_ERROR_" looks up "SLOT_ENTRY_ERROR_3". The prefix
  // therefore keeps its trailing underscore, and a new failure number needs a language entry of
  // its own. The first line depends on the path alone.
  return SubUtill::GetApiCode(api) + "\n" +
         LanguageManager::GetInst().GetText(std::string(prefix) + std::to_string(failType));
}

/// Api code, a line break, the failure type.
std::string CodeNumber(std::string_view api, int failType) {
  // No language entry is involved: failure 12 shows as 12 under the code, so new failure numbers
  // work without new texts.
  return SubUtill::GetApiCode(api) + "\n" + std::to_string(failType);
}

/// The path itself, a line break, the failure type.
std::string PathNumber(std::string_view api, int failType) {
  // The path is not turned into a code here: failure 2 of "autoExplore/giveup" shows that path
  // with 2 below it.
  return std::string(api) + "\n" + std::to_string(failType);
}

// The null test for the scene sits here, so the handlers can pass m_pLobbyScene on untested.
// Without a scene the message is dropped.
void Show(LobbyScene_Controller* lobby, const std::string& text) {
  if (lobby != nullptr) lobby->OpenOkPanel(text, UI_Ok::State::Normal);
}

/// A request of the automatic-expedition info panel was refused: its periodic check may go
/// on (the panel keeps its last drawing).
void UnlockAutoExploreInfo() {
  // An unset hook is skipped. The callers do this after Show and outside its null test, so the
  // unlocking does not depend on the scene.
  if (LobbyHooks::Get().unlockAutoExploreInfo) LobbyHooks::Get().unlockAutoExploreInfo();
}

}  // namespace

// --- one-line handlers --------------------------------------------------------------------------

void LobbyScene_WebRequest::RoomSlotEntryFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/entry", "SLOT_ENTRY_ERROR_", failType));
}
// The slot, unit and panel changes of an exit are made in RoomSlotExitComplete, so after a refusal
// the citizen is still shown at work.
void LobbyScene_WebRequest::RoomSlotExitFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/exit", "SLOT_EXIT_ERROR_", failType));
}
// Curing and releasing a cured mutant are separate actions with separate paths, so the two
// handlers keep their own codes and text prefixes.
void LobbyScene_WebRequest::CureMutationFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/procCure", "MUTATION_CURE_ERROR_", failType));
}
void LobbyScene_WebRequest::ChangeMutationFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/procCureOkAndExit", "MUTATION_CHANGE_CITIZEN_ERROR_", failType));
}
// The unit is created only in CitizenConvertInsideComplete, so a refused citizen has no figure in
// the shelter and the citizen list is not closed.
void LobbyScene_WebRequest::CitizenConvertInsideFail(int failType) {
  Show(m_pLobbyScene, CodeText("character/convertInside", "CONVERT_INSIDE_ERROR_", failType));
}
void LobbyScene_WebRequest::RemoveCharacterFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("character/remove", failType));
}
// The explorer keeps waiting at the door: the move inside and the closing of the find list belong
// to ExploreReturnComplete.
void LobbyScene_WebRequest::ExploreReturnFail(int failType) {
  Show(m_pLobbyScene, CodeText("character/reportExplore", "EXPLORE_RETURN_ERROR_", failType));
}
// The room panel is closed by UpgradeFloorComplete only, so it is still there behind the message.
void LobbyScene_WebRequest::UpgradeFloorFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/upgrade", "ROOM_UPGRADE_ERROR_", failType));
}
// The unlock panel likewise stays, since UnlockFloorComplete is what closes it.
void LobbyScene_WebRequest::UnlockFloorFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/unlock", "ROOM_UNLOCK_ERROR_", failType));
}
void LobbyScene_WebRequest::EquipItemFail(int failType) {
  Show(m_pLobbyScene, CodeText("character/equipItem", "EQUIP_ITEM_ERROR_", failType));
}
void LobbyScene_WebRequest::RandomEventFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("lobby/rewardRandomEvent", failType));
}
void LobbyScene_WebRequest::UpdateExpFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/procExpUp", "PROC_EXP_UP_ERROR_", failType));
}
void LobbyScene_WebRequest::GoldLevelUpFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("character/lvUpByGold", failType));
}
// Curing one citizen and curing all of them are different paths. Only the single cure has texts
// per failure number; the handler for all shows the bare number.
void LobbyScene_WebRequest::RpCureFail(int failType) {
  Show(m_pLobbyScene, CodeText("character/cureRp", "CURE_RP_ERROR_", failType));
}
void LobbyScene_WebRequest::AllCitizenRpCureFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("character/cureAllRp", failType));
}
void LobbyScene_WebRequest::ChangeCharacterNameFail(int failType) {
  Show(m_pLobbyScene, CodeText("character/updateName", "CHANGE_NAME_ERROR_", failType));
}
void LobbyScene_WebRequest::DesireClearFail(int failType) {
  Show(m_pLobbyScene, CodeText("character/desireReset", "CHANGE_NAME_ERROR_", failType));
}
void LobbyScene_WebRequest::CreateGoldFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/procProduction", "CREATE_GOLD_ERROR_", failType));
}
// Choosing the recipe and producing the item fail separately, each with its own path and text
// prefix.
void LobbyScene_WebRequest::ProductItemStartFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/procFactorySetItemRecipe", "SELECT_PRODUCT_ITEM_ERROR_", failType));
}
void LobbyScene_WebRequest::ProductItemFail(int failType) {
  Show(m_pLobbyScene, CodeText("shelterFloor/procFactoryCreateItem", "PRODUCT_ITEM_ERROR_", failType));
}
void LobbyScene_WebRequest::DecomposeItemFail(int failType) {
  Show(m_pLobbyScene, CodeText("item/decompose", "DECOMPOSE_ITEM_ERROR_", failType));
}
void LobbyScene_WebRequest::FuelItemsFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("lobby/createFuels", failType));
}
void LobbyScene_WebRequest::SellItemsFail(int failType) {
  Show(m_pLobbyScene, CodeText("item/sells", "SELL_ITEM_ERROR_", failType));
}
void LobbyScene_WebRequest::InventoryLevelUpFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("lobby/upgradeInventory", failType));
}
void LobbyScene_WebRequest::UnlockMapFail(int failType) {
  Show(m_pLobbyScene, CodeText("explore/unlockMap", "MAP_UNLOCK_ERROR_", failType));
}
// The three mailbox actions differ in style: listing and deleting show the number, claiming a
// reward shows a text.
void LobbyScene_WebRequest::StorageGetFail(int failType) { Show(m_pLobbyScene, CodeNumber("post/gets", failType)); }
void LobbyScene_WebRequest::StorageRewardFail(int failType) {
  Show(m_pLobbyScene, CodeText("post/reward", "POST_REWARD_ERROR_", failType));
}
void LobbyScene_WebRequest::StorageDeleteFail(int failType) {
  // The server kept the posts: they are listed again and the mailbox can close.
  StorageManager::GetInst().m_lDeleteStorageIdList.clear();
  // The list above is cleared before the scene is looked at, because it belongs to the
  // StorageManager singleton and would otherwise keep its ids when the scene is gone.
  Show(m_pLobbyScene, CodeNumber("post/removes", failType));
}
void LobbyScene_WebRequest::RewardAdFail(int failType) { Show(m_pLobbyScene, CodeNumber("lobby/rewardAd", failType)); }
void LobbyScene_WebRequest::LobbyRandomAdReNewFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("lobby/refreshRandomAdTs", failType));
}
void LobbyScene_WebRequest::MissionChangeFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("mission/change", failType));
}
void LobbyScene_WebRequest::MissionCompleteFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("mission/updates", failType));
}
// This handler and the next two show the path itself, not its api code.
void LobbyScene_WebRequest::GetGuideMissionRewardFail(int failType) {
  Show(m_pLobbyScene, PathNumber("lobby/rewardTutorial", failType));
}
void LobbyScene_WebRequest::BanishPointGachaFail(int failType) {
  Show(m_pLobbyScene, PathNumber("lobby/rewardBanish", failType));
}
void LobbyScene_WebRequest::ChallengeRewardGetFail(int failType) {
  Show(m_pLobbyScene, PathNumber("lobby/rewardChallenge", failType));
}
void LobbyScene_WebRequest::MarketBuyFail(int failType) {
  Show(m_pLobbyScene, CodeText("lobby/buyMarketSale", "MARKET_BUY_ERROR_", failType));
}
void LobbyScene_WebRequest::GetPvPRankFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("pvp/getWeeklyRank", failType));
}
void LobbyScene_WebRequest::GetTotalRankFail(int failType) {
  // The path comes from a constant of the class, so the message follows it if the constant
  // changes.
  Show(m_pLobbyScene, CodeNumber(LobbyScene_WebRequest::kTotalRankApi, failType));
}
void LobbyScene_WebRequest::InvasionStartFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("occupation/captureStart", failType));
}
void LobbyScene_WebRequest::ClearTutorialFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("user/updateTutorialProcType", failType));
  // The tutorial manager is told even when there is no scene to show the popup in, so its state
  // does not depend on the popup.
  TutorialManager::Instance().ClearTutorialFailed();
}
// The stored login type and ids are cleared only in DropOutComplete, so a refused deletion leaves
// them in place and the player stays in the lobby.
void LobbyScene_WebRequest::DropOutFail(int failType) { Show(m_pLobbyScene, CodeNumber("user/dropout", failType)); }
void LobbyScene_WebRequest::PromoWithTolvyFail(int failType) {
  Show(m_pLobbyScene, CodeText("event/promoDhOpenWithTolvy", "PROMO_ERROR_", failType));
}
void LobbyScene_WebRequest::UpdateChannelFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("user/updateChannel", failType));
}
// The registration panel is closed only by MappingRegistComplete, so the player can try another id
// after the message. As in the next two handlers, the popup carries the failure number but neither
// id nor password.
void LobbyScene_WebRequest::MappingRegistFail(int failType) {
  Show(m_pLobbyScene, CodeText("user/setIdPw", "USER_MAPPING_SET_ID_PW_", failType));
}
void LobbyScene_WebRequest::MappingGetFail(int failType) {
  Show(m_pLobbyScene, CodeText("user/findAccount", "USER_MAPPING_GET_ACCOUNT_", failType));
}
// The login scene is loaded only by MappingLoginComplete; a refusal leaves the player in the lobby
// with the current account.
void LobbyScene_WebRequest::MappingLoginFail(int failType) {
  Show(m_pLobbyScene, CodeText("user/changeAccount", "USER_MAPPING_CHANGE_ACCOUNT_", failType));
}
// The start leaves the info panel's lock alone, unlike the check, return, re-explore, fast return,
// revival and give-up handlers below.
void LobbyScene_WebRequest::AutoExploreStartFail(int failType) {
  Show(m_pLobbyScene, PathNumber("autoExplore/start", failType));
}
void LobbyScene_WebRequest::AutoExploreUpdateFail(int failType) {
  Show(m_pLobbyScene, PathNumber("autoExplore/check", failType));
  // Without this the info panel would stay locked after one refused check, since no reply is left
  // that could redraw it.
  UnlockAutoExploreInfo();
}
void LobbyScene_WebRequest::AutoExploreReturnStartFail(int failType) {
  Show(m_pLobbyScene, PathNumber("autoExplore/return", failType));
  UnlockAutoExploreInfo();
}
void LobbyScene_WebRequest::AutoExploreReExploreFail(int failType) {
  Show(m_pLobbyScene, PathNumber("autoExplore/reExplore", failType));
  UnlockAutoExploreInfo();
}
// No homecoming takes place: ComeHome runs only from the success handlers, so neither a unit nor a
// waiting explorer is added here.
void LobbyScene_WebRequest::AutoExploreFastReturnEndFail(int failType) {
  Show(m_pLobbyScene, PathNumber("autoExplore/fastReturn", failType));
  UnlockAutoExploreInfo();
}
void LobbyScene_WebRequest::AutoExploreRevivalFail(int failType) {
  Show(m_pLobbyScene, PathNumber("autoExplore/resurrection", failType));
  UnlockAutoExploreInfo();
}
// The expedition goes on as before, so the info panel stays open and its check has to resume.
void LobbyScene_WebRequest::AutoExploreGiveUpFail(int failType) {
  Show(m_pLobbyScene, PathNumber("autoExplore/giveup", failType));
  UnlockAutoExploreInfo();
}
// A refused battle start ends with this message, while a refused battle end offers a retry further
// below.
void LobbyScene_WebRequest::PvPBattleStartFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("pvp/battleStart", failType));
}
void LobbyScene_WebRequest::RepairGateHpFail(int failType) {
  Show(m_pLobbyScene, CodeNumber("shelterFloor/repairGateHp", failType));
}

// --- handlers with more to do ---------------------------------------------------------------------

void LobbyScene_WebRequest::GetUserFail(int failType) {
  // Type 1 is an answer rather than an error here. The popup uses the same Mapping state as
  // GetUserComplete, which asks the question for a channel that is already bound; only the text
  // differs.
  if (failType == 1) {
    // No account on that channel yet: offer to bind this one.
    if (m_pLobbyScene != nullptr) {
      m_pLobbyScene->OpenOkCancelPanel(LanguageManager::GetInst().GetText("MAPPING_START"), UI_OkCancel::State::Mapping,
                                       false, nullptr);
    }
    // The return stands outside the null test, so type 1 does not fall through to the error
    // message even without a scene.
    return;
  }
  Show(m_pLobbyScene, CodeNumber("user/getNameByChannel", failType));
}

// The return-end flag is raised only by a successful timed homecoming, so a refusal has to arrange
// the next attempt itself. It hands that to the scene; without a scene there is nothing to repeat.
void LobbyScene_WebRequest::AutoExploreReturnEndFail(int failType) {
  Show(m_pLobbyScene, PathNumber("autoExplore/end", failType));
  // The homecoming is asked for again after a while instead of never.
  if (m_pLobbyScene != nullptr) m_pLobbyScene->AutoExploreReturnEndRetryLater();
}

// The popup offers a choice instead of a plain OK, and its PvPBattleEndRetry state tells the
// answer apart from that of other popups. The text is built as in the one-line handlers, for
// example the api code with 5 below it.
void LobbyScene_WebRequest::PvPBattleEndFail(int failType) {
  if (m_pLobbyScene == nullptr) return;
  m_pLobbyScene->OpenOkCancelPanel(CodeNumber("pvp/battleEnd", failType), UI_OkCancel::State::PvPBattleEndRetry, false,
                                   nullptr);
}
