// The mutant panels' calls of the lobby's replies: the rows of banished mutants leaving the
// mutant list, and the cure effect on a cure room's row; and the sample content's cure
// effect.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/ReuseGrid.h"
#include "frame/ResourcesManager.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "panels/mutants/LobbyScene_MutationListContent.h"
#include "panels/mutants/LobbyScene_MutationListPanel.h"
#include "panels/rooms/LobbyScene_RoomPanel.h"

namespace {

template <class T>
T* PanelOn(engine::GameObject* object) {
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

void CureMutationRow(int srl) {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  auto* room = lobby != nullptr ? PanelOn<LobbyScene_RoomPanel>(lobby->m_pRoomPanel) : nullptr;
  if (room == nullptr || room->m_pMutationReuseGrid == nullptr) return;
  for (const auto& [index, row] : room->m_pMutationReuseGrid->GetVisibleRows()) {
    (void)index;
    auto* cell = row->GetComponent<LobbyScene_MutationListContent>();
    if (cell == nullptr || !cell->GetCharacterOwn() || cell->GetCharacterOwn()->m_iId != srl) continue;
    if (engine::GameObject* picture = row->FindChild("CitizenImg")) {
      if (Resource effect = ResourcesManager::GetInst().GetEffectResources("CureEffect")) {
        effect->Instantiate(picture).GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
      }
    }
    cell->UpdateData(cell->GetCellData());
    return;
  }
}

/// A one-shot effect of the sample content: shown for a second, then gone.
class OneShotEffect : public engine::Component {
 public:
  void Update() override {
    m_fLeft -= engine::Time::DeltaTime();
    if (m_fLeft <= 0.0f) engine::Destroy(GetGameObject());
  }

 private:
  float m_fLeft = 1.0f;
};

}  // namespace

void RegisterMutantPanelTemplates() {
  // The cure effect the cure rows and the citizen card play: a flash over the portrait.
  ResourceRegistry::GetInst().Register(
      "Effect/CureEffect", std::make_shared<const engine::Prefab>("CureEffect", [](engine::GameObject& effect) {
        engine::ui::Sprite& flash = effect.AddComponent<engine::ui::Sprite>("lobby", "lobby_fx_cure");
        flash.SetSize(160.0f, 160.0f);
        flash.SetDepth(12);
        effect.AddComponent<OneShotEffect>();
      }));
}

void InstallMutantReplyHooks() {
  LobbyHooks& hooks = LobbyHooks::Get();
  hooks.removeMutationRows = [](const std::vector<int>& srls) {
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    auto* list = lobby != nullptr ? PanelOn<LobbyScene_MutationListPanel>(lobby->m_pMutationListPanel) : nullptr;
    if (list != nullptr) list->RemoveMutationRows(srls);
  };
  hooks.cureMutationRow = CureMutationRow;
}
