#pragma once
// LobbyPanel: the base of every lobby panel that the lobby controller's router opens and
// closes (LobbyScene_Controller::Open<X> / Close<X>).
//
// How a panel meets the router:
//   - The lobby scene builder (src/game) makes one root object per panel under
//     "UI Root", named by the panel's name (LobbyPanelNames below), inactive, and sets the
//     matching controller member (m_pCitizenListPanel ...) to it. On that object it adds
//     the panel component: the panel's own class where one is built (the builder's panel
//     factory, game/LobbyScenePanels.cpp), else a LobbyNamedPanel, an empty panel that only
//     shows and hides.
//   - The router finds the panel as the LobbyPanel component on the member's object
//     (LobbyScene_Controller::PanelOf). An open operation runs the slide-in on the object
//     and then calls OpenPanel with the arguments of that operation packed into
//     LobbyPanelArgs; a close operation calls ClosePanel.
//   - A concrete panel derives from LobbyPanel, keeps its own typed OpenPanel (for example
//     OpenPanel(PanelState, bool isInit)) and overrides OpenPanel(const LobbyPanelArgs&) to
//     forward to it. Its ClosePanel hides itself and, as its rule says, the backdrop, or
//     reopens the panel it came from through the router (never directly).
//
// The base behaviour: OpenPanel activates the panel's object; ClosePanel deactivates it
// and hides the lobby's backdrop; GetPanelState answers the state of the last OpenPanel.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"

class LobbyScene_Controller;

/// The arguments of one open operation. Each operation fills what its panel reads; the
/// others keep their defaults. Which member carries what, by operation:
///   state  - the panel's PanelState (room, citizen list, citizen info, auto-explore info,
///            auto-explore citizen list, banish point, box reward info, equip item,
///            inventory, mutant list, guide list, guide page, occupation citizen list,
///            explore return, reward result, market)
///   type   - the second enumeration: ExploreReturnPanel Type, InventoryPanel Type,
///            RewardResultPanel BoxType, the total-rank type
///   flag   - isInit (citizen list, mutant list, auto-explore citizen list), isTopUp
///            (explore return), isFirst (inventory), isMission (mission), isSettingOpen
///            (daily reward)
///   id     - themaId (auto-explore info), itemId (product item result), guide id (guide
///            page)
struct LobbyPanelArgs {
  int state = 0;
  int type = 0;
  bool flag = false;
  int id = 0;
};

class LobbyPanel : public engine::Component {
 public:
  ~LobbyPanel() override;

  /// The panel's name: the name of its root object ("CitizenListPanel").
  virtual std::string_view GetPanelName() const = 0;
  /// Shows the panel for these arguments. Base: remembers the state, activates the object.
  virtual void OpenPanel(const LobbyPanelArgs& args);
  /// Hides the panel. Base: deactivates the object and hides the lobby's backdrop.
  virtual void ClosePanel();
  /// The state given to the last OpenPanel.
  virtual int GetPanelState() const { return m_kArgs.state; }
  /// The arguments of the last OpenPanel.
  const LobbyPanelArgs& GetOpenArgs() const { return m_kArgs; }
  /// The panel's root object is active.
  bool IsShown() const;
  /// The back key's turn on this shown panel before the lobby closes it: a panel with a
  /// popup of its own over it (an explanation, a rename box) closes that and returns true;
  /// false leaves the panel's close to the lobby.
  virtual bool OnBackKey() { return false; }

 protected:
  /// The lobby controller on "SceneController", or null outside the lobby.
  static LobbyScene_Controller* Lobby();

  LobbyPanelArgs m_kArgs;
};

/// A panel without a class of its own yet: it shows and hides under its name.
class LobbyNamedPanel : public LobbyPanel {
 public:
  explicit LobbyNamedPanel(std::string name) : m_strName(std::move(name)) {}
  std::string_view GetPanelName() const override { return m_strName; }

 private:
  std::string m_strName;
};

/// Names of the panel root objects under "UI Root", one per router member.
namespace LobbyPanelNames {
inline constexpr const char* kRoomPanel = "RoomPanel";
inline constexpr const char* kMissionPanel = "MissionPanel";
inline constexpr const char* kDailyRewardPanel = "DailyRewardPanel";
inline constexpr const char* kMapSelectPanel = "MapSelectPanel";
inline constexpr const char* kCitizenListPanel = "CitizenListPanel";
inline constexpr const char* kMutationListPanel = "MutationListPanel";
inline constexpr const char* kCitizenInfoPanel = "CitizenInfoPanel";
inline constexpr const char* kUnLockRoomPanel = "UnLockRoomPanel";
inline constexpr const char* kItemListPanel = "ItemListPanel";
inline constexpr const char* kExploreReturnPanel = "ExploreReturnPanel";
inline constexpr const char* kDecomposeItemListPanel = "DecomposeItemListPanel";
inline constexpr const char* kEquipItemListPanel = "EquipItemListPanel";
inline constexpr const char* kItemRecipeListPanel = "ItemRecipeListPanel";
inline constexpr const char* kStorageListPanel = "StorageListPanel";
inline constexpr const char* kBoxRewardInfoPanel = "BoxRewardInfoPanel";
inline constexpr const char* kCollectionPanel = "CollectionPanel";
inline constexpr const char* kSettingPanel = "SettingPanel";
inline constexpr const char* kProductItemResultPanel = "ProductItemResultPanel";
inline constexpr const char* kItemRecipeGetPanel = "ItemRecipeGetPanel";
inline constexpr const char* kPromoCodeInputPanel = "PromoCodeInputPanel";
inline constexpr const char* kCreditsPanel = "CreditsPanel";
inline constexpr const char* kGuideListPanel = "GuideListPanel";
inline constexpr const char* kGuidePanel = "GuidePanel";
inline constexpr const char* kLanguagePanel = "LanguagePanel";
inline constexpr const char* kOccupationSelectPanel = "OccupationSelectPanel";
inline constexpr const char* kOccupationInfoPanel = "OccupationInfoPanel";
inline constexpr const char* kOccupationCitizenListPanel = "OccupationCitizenListPanel";
inline constexpr const char* kTotalRankPanel = "TotalRankPanel";
inline constexpr const char* kMappingRegistPanel = "MappingRegistPanel";
inline constexpr const char* kMappingLoginPanel = "MappingLoginPanel";
inline constexpr const char* kBuyInfoPanel = "BuyInfoPanel";
inline constexpr const char* kBanishPointPanel = "BanishPointPanel";
inline constexpr const char* kAutoExplorePanel = "AutoExplorePanel";
inline constexpr const char* kAutoExploreListPanel = "AutoExploreListPanel";
inline constexpr const char* kAutoExploreCitizenListPanel = "AutoExploreCitizenListPanel";
/// Copies made while open, under the market and reward back panels.
inline constexpr const char* kMarketPanel = "MarketListBack";
inline constexpr const char* kRewardResultPanel = "RewardResultBack";
}  // namespace LobbyPanelNames
