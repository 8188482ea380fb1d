#pragma once
// One row of the HUD's buff list: a running buff of the citizen with its icon and a bar of
// how much of it is used up. Made by the citizen's buff code, removed with the buff.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "explore/Buff.h"

namespace engine::ui {
class ProgressBar;
}

class PlayScene_BuffListContent : public engine::Component {
 public:
  /// Stores the buff; the row's own sprite is the debuff or the buff background; then the
  /// bar and the icon.
  void Init(BuffPtr buff);
  /// Bar = the used-up fraction (count / limit); a buff without a limit shows an empty bar.
  void ValueUpdate();
  /// The child "Sprite" shows "ingame_buff_item_" + the row's resource name.
  void SliderUpdate();
  void Update() override { ValueUpdate(); }

  BuffPtr m_pBuff;
  engine::Ref<engine::ui::ProgressBar> m_pSlider;
};

/// The template of a buff row: the background sprite, the icon "Sprite" and the bar "Slider".
std::shared_ptr<const engine::Prefab> BuffListContentTemplate();
