#pragma once

// Text widgets measured with the deterministic metrics of TextMetrics.h.

#include <string>
#include <string_view>

#include "engine/ui/TextMetrics.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// How a label's size follows its text.
enum class Overflow {
  ResizeFreely,  // no wrapping; the size is the printed size
  ResizeHeight,  // wraps at the widget width; the height follows the text
  ClampContent,  // wraps at the widget width; lines below the height are cut
};

/// A text widget. Its printed size (and, by overflow mode, its widget size)
/// is recomputed whenever the text, font size, overflow or width changes.
class Label : public Widget {
 public:
  Label() = default;
  explicit Label(std::string_view text, int fontSize = 20);

  const std::string& GetText() const { return m_strText; }
  void SetText(std::string_view text);
  int GetFontSize() const { return m_iFontSize; }
  void SetFontSize(int fontSize);
  Overflow GetOverflow() const { return m_eOverflow; }
  void SetOverflow(Overflow overflow);
  /// Cuts after this many lines (0: no cut).
  int GetMaxLines() const { return m_iMaxLines; }
  void SetMaxLines(int maxLines);
  /// Name of the font asset (kept for the scene; metrics do not depend on it).
  const std::string& GetFont() const { return m_strFont; }
  void SetFont(std::string_view font) { m_strFont.assign(font.data(), font.size()); }

  /// Size of the text as laid out: the widest line and lines x line height.
  float GetPrintedWidth() const { return m_layout.width; }
  float GetPrintedHeight() const { return m_layout.height; }
  const TextLayout& GetLayout() const { return m_layout; }
  /// The text of each printed line.
  std::string GetPrintedText() const;

  void SetSize(float width, float height) override;

 private:
  void Relayout();

  std::string m_strText;
  std::string m_strFont;
  int m_iFontSize = 20;
  Overflow m_eOverflow = Overflow::ResizeFreely;
  int m_iMaxLines = 0;
  TextLayout m_layout;
};

}  // namespace engine::ui
