/*
 * Keeps one shared list of colours stamped with the frame that filled it. Draw appends under the
 * current stamp, and readers get the list only while that stamp equals the frame count.
 */
#include "engine/render/ScreenQuads.h"

#include "engine/core/Engine.h"

namespace engine::render {

namespace {

struct QuadList {
  std::uint64_t frame = 0;
  std::vector<ui::Color> quads;
  HookHandle resetListener;

  QuadList() {
    resetListener = Engine::AddResetListener([this] {
      frame = 0;
      quads.clear();
    });
  }
};

QuadList& List() {
  static QuadList list;
  return list;
}

const std::vector<ui::Color>& Empty() {
  static const std::vector<ui::Color> empty;
  return empty;
}

}  // namespace

void ScreenQuads::Draw(ui::Color color) {
  QuadList& list = List();
  const std::uint64_t now = Time::FrameCount();
  // The first Draw of another frame drops the old quads, so no end-of-frame step is needed.
  if (list.frame != now) {
    list.quads.clear();
    list.frame = now;
  }
  list.quads.push_back(color);
}

const std::vector<ui::Color>& ScreenQuads::OfCurrentFrame() {
  const QuadList& list = List();
  return list.frame == Time::FrameCount() ? list.quads : Empty();
}

void ScreenQuads::Reset() {
  QuadList& list = List();
  list.frame = 0;
  list.quads.clear();
}

}  // namespace engine::render
