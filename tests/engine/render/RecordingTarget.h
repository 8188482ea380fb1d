/*
 * Keeps a list of the draw calls it receives, in order, so a test can check what a renderer asked
 * for instead of comparing pixels. The drawing overrides go through one private helper, which
 * stamps each record with the clip in force at that moment. Clearing empties the list, so what is
 * read afterwards dates from the last clear.
 */
#pragma once
// A render target that records what is drawn, for tests of the scene renderer.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderTarget.h"
#include "engine/ui/TextMetrics.h"

namespace engine::render::testing {

class RecordingTarget final : public RenderTarget {
 public:
  enum class Kind { Fill, Outline, Line, Triangles, Glyph };
  struct Call {
    Kind kind = Kind::Fill;
    ScreenRect rect;           ///< fills, outlines, glyph cells
    Color color;
    std::optional<ScreenRect> clip;
    char32_t codePoint = 0;    ///< glyphs
    float fontSize = 0.0f;     ///< glyphs
    std::size_t points = 0;    ///< triangles
  };

  void Clear(Color color) override {
    // The clip is left as it was: one set before the clear still marks the calls that follow.
    m_lCalls.clear();
    m_cCleared = color;
  }
  void SetClip(const ScreenRect* rect) override {
    // The rectangle is copied, so the caller's need not outlive the call; null means no clip.
    if (rect != nullptr) {
      m_oClip = *rect;
    } else {
      m_oClip.reset();
    }
  }
  void FillRect(const ScreenRect& rect, Color color) override { Add(Kind::Fill, rect, color); }
  void OutlineRect(const ScreenRect& rect, Color color) override { Add(Kind::Outline, rect, color); }
  // Width and height are signed offsets from a to b: a line from x = 10 to x = 4 records a width
  // of -6.
  void Line(Point a, Point b, Color color) override { Add(Kind::Line, ScreenRect{a.x, a.y, b.x - a.x, b.y - a.y}, color); }
  void FillTriangles(const Point* /*points*/, std::size_t count, Color color) override {
    // The points themselves are not kept, so a test can check how many there were but not where.
    Add(Kind::Triangles, ScreenRect{}, color).points = count;
  }
  void Glyph(char32_t codePoint, const ScreenRect& cell, float fontSize, Color color) override {
    // The reference points into the vector and is good only until the next record is added, so the
    // glyph fields are filled in at once.
    Call& call = Add(Kind::Glyph, cell, color);
    call.codePoint = codePoint;
    call.fontSize = fontSize;
  }

  const std::vector<Call>& Calls() const { return m_lCalls; }
  /// The glyphs drawn, as UTF-8, in order.
  std::string GlyphText() const {
    std::string out;
    for (const Call& c : m_lCalls) {
      if (c.kind == Kind::Glyph) ui::AppendUtf8(c.codePoint, out);
    }
    return out;
  }
  std::vector<Call> OfKind(Kind kind) const {
    std::vector<Call> out;
    for (const Call& c : m_lCalls) {
      if (c.kind == kind) out.push_back(c);
    }
    return out;
  }
  Color Cleared() const { return m_cCleared; }

 private:
  Call& Add(Kind kind, const ScreenRect& rect, Color color) {
    m_lCalls.push_back(Call{kind, rect, color, m_oClip, 0, 0.0f, 0});
    return m_lCalls.back();
  }
  std::vector<Call> m_lCalls;
  std::optional<ScreenRect> m_oClip;
  Color m_cCleared{};
};

}  // namespace engine::render::testing
