#pragma once
// TextMeshOutLine: a world-space text drawn with an outline made of copies of it in the
// object's children (the citizens' names, floating numbers, buff texts). The object's own
// label is the text; every direct child carries a label that is one outline copy.
//
// MinMaxRangeAttribute sits here too: the range annotation of two-value sliders, which only
// the scene editor reads.

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

/// The outlined text on its object. A child without a label is a fault of the scene
/// content (engine::NullRefError at the engine's boundary).
class TextMeshOutLine : public engine::Component {
 public:
  /// Colour of the object's own text; (0, 0, 0, 0) until set.
  engine::ui::Color m_pTextColor{0.0f, 0.0f, 0.0f, 0.0f};
  /// Colour of every outline copy; (0, 0, 0, 0) until set.
  engine::ui::Color m_pOutTextColor{0.0f, 0.0f, 0.0f, 0.0f};

  /// Copies the object's text into every child's text, so the outline shows the same text.
  void Init();
  /// Stores the colour and gives it to the object's own text.
  void SetTextColor(engine::ui::Color color);
  /// Stores the colour and gives it to the text of every child.
  void SetOutLineColor(engine::ui::Color color);
  /// The stored colours (callers fade a text by reading, scaling alpha and setting again).
  engine::ui::Color GetTextColor() const { return m_pTextColor; }
  engine::ui::Color GetOutTextColor() const { return m_pOutTextColor; }
};

/// The range of a two-value slider in the scene editor; nothing reads it at run time.
struct MinMaxRangeAttribute {
  constexpr MinMaxRangeAttribute(float min, float max) : minLimit(min), maxLimit(max) {}
  float minLimit;
  float maxLimit;
};
