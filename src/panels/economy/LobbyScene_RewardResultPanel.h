#pragma once
// LobbyScene_RewardResultPanel: the popup that hands out the reward queue one card per tap.
// A closed box sits on the screen; each tap opens it and shows the next reward; when the
// queue is used up a last tap closes the popup and the game moves on by the reward's source.
// The same class runs in the lobby and in the exploration stage (it is a copy of the UI
// resource "RewardResultBack" under the scene's reward back panel).
//
// Sections of the .cpp: opening, the tap, the box-open and touch-delay steps, filling the
// card (UpdatePanel and one function per kind), the wallet, closing.
//
// Layout contract: the children named in BuildRewardResultPanel (EconomyPanelBuilders.h).

#include <string>
#include <string_view>

#include "data/RewardManager.h"
#include "data/RewardResultKinds.h"
#include "engine/core/Coroutine.h"
#include "lobby/LobbyPanel.h"
#include "model/CharacterManager.h"
#include "model/RewardFigure.h"

class LobbyScene_RewardResultPanel : public LobbyPanel {
 public:
  using PanelState = rewardresult::State;
  using BoxType = rewardresult::BoxType;

  std::string_view GetPanelName() const override { return LobbyPanelNames::kRewardResultPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState panelType, BoxType boxType);
  /// One tap (the full-screen tap area and the back key of both scenes).
  void UpdateRewardResult();
  /// The back key is one tap on the popup.
  bool OnBackKey() override {
    UpdateRewardResult();
    return true;
  }
  /// Hides the scene's reward backdrop, destroys the popup and continues by the source.
  void ClosePanel() override;
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }
  /// Fills the card for m_pRewardData.
  void UpdatePanel();

  /// The box skin of a box type ("basic" for Default); empty for a value outside the list.
  static std::string_view BoxSkin(BoxType boxType);

  PanelState m_ePanelState = PanelState::Storage;
  BoxType m_eBoxType = BoxType::Default;
  engine::GameObject* m_pRewardContent = nullptr;
  engine::GameObject* m_pRemainReward = nullptr;
  engine::GameObject* m_pMessageLabel = nullptr;
  RewardFigure* m_pBoxAnim = nullptr;
  /// Lengths in seconds of the box animations "open" and "open_re" (from the box's data).
  float m_fOpenLength = 1.0f;
  float m_fOpenReLength = 0.5f;
  bool m_isFirstOpen = true;
  std::shared_ptr<RewardManager::RewardData> m_pRewardData;
  bool m_isTouch = false;

 private:
  engine::Coroutine BoxOpen(float delay);
  engine::Coroutine TouchDelay(float delay);
  void SetRemainCount(std::size_t count);
  void FillGoods(std::string_view background, std::string_view name, std::string_view sprite, int amount);
  void FillItem();
  void FillCharacter();
  void FillPlain();
  /// Adds a gold, ruby or paid-ruby card's amount unless the reply's "global" block has
  /// already stored the server's total of that currency; then refreshes the wallet.
  void ApplyWallet(RewardManager::Type type, int amount);

  engine::CoroutineHandle m_hBoxOpen{};
};
