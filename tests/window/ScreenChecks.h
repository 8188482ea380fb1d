#pragma once
// What a player must be able to read on a screen, checked on the scene as it stands (the
// object tree and a recording of what the scene renderer draws of it):
//   - every shown button and switch carries text (a glyph is drawn inside it);
//   - no two shown labels of one panel print over each other, and each label's printed text
//     fits its rectangle, by the UI toolkit's own text metrics;
//   - no picture of a panel is drawn over a label's printed text (CheckLabelsUncovered).
// Problems come back as lines "<where>: <path> ...", so a test can list them all.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RecordingTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/Widget.h"

namespace screenchecks {

using engine::GameObject;
using engine::render::ScreenRect;

inline std::string PathOf(const GameObject& object) {
  std::string path = object.GetName();
  for (const GameObject* o = object.GetParent(); o != nullptr; o = o->GetParent()) path = o->GetName() + "/" + path;
  return path;
}

/// A widget a player sees: active, enabled, not faded out, on the screen and not clipped away.
inline bool IsSeen(const engine::ui::Widget& widget, ScreenRect& rect) {
  if (!widget.IsActiveAndEnabled() || !(widget.GetEffectiveAlpha() > 0.01f)) return false;
  ScreenRect clip;
  if (!engine::render::SceneRenderer::ClipOf(widget.GetGameObject(), clip)) return false;
  rect = engine::render::SceneRenderer::ScreenRectOf(widget).Intersect(clip);
  return rect.w >= 8.0f && rect.h >= 8.0f;
}

template <class Visit>
void ForEachActive(GameObject& object, Visit& visit) {
  if (!object.IsActiveInHierarchy()) return;
  visit(object);
  for (GameObject* child : object.GetChildren()) ForEachActive(*child, visit);
}

/// Buttons and switches with no glyph drawn inside them.
inline void CheckButtonsHaveText(const std::string& where, std::vector<std::string>& problems) {
  engine::render::SceneRenderer renderer;
  engine::render::testing::RecordingTarget target;
  renderer.Render(target);
  const auto glyphs = target.OfKind(engine::render::testing::RecordingTarget::Kind::Glyph);
  auto visit = [&](GameObject& object) {
    if (object.GetComponent<engine::ui::Button>() == nullptr && object.GetComponent<engine::ui::Toggle>() == nullptr) {
      return;
    }
    const auto* widget = object.GetComponent<engine::ui::Widget>();
    ScreenRect rect;
    if (widget == nullptr || !IsSeen(*widget, rect)) return;
    // A tap-anywhere area (the whole screen) is no button to read.
    if (rect.w >= 0.9f * engine::render::kScreenWidth && rect.h >= 0.5f * engine::render::kScreenHeight) return;
    // Its text may stand in the part that is off the screen; one still growing or shrinking
    // (smaller than a finger) is no button to read yet.
    const ScreenRect whole = engine::render::SceneRenderer::ScreenRectOf(*widget);
    if (whole.w < 24.0f || whole.h < 24.0f) return;
    const bool hasText = std::any_of(glyphs.begin(), glyphs.end(), [&whole](const auto& g) {
      return whole.Contains({g.rect.x + g.rect.w / 2.0f, g.rect.y + g.rect.h / 2.0f});
    });
    if (!hasText) {
      problems.push_back(where + ": the button " + PathOf(object) + " shows no text (at " + std::to_string(whole.x) +
                         ", " + std::to_string(whole.y) + ", " + std::to_string(whole.w) + " x " +
                         std::to_string(whole.h) + ")");
    }
  };
  for (GameObject* root : GameObject::GetRootObjects()) ForEachActive(*root, visit);
}

/// Where a label's printed text stands on the screen, by the toolkit's metrics.
inline ScreenRect TextRect(const engine::ui::Label& label) {
  const ScreenRect rect = engine::render::SceneRenderer::ScreenRectOf(label);
  const engine::ui::TextLayout& layout = label.GetLayout();
  const engine::ui::Vec2 pivot = engine::ui::PivotFraction(label.GetPivot());
  return ScreenRect{rect.x + (rect.w - layout.width) * pivot.x, rect.y + (rect.h - layout.height) * (1.0f - pivot.y),
                    layout.width, layout.height};
}

inline const engine::ui::Panel* PanelOf(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
    if (const auto* panel = o->GetComponent<engine::ui::Panel>()) return panel;
  }
  return nullptr;
}

/// Labels of one panel printed over each other, and texts wider or taller than their label.
inline void CheckLabelsApart(const std::string& where, std::vector<std::string>& problems) {
  struct Shown {
    const engine::ui::Label* label;
    ScreenRect text;
  };
  std::vector<Shown> shown;
  auto visit = [&](GameObject& object) {
    const auto* label = object.GetComponent<engine::ui::Label>();
    ScreenRect seen;
    if (label == nullptr || label->GetText().empty() || !IsSeen(*label, seen)) return;
    const ScreenRect text = TextRect(*label);
    if (text.w > label->GetWidth() + 1.0f || text.h > label->GetHeight() + 1.0f) {
      problems.push_back(where + ": the text of " + PathOf(object) + " does not fit its label");
    }
    shown.push_back(Shown{label, text});
  };
  for (GameObject* root : GameObject::GetRootObjects()) ForEachActive(*root, visit);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      if (PanelOf(shown[i].label->GetGameObject()) != PanelOf(shown[j].label->GetGameObject())) continue;
      const ScreenRect overlap = shown[i].text.Intersect(shown[j].text);
      // Touching edges and a pixel of shared line gap are not overprinting.
      if (overlap.w > 2.0f && overlap.h > 2.0f) {
        problems.push_back(where + ": " + PathOf(shown[i].label->GetGameObject()) + " prints over " +
                           PathOf(shown[j].label->GetGameObject()));
      }
    }
  }
}

/// Labels of a panel whose printed text a picture of the same panel, drawn after it (the
/// scene renderer's order: panel depth, depth, tree order), covers for a good part. A
/// label's own picture (an ancestor) and the guide pointers, which point at things, do not
/// count.
inline void CheckLabelsUncovered(const std::string& where, std::vector<std::string>& problems) {
  struct Drawn {
    const engine::ui::Widget* widget;
    ScreenRect rect;
    int panelDepth;
    std::size_t order;
  };
  std::vector<Drawn> labels;
  std::vector<Drawn> pictures;
  std::size_t order = 0;
  auto visit = [&](GameObject& object) {
    for (const auto& component : object.GetAllComponents()) {
      const auto* widget = dynamic_cast<const engine::ui::Widget*>(component.get());
      ScreenRect seen;
      if (widget == nullptr || !IsSeen(*widget, seen)) continue;
      const engine::ui::Panel* panel = widget->GetPanel();
      const int panelDepth = panel != nullptr ? panel->GetDepth() : 0;
      if (const auto* label = dynamic_cast<const engine::ui::Label*>(widget)) {
        if (!label->GetText().empty()) labels.push_back(Drawn{widget, TextRect(*label).Intersect(seen), panelDepth, order});
      } else if (const auto* sprite = dynamic_cast<const engine::ui::Sprite*>(widget)) {
        if (!sprite->GetSpriteName().empty() && object.GetName().find("TutorialCursor") == std::string::npos) {
          pictures.push_back(Drawn{widget, seen, panelDepth, order});
        }
      }
      ++order;
    }
  };
  for (GameObject* root : GameObject::GetRootObjects()) ForEachActive(*root, visit);
  const auto drawnAfter = [](const Drawn& a, const Drawn& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth > b.panelDepth;
    if (a.widget->GetDepth() != b.widget->GetDepth()) return a.widget->GetDepth() > b.widget->GetDepth();
    return a.order > b.order;
  };
  for (const Drawn& label : labels) {
    const GameObject& labelObject = label.widget->GetGameObject();
    for (const Drawn& picture : pictures) {
      const GameObject& pictureObject = picture.widget->GetGameObject();
      if (label.widget->GetPanel() != picture.widget->GetPanel() || !drawnAfter(picture, label)) continue;
      bool isOwn = false;
      for (const GameObject* o = labelObject.GetParent(); o != nullptr && !isOwn; o = o->GetParent()) isOwn = o == &pictureObject;
      if (isOwn) continue;
      const ScreenRect overlap = label.rect.Intersect(picture.rect);
      if (overlap.w > 4.0f && overlap.h > 4.0f && overlap.w * overlap.h > 0.2f * label.rect.w * label.rect.h) {
        problems.push_back(where + ": the picture " + PathOf(pictureObject) + " covers the text of " + PathOf(labelObject));
      }
    }
  }
}

/// Whether the scene renderer draws `a` before (under) `b`: panel depth, then depth, then
/// tree order, as it sorts the widgets it draws.
inline bool DrawnBefore(const engine::ui::Widget& a, const engine::ui::Widget& b) {
  const auto panelDepth = [](const engine::ui::Widget& w) {
    const engine::ui::Panel* panel = w.GetPanel();
    return panel != nullptr ? panel->GetDepth() : 0;
  };
  if (panelDepth(a) != panelDepth(b)) return panelDepth(a) < panelDepth(b);
  if (a.GetDepth() != b.GetDepth()) return a.GetDepth() < b.GetDepth();
  std::size_t order = 0, orderA = 0, orderB = 0;
  auto visit = [&](GameObject& object) {
    for (const auto& component : object.GetAllComponents()) {
      if (component.get() == &a) orderA = order;
      if (component.get() == &b) orderB = order;
      ++order;
    }
  };
  for (GameObject* root : GameObject::GetRootObjects()) ForEachActive(*root, visit);
  return orderA < orderB;
}

/// Shown widgets under `lower` drawn after (over) a shown widget under `upper`: what should
/// lie under a layer and does not.
inline void CheckLayeredUnder(const std::string& where, const char* lower, const char* upper,
                              std::vector<std::string>& problems) {
  std::vector<const engine::ui::Widget*> below, above;
  for (auto [path, into] : {std::pair{lower, &below}, std::pair{upper, &above}}) {
    GameObject* root = GameObject::Find(path);
    if (root == nullptr) {
      problems.push_back(where + ": nothing at " + path);
      continue;
    }
    auto visit = [into = into](GameObject& object) {
      for (const auto& component : object.GetAllComponents()) {
        const auto* widget = dynamic_cast<const engine::ui::Widget*>(component.get());
        ScreenRect seen;
        if (widget != nullptr && IsSeen(*widget, seen)) into->push_back(widget);
      }
    };
    ForEachActive(*root, visit);
  }
  if (below.empty() || above.empty()) {
    problems.push_back(where + std::string(": nothing shown under ") + (below.empty() ? lower : upper));
    return;
  }
  for (const engine::ui::Widget* low : below) {
    for (const engine::ui::Widget* high : above) {
      if (!DrawnBefore(*low, *high)) {
        problems.push_back(where + ": " + PathOf(low->GetGameObject()) + " is drawn over " + PathOf(high->GetGameObject()));
        return;
      }
    }
  }
}

}  // namespace screenchecks

