#pragma once
// The controls the item lists' panels build alike: the tab toggles (inventory, collection
// book), a clipped list that scrolls, and the two bundle bars of a sale or fuel bundle
// (inventory, explore return panel).

#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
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

/// Makes `list` a scroll view clipped to `width` x `height`, drawn a little above the panel.
inline void ScrollList(GameObject& list, float width, float height) {
  auto& view = list.AddComponent<engine::ui::Panel>();
  view.SetDepth(kPanelDepth + 1);
  view.SetClipping({0.0f, 0.0f}, {width, height});
  list.AddComponent<engine::ui::ScrollView>();
}

/// The bundle bars at height `y` of `root`: "BundleBtns" (SellBtn, FuelBtn) that start a
/// bundle, and the hidden "BundlesBack" (Sprite, Label, OkBtn (Label), AllSelectBtn,
/// CancelBtn) of a bundle under way, wired to the panel's bundle operations and kept in its
/// m_pBundleBtn and m_pBundleBack.
template <class Panel>
void BundleBars(GameObject& root, Panel& panel, float y) {
  GameObject& bundleBtns = Node(root, "BundleBtns", 0.0f, y);
  GameObject& sell = ButtonAt(bundleBtns, "SellBtn", kLobby, "lobby_btn_yellow", -200.0f, 0.0f, 260.0f, 80.0f, 3,
                              Call(panel, &Panel::BundleSellBtn));
  Text(sell, "Label", 0.0f, 0.0f, 4, "SELL");
  GameObject& fuel = ButtonAt(bundleBtns, "FuelBtn", kLobby, "lobby_btn_yellow", 200.0f, 0.0f, 260.0f, 80.0f, 3,
                              Call(panel, &Panel::BundleFuelBtn));
  Text(fuel, "Label", 0.0f, 0.0f, 4, "CHARGE");
  panel.m_pBundleBtn = &bundleBtns;
  GameObject& bundleBack = Hidden(Node(root, "BundlesBack", 0.0f, y));
  Picture(bundleBack, "Sprite", kLobby, "lobby_icon_gold", -120.0f, 0.0f, 50.0f, 50.0f, 3);
  Text(bundleBack, "Label", -40.0f, 0.0f, 3);
  GameObject& ok = ButtonAt(bundleBack, "OkBtn", kLobby, "lobby_btn_green", 120.0f, 0.0f, 180.0f, 80.0f, 3,
                            Call(panel, &Panel::BundleOkBtn));
  Text(ok, "Label", 0.0f, 0.0f, 4);
  GameObject& all = ButtonAt(bundleBack, "AllSelectBtn", kLobby, "lobby_btn_yellow", 330.0f, 0.0f, 180.0f, 80.0f, 3,
                             Call(panel, &Panel::AllSelectBtn));
  Text(all, "Label", 0.0f, 0.0f, 4, "ALL");
  ButtonAt(bundleBack, "CancelBtn", kLobby, "lobby_btn_close", -380.0f, 0.0f, 80.0f, 80.0f, 3,
           Call(panel, &Panel::BundleCancelBtn));
  panel.m_pBundleBack = &bundleBack;
}

}  // namespace panellayout
