#pragma once
// The tab toggles of the economy panels' lists (inventory, collection book): a tab button
// in a toggle group whose marker names its tab and whose change calls the panel's
// SelectToggle.

#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "panels/PanelLayouts.h"

namespace panellayout {

/// A tab "`name`" under `tabs` at (`x`, 0), `width` wide, in toggle group `group`, marked by
/// a `Show` component of show type `show`; turning it on or off calls
/// `panel.SelectToggle(toggle)` while both live.
template <class Show, class Panel>
engine::ui::Toggle& TabToggle(GameObject& tabs, std::string_view name, float x, float width, int group, Panel& panel,
                              typename Show::ShowType show) {
  GameObject& tab = ButtonAt(tabs, name, kLobby, "lobby_btn_tab", x, 0.0f, width, 70.0f, 3, nullptr);
  tab.AddComponent<Show>().m_eShowType = show;
  auto& toggle = tab.AddComponent<engine::ui::Toggle>();
  toggle.SetGroup(group);
  const engine::Ref<Panel> owner(&panel);
  const engine::Ref<engine::ui::Toggle> self(&toggle);
  toggle.AddOnChange([owner, self](bool) {
    if (owner && self) owner->SelectToggle(*self.Get());
  });
  return toggle;
}

}  // namespace panellayout
