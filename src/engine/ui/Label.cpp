/*
 * Keeps a text layout in step with the text, font size, line cap and overflow mode. A changed
 * setting is stored first, then Relayout refills m_layout and, in the two resizing modes, writes
 * the result back as the widget size. That write names Widget::SetSize explicitly, since the
 * override here would call Relayout again.
 */
#include "engine/ui/Label.h"

#include <cmath>

namespace engine::ui {

Label::Label(std::string_view text, int fontSize) : m_strText(text), m_iFontSize(fontSize < 1 ? 1 : fontSize) {
  Relayout();
}

void Label::SetText(std::string_view text) {
  if (text == m_strText) {
    return;
  }
  m_strText.assign(text.data(), text.size());
  Relayout();
}

void Label::SetFontSize(int fontSize) {
  m_iFontSize = fontSize < 1 ? 1 : fontSize;
  Relayout();
}

void Label::SetOverflow(Overflow overflow) {
  m_eOverflow = overflow;
  Relayout();
}

void Label::SetMaxLines(int maxLines) {
  m_iMaxLines = maxLines < 0 ? 0 : maxLines;
  Relayout();
}

void Label::SetSize(float width, float height) {
  // The base size goes first because Relayout reads GetWidth() and GetHeight().
  Widget::SetSize(width, height);
  if (m_eOverflow != Overflow::ResizeFreely) {
    Relayout();
  } else {
    // A freely sized label keeps the size of its text.
    Widget::SetSize(m_layout.width, m_layout.height);
  }
}

void Label::Relayout() {
  switch (m_eOverflow) {
    case Overflow::ResizeFreely:
      LayoutText(m_layout, m_strText, m_iFontSize, 0.0f, m_iMaxLines);
      Widget::SetSize(m_layout.width, m_layout.height);
      break;
    case Overflow::ResizeHeight:
      LayoutText(m_layout, m_strText, m_iFontSize, GetWidth(), m_iMaxLines);
      Widget::SetSize(GetWidth(), m_layout.height);
      break;
    case Overflow::ClampContent: {
      // Counts whole lines only: height 50 at line height 24 gives 2. The result is raised to at
      // least 1, since 0 means no cut.
      const int fit = static_cast<int>(std::floor(GetHeight() / LineHeight(m_iFontSize)));
      int maxLines = fit < 1 ? 1 : fit;
      if (m_iMaxLines > 0 && m_iMaxLines < maxLines) maxLines = m_iMaxLines;
      LayoutText(m_layout, m_strText, m_iFontSize, GetWidth(), maxLines);
      break;
    }
  }
}

std::string Label::GetPrintedText() const {
  std::string out;
  for (std::size_t i = 0; i < m_layout.lines.size(); ++i) {
    if (i > 0) out.push_back('\n');
    const TextLine& line = m_layout.lines[i];
    // begin and end are offsets into m_strText, so the layout must belong to the current text.
    out.append(m_strText, line.begin, line.end - line.begin);
  }
  return out;
}

}  // namespace engine::ui
