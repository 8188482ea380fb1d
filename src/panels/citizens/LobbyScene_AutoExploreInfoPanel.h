#pragma once
// LobbyScene_AutoExploreInfoPanel: one theme's automatic expedition as the server last
// reported it: the citizen (and its bot) before three scrolling background strips, the bag
// against its limit, the gauges, a time label on the server clock and the actions the state
// allows. While the citizen explores it asks for a fresh state every "eventDelayTime"
// seconds; a lock keeps it to one request in flight, and every path that does not end in a
// success (a refusal here, a failed request, an unwatched video, a cancelled give-up) clears
// it again.
//
// Sections of the .cpp: opening and closing, the redraw, the timers and the strips, buttons.
//
// Layout contract: the children named in BuildAutoExploreInfoPanel
// (AutoExplorePanelBuilders.h).

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/MapManager.h"
#include "lobby/LobbyPanel.h"
#include "model/CharacterManager.h"

namespace engine {
class Prefab;
namespace ui {
class Grid;
class Label;
}  // namespace ui
}  // namespace engine
class RewardFigure;

class LobbyScene_AutoExploreInfoPanel : public LobbyPanel {
 public:
  enum class PanelState : int { List = 0, Explore = 1 };

  std::string_view GetPanelName() const override { return LobbyPanelNames::kAutoExplorePanel; }
  /// The router's entry: state and themaId (`id`) from the arguments.
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState state, int themaId);
  /// Hides backdrop and panel and reopens the origin: the list, or the map selection.
  void ClosePanel() override;
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }

  /// Redraws the buttons, the pet, the bag, the figure, the gauges, the found items and the
  /// time from the shown theme and citizen.
  void CharacterStateUpdate();
  void TimeUpdate();
  /// The fast-return price in rubies at the server's clock now (0 once the return has been
  /// complete for "AUTO_FASE_RETURN_SECOND" seconds).
  int GetFastRetrunRuby() const;
  /// The half-second tick: the time label, and the re-check or the price label.
  void SecondUpdate();
  void SetSecondUpdateLock(bool isLock) { m_isSecondUpdateLock = isLock; }
  bool IsSecondUpdateLock() const { return m_isSecondUpdateLock; }

  /// The strip of a set with the smallest, largest local x (the first of equals).
  static engine::GameObject* GetFirstScrollBack(const std::vector<engine::GameObject*>& strips);
  static engine::GameObject* GetLastScrollBack(const std::vector<engine::GameObject*>& strips);
  /// Moves the strips of a set by `dx` local units and wraps those past +-1000 to the other
  /// end of the set, 1278 apart.
  static void ScrollStrips(const std::vector<engine::GameObject*>& strips, float dx);

  // --- buttons ------------------------------------------------------------------------------
  void RetrunStartBtn();
  void ReExploreBtn();
  void RetrunRubyStartBtn();
  void RevivalAdBtn();
  /// Has no action: its button is never shown.
  void RevivalRubyBtn() {}
  void GirveUpBtn();

  void Update() override;

  // --- set in the scene -----------------------------------------------------------------------
  std::vector<engine::GameObject*> m_pScrollBack1;
  std::vector<engine::GameObject*> m_pScrollBack2;
  std::vector<engine::GameObject*> m_pScrollBack3;
  engine::ui::Label* m_pItemCntLabel = nullptr;
  engine::ui::Label* m_pExploreTimeLabel = nullptr;
  engine::ui::Grid* m_pGetItemGrid = nullptr;
  std::shared_ptr<const engine::Prefab> m_pGetItemContent;
  std::string m_pInvenAtlas = "inven";
  std::string m_pThumbnailItemAtlas = "item";
  std::array<std::string, 4> m_pAutoMapAtlas{"automap1", "automap2", "automap3", "automap4"};
  engine::ui::Label* m_pName = nullptr;
  RewardFigure* m_pCitizenSkeleton = nullptr;
  /// The bot's figure under the citizen's, made at the redraw; null without a bot.
  RewardFigure* m_pPetSkeleton = nullptr;
  engine::GameObject* m_pButtonState = nullptr;

  // --- run time -------------------------------------------------------------------------------
  PanelState m_ePanelState = PanelState::List;
  MapManager::ThemaDataPtr m_pThemaData;
  CharacterManager::CharacterOwnPtr m_pCharacterOwn;
  bool m_isSecondUpdateLock = false;
  float m_fSecondTimer = 0.0f;

  /// Local units a strip moves per world unit of the scrolling speeds.
  static constexpr float kLocalPerWorld = 100.0f;

 private:
  void DrawGauges(const CharacterManager::CharacterOwn& citizen);
  void DrawFoundItems(const CharacterManager::CharacterOwn& citizen);
  void DrawPet(const CharacterManager::CharacterOwn& citizen);
  /// The side data of the video and the give-up: {"characterSrl", "themaId"}.
  std::shared_ptr<TolvyJson::JsonObjectCollection> PairData() const;
  /// A button's request: the lock is set, and the pair of the shown theme is sent.
  template <class Send>
  void SendPair(Send send);
};
