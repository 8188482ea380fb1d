// The reward result popup: opening, the tap, the timed steps, the card, the wallet and
// closing.

#include "panels/economy/LobbyScene_RewardResultPanel.h"

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "data/StorageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Sprite.h"
#include "explore/PlayScene_Controller.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "json/JsonText.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/BuffManager.h"
#include "net/PlayerManager.h"
#include "model/ItemTexts.h"
#include "frame/PanelUi.h"
#include "panels/citizens/CitizenPortrait.h"
#include "panels/economy/LobbyScene_ItemListContent.h"

namespace {

using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;
using Type = RewardManager::Type;

// Plays the opening of a reward box and shows the queued rewards as cards, one for each accepted
// tap. RewardManager's parsed list must be filled before OpenPanel, which shows its length and
// allows the first tap. A tap takes the front reward and starts two timers: BoxOpen ends the
// animation and has UpdatePanel fill the card, and TouchDelay accepts taps again a little later.
// Gold, ruby and fuel cards also go through ApplyWallet. A tap on an empty queue closes the panel,
// and the state given at opening decides which view comes next.
constexpr const char* kShopAtlas = "shop";
constexpr const char* kLobbyAtlas = "lobby";
constexpr const char* kInvenAtlas = "inven";
constexpr const char* kItemAtlas = "item";

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// The amount is stored as text. strtol reads the leading digits and gives 0 when there are none,
// so a reference that is not a number does not fail here.
int Amount(const RewardManager::RewardData& reward) {
  return static_cast<int>(std::strtol(reward.m_strRef.c_str(), nullptr, 10));
}

// Returns the first entry whose floor the amount reaches, so the floors must be listed from high
// to low. With the gold list, 60000 misses 500000 and 250000, reaches 50000 and gives
// "shop_gold_3"; 24999 reaches none and gives the lowest sprite.
const char* Tier(int amount, std::initializer_list<std::pair<int, const char*>> tiers, const char* lowest) {
  for (const auto& [floor, sprite] : tiers) {
    if (amount >= floor) return sprite;
  }
  return lowest;
}

// Null when the scene has no "SceneController" object or when that object carries no stage
// controller, so callers must check the result.
PlayScene_Controller* PlayController() {
  engine::GameObject* holder = engine::GameObject::Find("SceneController");
  return holder != nullptr ? holder->GetComponent<PlayScene_Controller>() : nullptr;
}

}  // namespace

// The skin names do not follow the enum names: Gold is "coin" and Ruby is "cube". They go to
// SetSkin exactly as spelled here. A value outside the enum, possible because OpenPanel casts from
// an int, gives an empty name.
std::string_view LobbyScene_RewardResultPanel::BoxSkin(BoxType boxType) {
  switch (boxType) {
    case BoxType::Starter1: return "starter1";
    case BoxType::Starter2: return "starter2";
    case BoxType::Normal: return "nomal";
    case BoxType::Rare: return "rare";
    case BoxType::Uniq: return "uniq";
    case BoxType::Gold: return "coin";
    case BoxType::Ruby: return "cube";
    case BoxType::Default: return "basic";
    case BoxType::AdBox: return "ad";
  }
  return {};
}

// --- opening ------------------------------------------------------------------------------

void LobbyScene_RewardResultPanel::OpenPanel(const LobbyPanelArgs& args) {
  OpenPanel(static_cast<PanelState>(args.state), static_cast<BoxType>(args.type));
}

void LobbyScene_RewardResultPanel::OpenPanel(PanelState panelType, BoxType boxType) {
  // The arguments are stored again from the typed values, so they stay in step when a caller uses
  // this overload directly.
  m_kArgs.state = static_cast<int>(panelType);
  m_kArgs.type = static_cast<int>(boxType);
  m_ePanelState = panelType;
  m_eBoxType = boxType;
  GetGameObject().SetActive(true);
  m_isTouch = true;
  const std::string_view skin = BoxSkin(boxType);
  // An empty name means an unknown box type, and the box then keeps the skin it has.
  if (m_pBoxAnim != nullptr && !skin.empty()) m_pBoxAnim->SetSkin(skin);
  // The card stays hidden until the first box has opened; UpdatePanel turns it on.
  if (m_pRewardContent != nullptr) m_pRewardContent->SetActive(false);
  SetRemainCount(RewardManager::GetInst().m_lParseRewardDataList.size());
  if (m_pMessageLabel != nullptr) {
    m_pMessageLabel->SetActive(true);
    SetText(*m_pMessageLabel, "", Text("REWARD_BOX_TOUCH"));
  }
  // Makes the next tap play the full "open" animation; the taps after it use the "open_re" one.
  m_isFirstOpen = true;
}

void LobbyScene_RewardResultPanel::SetRemainCount(std::size_t count) {
  if (m_pRemainReward != nullptr) SetText(*m_pRemainReward, "RemainCount", std::to_string(count));
}

// --- the tap ------------------------------------------------------------------------------

void LobbyScene_RewardResultPanel::UpdateRewardResult() {
  if (!m_isTouch) return;
  // Locked before anything else so that a quick second tap cannot take another reward while the
  // box is still opening. TouchDelay unlocks it.
  m_isTouch = false;
  auto& queue = RewardManager::GetInst().m_lParseRewardDataList;
  // This is the tap after the last card. ClosePanel destroys this object, so the return must
  // follow at once and no member may be used after the call.
  if (queue.empty()) {
    ClosePanel();
    return;
  }
  SoundManager::Instance().PlayShot("boxopen");
  // The pointer is kept in a member because the reward leaves the queue below, while BoxOpen needs
  // it only when the animation is over.
  m_pRewardData = queue.front();
  // The entry is still in the queue here, hence the minus one. With three rewards the label shows
  // 3 on opening, then 2, 1 and 0.
  SetRemainCount(queue.size() - 1);
  // The wait has to belong to the animation chosen below, so both depend on the same flag, which
  // is cleared only after the two have been read.
  const float length = m_isFirstOpen ? m_fOpenLength : m_fOpenReLength;
  if (m_pBoxAnim != nullptr) {
    m_pBoxAnim->m_strAnimation = m_isFirstOpen ? "open" : "open_re";
    m_pBoxAnim->m_isLoop = false;
  }
  m_isFirstOpen = false;
  // OpenPanel allows taps again without stopping a running opening, so one may still be waiting
  // here. Left alone, it would fill the card too early for the new reward.
  if (m_hBoxOpen.IsSet()) {
    StopCoroutine(m_hBoxOpen);
    m_hBoxOpen = {};
  }
  m_hBoxOpen = StartCoroutine(BoxOpen(length));
  // Removed before the card is filled, because UpdatePanel looks at the queue to tell whether this
  // was the last reward.
  queue.erase(queue.begin());
  // Taps come back 0.7 seconds after the box animation ends, which leaves time to see the card. An
  // animation of 1 second shows the card at 1.0 and accepts the next tap at 1.7.
  StartCoroutine(TouchDelay(length + 0.2f + 0.5f));
}

engine::Coroutine LobbyScene_RewardResultPanel::BoxOpen(float delay) {
  co_await engine::Seconds(delay);
  if (m_pBoxAnim != nullptr) {
    m_pBoxAnim->m_strAnimation = "open_idle";
    m_pBoxAnim->m_isLoop = true;
  }
  // The previous card stays visible during the animation and is shrunk to nothing only now.
  // UpdatePanel sets the full scale again once the new content is in place.
  if (m_pRewardContent != nullptr) m_pRewardContent->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  // Cleared because this run is about to end, so the next tap does not try to stop a finished
  // coroutine.
  m_hBoxOpen = {};
  UpdatePanel();
}

engine::Coroutine LobbyScene_RewardResultPanel::TouchDelay(float delay) {
  co_await engine::Seconds(delay);
  m_isTouch = true;
}

// --- the card -------------------------------------------------------------------------------

void LobbyScene_RewardResultPanel::UpdatePanel() {
  if (m_pRewardContent == nullptr || !m_pRewardData) return;
  engine::GameObject& card = *m_pRewardContent;
  // The reward on show is already out of the queue, so an empty queue means this is the last card
  // and the text for that case is used.
  if (m_pMessageLabel != nullptr) {
    SetText(*m_pMessageLabel, "",
            Text(RewardManager::GetInst().m_lParseRewardDataList.empty() ? "REWARD_BOX_ALL_TOUCH" : "REWARD_BOX_TOUCH"));
  }
  // One card object serves all rewards, so the optional parts are hidden first and each case shows
  // what it needs. Without this, a citizen's figure would stay on a following gold card.
  for (const char* name : {"Item", "Item/ItemAbilityName", "Item/ItemAbilityValue", "Item/Count", "Item/Message", "Character"}) {
    SetShown(card, name, false);
  }
  const RewardManager::RewardData& reward = *m_pRewardData;
  // Read for each type, but a citizen's reference is JSON text, for which this gives 0;
  // FillCharacter parses the text itself.
  const int amount = Amount(reward);
  switch (reward.m_eType) {
    case Type::Gold:
      FillGoods("shop_gacha_bg_coin", "NORMAL_GOODS",
                Tier(amount, {{500000, "shop_gold_5"}, {250000, "shop_gold_4"}, {50000, "shop_gold_3"}, {25000, "shop_gold_2"}},
                     "shop_gold_1"),
                amount);
      ApplyWallet(Type::Gold, amount);
      break;
    case Type::Ruby:
    case Type::PayRuby:
      // Free and paid rubies look the same on the card. The tiers are again floors: 405 gives
      // "shop_ruby_4" and 404 gives "shop_ruby_3".
      FillGoods("shop_gacha_bg_cube", "SPECIAL_GOODS",
                Tier(amount,
                     {{1500, "shop_ruby_6"}, {700, "shop_ruby_5"}, {405, "shop_ruby_4"}, {130, "shop_ruby_3"}, {60, "shop_ruby_2"}},
                     "shop_ruby_1"),
                amount);
      // Passes the reward's own type on, because free and paid rubies are separate balances.
      ApplyWallet(reward.m_eType, amount);
      break;
    case Type::Fuel:
      FillGoods("shop_gacha_bg_fuel", "FUEL",
                Tier(amount, {{100000, "shop_fuel_5"}, {50000, "shop_fuel_4"}, {10000, "shop_fuel_3"}, {5000, "shop_fuel_2"}},
                     "shop_fuel_1"),
                amount);
      ApplyWallet(Type::Fuel, amount);
      break;
    case Type::PrepareBuff: {
      SetShown(card, "Item", true);
      SetSprite(card, "RewardBack", "shop_gacha_bg_buff");
      SetText(card, "RewardTypeName", Text("PREPARE_BUFF"));
      SetText(card, "Name", Text("PREPARE_BUFF_NAME_" + std::to_string(reward.m_iRefId)));
      static constexpr const char* kBuffs[] = {"lobby_start_item_radioactivity", "lobby_start_item_concentration",
                                               "lobby_start_item_psychokinesis", "lobby_start_item_masterkey",
                                               "lobby_start_item_gps"};
      // Buff ids start at 1 and the array at 0, so id 3 takes the entry at index 2. The range
      // check keeps an unknown id from reading outside the array; the picture is then left as it
      // was.
      if (reward.m_iRefId >= 1 && reward.m_iRefId <= 5) SetSprite(card, "Item/Img", kBuffs[reward.m_iRefId - 1], kLobbyAtlas);
      SetShown(card, "Item/Message", true);
      SetText(card, "Item/Message", "+" + std::to_string(amount));
      break;
    }
    case Type::Entity:
      SetShown(card, "Item", true);
      // Reference ids 1 and 2 are the two ad removals. Any other id is treated as a shield, whose
      // amount is a time in seconds.
      if (reward.m_iRefId == 1 || reward.m_iRefId == 2) {
        SetSprite(card, "RewardBack", "shop_gacha_bg_nomal_ad");
        SetText(card, "RewardTypeName", Text("AD_DELETE"));
        SetText(card, "Name", Text(reward.m_iRefId == 1 ? "FRONT_AD_DELETE" : "VIDEO_AD_DELETE"));
        SetSprite(card, "Item/Img", reward.m_iRefId == 1 ? "shop_ad_1" : "shop_ad_2", kShopAtlas);
      } else {
        SetSprite(card, "RewardBack", "shop_gacha_bg_nomal_shield");
        SetText(card, "RewardTypeName", Text("PVP_SHIELD"));
        SetText(card, "Name", SubUtill::GetStringTimeBySecond(static_cast<float>(amount)));
        SetSprite(card, "Item/Img",
                  Tier(amount, {{2592000, "shop_shield_4"}, {864000, "shop_shield_3"}, {432000, "shop_shield_2"}}, "shop_shield_1"),
                  kShopAtlas);
      }
      break;
    case Type::Item: FillItem(); break;
    case Type::Character: FillCharacter(); break;
    // These kinds are listed by name although the default would catch them, which shows that the
    // plain card is meant for them.
    case Type::Package:
    case Type::Gacha:
    case Type::MutationGacha:
    case Type::CitizenGacha:
    case Type::NamedCitizenGacha:
    default: FillPlain(); break;
  }
  // Comes after the switch so that it works on the picture just chosen, not on the one of the
  // previous card.
  if (auto* img = panelui::Child(card, "Item/Img").GetComponent<engine::ui::Sprite>()) img->MakePixelPerfect();
  card.SetActive(true);
  // The card's scale tween from the beginning: it grows from nothing to full size.
  card.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

// Gold, rubies and fuel differ only in backdrop, name and picture, so they share this. The name is
// a text key, while the sprite is used as given and must be in the shop atlas.
void LobbyScene_RewardResultPanel::FillGoods(std::string_view background, std::string_view name, std::string_view sprite,
                                              int amount) {
  engine::GameObject& card = *m_pRewardContent;
  SetShown(card, "Item", true);
  SetSprite(card, "RewardBack", background);
  SetText(card, "RewardTypeName", Text("GOODS"));
  SetText(card, "Name", Text(name));
  SetSprite(card, "Item/Img", sprite, kShopAtlas);
  SetShown(card, "Item/Message", true);
  SetText(card, "Item/Message", "+" + std::to_string(amount));
}

void LobbyScene_RewardResultPanel::FillItem() {
  engine::GameObject& card = *m_pRewardContent;
  const RewardManager::RewardData& reward = *m_pRewardData;
  for (const char* name : {"Item", "Item/Count", "Item/ItemAbilityName", "Item/ItemAbilityValue"}) SetShown(card, name, true);
  SetText(card, "Name", Text("ITEM_" + std::to_string(reward.m_iRefId)));
  SetText(card, "Item/Count", "X " + std::to_string(Amount(reward)));
  const auto item = ItemManager::GetInst().GetItemData(reward.m_iRefId);
  // An id without a table row counts as grade 1 and gets the plain backdrop.
  const int grade = item ? item->m_iGrade : 1;
  SetSprite(card, "RewardBack", grade == 2 ? "shop_gacha_bg_rare" : grade == 3 ? "shop_gacha_bg_uniq" : "shop_gacha_bg_nomal");
  if (!item) return;
  const std::string& res = item->m_strResName;
  std::string names;
  std::string values;
  // The type decides the name prefix, the atlas and the heading. These prefixes match the ones on
  // the workshop's item cards, so a new item type has to be added in both places.
  switch (item->m_iType) {
    case 1:
      SetSprite(card, "Item/Img", "item_" + res, kItemAtlas);
      SetText(card, "RewardTypeName", Text("MATERIAL"));
      break;
    case 2:
      SetSprite(card, "Item/Img", "inven_" + res, kInvenAtlas);
      SetText(card, "RewardTypeName", Text("SUIT"));
      break;
    case 3:
      SetSprite(card, "Item/Img", "inven_mask_" + res, kInvenAtlas);
      SetText(card, "RewardTypeName", Text("MASK"));
      break;
    case 4:
      SetSprite(card, "Item/Img", "inven_pet_" + res, kInvenAtlas);
      SetText(card, "RewardTypeName", Text("BOT"));
      break;
    default: break;
  }
  // Materials have no stats, so type 1 skips this and both strings stay empty.
  if (item->m_iType >= 2 && item->m_iType <= 4) {
    // The card lists the stat bonuses only; a bot's missile features belong to the item row.
    auto lines = itemtexts::AbilityLines(*item);
    if (item->m_iType == 2 || item->m_iType == 3) {
      // Card order: Con, Dex, Str, Luck, Speed, then Rp.
      std::stable_partition(lines.begin(), lines.end(), [](const auto& line) { return line.first != "Rp"; });
    } else if (!lines.empty() && lines.back().first == Text("MISSILE_FEATURE_FEATURE")) {
      lines.pop_back();
    }
    for (const auto& [name, value] : lines) {
      names += name + "\n";
      values += ": " + value + "\n";
    }
  }
  // Written for an item without stats too, so the lines of the item before it do not stay on the
  // card.
  SetText(card, "Item/ItemAbilityName", names);
  SetText(card, "Item/ItemAbilityValue", values);
}

void LobbyScene_RewardResultPanel::FillCharacter() {
  engine::GameObject& card = *m_pRewardContent;
  // For a citizen the reference holds a whole JSON object instead of a number. Text that parses to
  // something else throws a JsonError, so no half-filled citizen card is shown.
  const TolvyJson::JsonObjectPtr parsed = TolvyJson::JsonTextParser().Parse(m_pRewardData->m_strRef);
  const auto object = std::dynamic_pointer_cast<TolvyJson::JsonObjectCollection>(parsed);
  if (!object) throw TolvyJson::JsonError("reward citizen is not an object");
  const CharacterManager::CharacterOwnPtr citizen = CharacterManager::GetInst().CreateCharacterOwn(*object);
  const CharacterManager::CharacterBaseData& base = *citizen->m_pData;
  SetShown(card, "Character", true);
  SetText(card, "Name", base.m_strName);
  // Backdrop by rarity; the mutant branch below replaces it, so this has to stay ahead of that
  // branch.
  SetSprite(card, "RewardBack",
            base.m_iRareType == 2 ? "shop_gacha_bg_rare" : base.m_iRareType == 3 ? "shop_gacha_bg_uniq" : "shop_gacha_bg_nomal");
  // Hidden at first because only named citizens show a skill, and the card may still have it on
  // from the citizen before.
  SetShown(card, "Character/SkillBack", false);
  const bool isMutant = base.m_iGrade == 1;
  // Mutants and citizens use different figures and details. Both sets are switched each time, so
  // the change from one kind to the other leaves nothing behind.
  SetShown(card, "Character/MutationSpine", isMutant);
  SetShown(card, "Character/CitizenSpine", !isMutant);
  SetShown(card, "Character/AbilityGrid", !isMutant);
  SetShown(card, "Character/PollutionImg", isMutant);
  SetShown(card, "Character/PollutionLabel", isMutant);
  if (isMutant) {
    // The starting pollution level selects the backdrop and fills both sides of the label: level 3
    // gives "shop_gacha_bg_star3" and "3 / 3".
    SetSprite(card, "RewardBack", "shop_gacha_bg_star" + std::to_string(base.m_iStartPollutionLevel));
    SetText(card, "RewardTypeName", Text("MUTATION"));
    const std::string level = std::to_string(base.m_iStartPollutionLevel);
    SetText(card, "Character/PollutionLabel", level + " / " + level);
  } else {
    SetText(card, "RewardTypeName", Text("CITIZEN"));
    citizenportrait::DrawAbilities(panelui::Child(card, "Character/AbilityGrid"), *citizen);
    // A named id of 0 means an ordinary citizen, whose skill box stays hidden.
    if (citizen->m_iNamedId != 0) {
      SetShown(card, "Character/SkillBack", true);
      if (const auto named = CharacterManager::GetInst().GetCitizenNamedData(citizen->m_iNamedId)) {
        for (const int id : named->m_aBuffIds) {
          SetText(card, "Character/SkillBack/Name", Text("BUFF_NAME_" + std::to_string(id)));
          SetText(card, "Character/SkillBack/Explain", Text("BUFF_EXPLAIN_" + std::to_string(id)));
          const auto buff = BuffManager::GetInst().GetBuffData(id);
          SetSprite(card, "Character/SkillBack/SkillImg/Sprite", "ingame_buff_item_" + (buff ? buff->m_strResName : std::string()));
        }
      }
    }
  }
  // Dresses the figure that was switched on above; the same isMutant test must be used in both
  // places, or the hidden figure would be dressed.
  if (auto* figure = panelui::Child(card, isMutant ? "Character/MutationSpine" : "Character/CitizenSpine")
                         .GetComponent<RewardFigure>()) {
    const CharacterManager& characters = CharacterManager::GetInst();
    characters.SetBaseCostume(*figure, base);
    characters.SetFaceCostume(*figure, base, "happy");
    characters.SetEquipItemCostume(*figure, base, citizen->m_lEquipItem);
  }
}

void LobbyScene_RewardResultPanel::FillPlain() {
  // Kinds the server is expected to open into concrete rewards before sending them. If one
  // arrives anyway it gets a plain card of its own, never the previous card's texts.
  engine::GameObject& card = *m_pRewardContent;
  const RewardManager::RewardData& reward = *m_pRewardData;
  // The number of the reward type forms the text key, so a new type needs a text under
  // "REWARD_TYPE_" and its number.
  const std::string kind = "REWARD_TYPE_" + std::to_string(static_cast<int>(reward.m_eType));
  SetSprite(card, "RewardBack", "shop_gacha_bg_nomal");
  SetText(card, "RewardTypeName", Text(kind));
  SetText(card, "Name", Text(kind));
  SetShown(card, "Item", true);
  SetSprite(card, "Item/Img", "lobby_icon_randombox", kLobbyAtlas);
  SetShown(card, "Item/Count", true);
  SetText(card, "Item/Count", "X " + std::to_string(Amount(reward)));
}

// --- the wallet ------------------------------------------------------------------------------

void LobbyScene_RewardResultPanel::ApplyWallet(RewardManager::Type type, int amount) {
  PlayerManager& player = PlayerManager::GetInst();
  const RewardManager& rewards = RewardManager::GetInst();
  // The server's totals already hold the reward when the reply's "global" block stored
  // them; adding the card's amount again would count it twice.
  if (type == Type::Gold && !rewards.m_isGoldSynced) player.SetGold(player.GetGold() + amount);
  // The sum starts from the free rubies alone. Starting from a total that includes the paid ones
  // would move those into the free balance.
  if (type == Type::Ruby && !rewards.m_isRubySynced) player.SetRuby(player.GetFreeRuby() + amount);
  if (type == Type::PayRuby && !rewards.m_isPayRubySynced) player.SetPayRuby(player.GetPayRuby() + amount);
  if (LobbyScene_Controller* lobby = Lobby()) {
    lobby->SetGoodsUI();
  } else if (PlayScene_Controller* play = PlayController()) {
    play->GameOver(0.0f);
  }
}

// --- closing -----------------------------------------------------------------------------------

void LobbyScene_RewardResultPanel::ClosePanel() {
  // The dark backdrop is a child of the parent, not of this panel, so destroying the panel would
  // leave it on screen.
  if (engine::GameObject* back = GetGameObject().GetParent()) {
    if (engine::GameObject* black = back->FindChild("BlackBack")) black->SetActive(false);
  }
  // The controllers and the state are copied to locals before the object is destroyed, because the
  // code below still needs them and may no longer touch a member. The stage is looked up only when
  // there is no lobby.
  LobbyScene_Controller* lobby = Lobby();
  PlayScene_Controller* play = lobby == nullptr ? PlayController() : nullptr;
  const PanelState state = m_ePanelState;
  engine::DestroyImmediate(GetGameObject());
  if (lobby != nullptr) {
    switch (state) {
      case PanelState::Storage:
        // The storage list comes back only while it still holds something; after the last entry
        // the player stays in the lobby.
        if (!StorageManager::GetInst().m_lStorageDataList.empty()) lobby->OpenStorageListPanel();
        break;
      case PanelState::ExploreReturnBox:
      case PanelState::LobbyRandomAdBox:
      case PanelState::BossReward:
      // These four rewards return to the lobby's step check instead of to a panel.
      case PanelState::InvasionReward: lobby->LobbySceneStepCheck(); break;
      case PanelState::LobbyMarket: lobby->OpenMarketPanel(LobbyScene_Controller::MarketPanelState::LobbyScene); break;
      case PanelState::PvPRankReward:
        // The raid panel reopens through the raid control once it has one.
        break;
      case PanelState::GuideMissionReward: lobby->OpenMissionPanel(false); break;
      case PanelState::BanishPointGacha: lobby->OpenBanishPointPanel(4); break;
      default: break;
    }
  } else if (play != nullptr && state == PanelState::PlayMarket) {
    play->OpenMarketPanel();
  }
}
