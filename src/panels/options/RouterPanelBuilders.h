#pragma once
// The layouts of the three small panels the lobby's router fills and closes itself (the
// settings panel opens them): the ruby breakdown, the promotion code input and the credits.
// Each keeps the router's named empty panel component; its buttons call the router.

namespace engine {
class GameObject;
}

/// "Charged" and "Free" (labels the router fills with the paid and free rubies), each with
/// its ruby icon "ChargedIcon"/"FreeIcon", and "CloseBtn".
void BuildBuyInfoPanel(engine::GameObject& root);
/// "PromoCode" (a text field whose hint is the text of "INPUT_PROMO_CODE", drawn by its
/// "Label"), "OkBtn" (sends the code) and "CloseBtn".
void BuildPromoCodeInputPanel(engine::GameObject& root);
/// "Credits" (the credits picture) and "CloseBtn".
void BuildCreditsPanel(engine::GameObject& root);
