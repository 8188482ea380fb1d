// The layouts of the router's own small panels: ruby breakdown, promotion code, credits.

#include "panels/options/RouterPanelBuilders.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbyScene_Controller.h"
#include "panels/PanelLayouts.h"

using namespace panellayout;

namespace {

/// A router operation of the lobby controller, run on a tap while the lobby is there.
std::function<void()> Router(void (LobbyScene_Controller::*operation)()) {
  // The lambda holds just the pointer to the operation and looks the lobby up at the moment of the
  // tap. A panel can thus be built before the lobby controller exists, and a tap with no lobby
  // present does nothing.
  return [operation] {
    if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) (lobby->*operation)();
  };
}

/// The panel's named component and draw order, its background and its close button.
void Frame(GameObject& root, const char* background, float height, void (LobbyScene_Controller::*close)()) {
  // The object's own name becomes the panel name, so the root has to carry its final name before a
  // builder calls this.
  root.AddComponent<LobbyNamedPanel>(root.GetName());
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  Picture(root, "BackGround", kLobby, background, 0.0f, 0.0f, 900.0f, height, 0);
  // The button sits 70 units below the top edge of the centred background, so it follows the
  // height: 600 gives y 230, and 1500 gives y 680.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 380.0f, height * 0.5f - 70.0f, 100.0f, 100.0f, 5,
           Router(close));
}

}  // namespace

void BuildBuyInfoPanel(GameObject& root) {
  Frame(root, "lobby_popup_bg_buyinfo", 600.0f, &LobbyScene_Controller::CloseBuyInfoPanel);
  Picture(root, "ChargedIcon", kLobby, "lobby_icon_ruby_pay", -200.0f, 60.0f, 80.0f, 80.0f, 2);
  Text(root, "Charged", 100.0f, 60.0f, 2, "0");
  Picture(root, "FreeIcon", kLobby, "lobby_icon_ruby", -200.0f, -80.0f, 80.0f, 80.0f, 2);
  Text(root, "Free", 100.0f, -80.0f, 2, "0");
}

void BuildPromoCodeInputPanel(GameObject& root) {
  Frame(root, "lobby_popup_bg_promo", 700.0f, &LobbyScene_Controller::ClosePromoCodeInputPanel);
  GameObject& field = Picture(root, "PromoCode", kLobby, "lobby_input_box", 0.0f, 60.0f, 700.0f, 100.0f, 2).GetGameObject();
  engine::ui::Label& label = Text(field, "Label", 0.0f, 0.0f, 3);
  engine::ui::TextInput& input = field.AddComponent<engine::ui::TextInput>();
  // The label is made first because the input needs it here; it is a child of the box picture,
  // which itself carries the input component.
  input.SetLabel(&label);
  input.SetDefaultText(LanguageManager::GetInst().GetText("INPUT_PROMO_CODE"));
  ButtonAt(root, "OkBtn", kLobby, "lobby_btn_ok", 0.0f, -180.0f, 300.0f, 110.0f, 2,
           Router(&LobbyScene_Controller::PromoCodeOk));
}

void BuildCreditsPanel(GameObject& root) {
  Frame(root, "lobby_popup_bg_credits", 1500.0f, &LobbyScene_Controller::CloseCreditsPanel);
  // At y -40 with height 1300 the picture's top edge is at 610, just under the close button, whose
  // lower edge is at 630.
  Picture(root, "Credits", kLobby, "lobby_credits", 0.0f, -40.0f, 800.0f, 1300.0f, 1);
}
