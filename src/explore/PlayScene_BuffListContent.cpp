/*
 * Fills one row of the buff list from the buff it shows. Init stores the shared buff and sets the
 * background, the bar and the icon; afterwards the per-frame update refreshes the bar alone.
 * BuffListContentTemplate builds the row, and the other methods rely on its child name "Sprite"
 * and on the slider link it sets.
 */
#include "explore/PlayScene_BuffListContent.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"

void PlayScene_BuffListContent::Init(BuffPtr buff) {
  m_pBuff = std::move(buff);
  // Without a buff the row keeps its template look, and the later updates return early as well.
  if (!m_pBuff) return;
  if (auto* sprite = GetComponent<engine::ui::Sprite>()) {
    sprite->SetSpriteName(m_pBuff->m_pBuffData->m_isDebuff ? "ingame_item_bg_d" : "ingame_item_bg");
  }
  ValueUpdate();
  SliderUpdate();
}

void PlayScene_BuffListContent::ValueUpdate() {
  engine::ui::ProgressBar* slider = m_pSlider.Get();
  if (slider == nullptr || !m_pBuff) return;
  const int limit = m_pBuff->m_iConsumeValue;
  // With a limit of 20 and 5 used up the bar stands at 0.25. A limit of 0 is caught before the
  // division.
  slider->SetValue(limit == 0 ? 0.0f : m_pBuff->m_fNowConsumeValue / static_cast<float>(limit));
}

void PlayScene_BuffListContent::SliderUpdate() {
  if (!m_pBuff) return;
  if (engine::GameObject* icon = GetGameObject().FindChild("Sprite")) {
    if (auto* sprite = icon->GetComponent<engine::ui::Sprite>()) {
      WithBuffItemSprite(m_pBuff->m_pBuffData->m_strResName, [sprite](std::string_view name) { sprite->SetSpriteName(name); });
    }
  }
}

std::shared_ptr<const engine::Prefab> BuffListContentTemplate() {
  static const auto row = std::make_shared<const engine::Prefab>("BuffListContent", [](engine::GameObject& root) {
    root.AddComponent<engine::ui::Sprite>("ingame", "ingame_item_bg").SetSize(90.0f, 90.0f);
    engine::GameObject::Create("Sprite", &root).AddComponent<engine::ui::Sprite>("ingame", "ingame_buff_item_").SetSize(70.0f, 70.0f);
    engine::GameObject& bar = engine::GameObject::Create("Slider", &root);
    bar.GetTransform().SetLocalPosition({0.0f, -50.0f, 0.0f});
    auto& fill = bar.AddComponent<engine::ui::Sprite>("ingame", "ingame_buff_gauge");
    fill.SetSize(90.0f, 10.0f);
    auto& progress = bar.AddComponent<engine::ui::ProgressBar>();
    progress.SetForeground(&fill);
    root.AddComponent<PlayScene_BuffListContent>().m_pSlider = progress;
  });
  return row;
}
