// The scene renderer over a recording target: order, alpha, clipping, labels, sprites,
// screen quads and the focused text field.

#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineCore.h"
#include "engine/render/Placeholder.h"
#include "engine/render/ScreenQuads.h"
#include "engine/render/SpriteLook.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/RecordingTarget.h"
#include "engine/ui/UiFixture.h"

namespace engine::render {
namespace {

using testing::RecordingTarget;
using Kind = RecordingTarget::Kind;
using ui::Color;

// Tests build a tree of objects, call Tick so the engine takes it in, and then render into a fresh
// recording. Widgets are told apart by their colour, since a recorded call carries no name.
class SceneRendererTest : public ui::testing::UiFixture {
 protected:
  RecordingTarget Render() {
    // A new target for each call keeps the calls of one rendering out of the next, so counts in a
    // test refer to a single picture.
    RecordingTarget target;
    m_kRenderer.Render(target);
    return target;
  }
  /// The fills drawn in exactly `color`'s red, green and blue, in order.
  static std::vector<RecordingTarget::Call> FillsOf(const RecordingTarget& target, Color color) {
    std::vector<RecordingTarget::Call> out;
    for (const auto& call : target.OfKind(Kind::Fill)) {
      // Alpha is left out of the match so that a faded fill is still found: the child in the alpha
      // test is looked up with kBlue, whose alpha is 1, though it is drawn at 0.25.
      if (call.color.r == color.r && call.color.g == color.g && call.color.b == color.b) out.push_back(call);
    }
    return out;
  }
  static ui::Widget& Colored(GameObject& object, Color color) {
    // The object must already have a widget, as the result is dereferenced unchecked. Returning
    // the widget lets a test go on to disable it or reach its object.
    ui::Widget& widget = *object.GetComponent<ui::Widget>();
    widget.SetColor(color);
    return widget;
  }

  // One renderer serves the whole test, so a switch such as the overlay stays on from one Render
  // to the next until it is turned off.
  SceneRenderer m_kRenderer;
};

// Channels of exactly 0 and 1 can be compared with ==, and the four differ in red, green and blue,
// so each marks one widget.
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};

// The numbers are set against each other: b has widget depth 10 and a has 0, yet a comes out on
// top because its panel has depth 5 against 1. The widgets c and d share depth 3, so the order in
// which they were created under the root decides.
TEST_F(SceneRendererTest, OrderIsPanelDepthThenWidgetDepthThenTreeOrderLikeTheHitTest) {
  GameObject& root = GameObject::Create("UI Root");
  GameObject& panelA = GameObject::Create("A", &root);
  panelA.AddComponent<ui::Panel>().SetDepth(5);
  GameObject& panelB = GameObject::Create("B", &root);
  panelB.AddComponent<ui::Panel>().SetDepth(1);
  Colored(MakeWidget("a", &panelA, 0, 0, 100, 100, 0, true), kRed);
  Colored(MakeWidget("b", &panelB, 0, 0, 100, 100, 10, true), kGreen);
  Colored(MakeWidget("c", &root, 0, 0, 100, 100, 3, true), kBlue);
  Colored(MakeWidget("d", &root, 0, 0, 100, 100, 3, true), kYellow);
  Tick();

  const RecordingTarget target = Render();
  std::vector<std::string> order;
  for (const auto& call : target.OfKind(Kind::Fill)) {
    if (call.color.r == 0.0f && call.color.g == 0.0f && call.color.b == 1.0f) order.push_back("c");
    if (call.color.r == 1.0f && call.color.g == 1.0f && call.color.b == 0.0f) order.push_back("d");
    if (call.color.r == 0.0f && call.color.g == 1.0f && call.color.b == 0.0f) order.push_back("b");
    if (call.color.r == 1.0f && call.color.g == 0.0f && call.color.b == 0.0f) order.push_back("a");
  }
  // c and d come first: they hang directly under the root, outside panels A and B.
  EXPECT_EQ(order, (std::vector<std::string>{"c", "d", "b", "a"}));
  // What is drawn last is what a tap reaches.
  ASSERT_NE(ui::UiSystem::Get().HitTest({0.0f, 0.0f}), nullptr);
  EXPECT_EQ(ui::UiSystem::Get().HitTest({0.0f, 0.0f})->GetGameObject().GetName(), "a");
  // Placed on the logical screen: centre (0, 0) is (540, 960), y down.
  const auto fills = FillsOf(target, kRed);
  ASSERT_EQ(fills.size(), 1u);
  // Half of the 100-unit widget is taken from the centre: 540 - 50 = 490 and 960 - 50 = 910.
  EXPECT_EQ(fills[0].rect.x, 490.0f);
  EXPECT_EQ(fills[0].rect.y, 910.0f);
  EXPECT_EQ(fills[0].rect.w, 100.0f);
}

TEST_F(SceneRendererTest, HiddenWidgetsDrawNothingAndAlphaMultipliesDownTheTree) {
  GameObject& root = GameObject::Create("UI Root");
  // Three separate ways to be invisible, each with its own colour so that a failure shows which
  // one broke: an inactive object, an alpha of zero and a disabled widget.
  Colored(MakeWidget("inactive", &root, 0, 0, 50, 50), kRed).GetGameObject().SetActive(false);
  Colored(MakeWidget("clear", &root, 0, 0, 50, 50), Color{0.0f, 1.0f, 0.0f, 0.0f});
  Colored(MakeWidget("disabled", &root, 0, 0, 50, 50), kYellow).SetEnabled(false);
  GameObject& parent = MakeWidget("parent", &root, 0, 0, 50, 50);
  // The parent's 0.5 times the child's own 0.5 gives 0.25. These values are exact in binary, so
  // the test can compare without a tolerance.
  parent.GetComponent<ui::Widget>()->SetAlpha(0.5f);
  Colored(MakeWidget("child", &parent, 0, 0, 50, 50), Color{0.0f, 0.0f, 1.0f, 0.5f});
  Tick();

  const RecordingTarget target = Render();
  EXPECT_TRUE(FillsOf(target, kRed).empty());
  EXPECT_TRUE(FillsOf(target, kGreen).empty());
  EXPECT_TRUE(FillsOf(target, kYellow).empty());
  const auto child = FillsOf(target, kBlue);
  ASSERT_EQ(child.size(), 1u);
  EXPECT_EQ(child[0].color.a, 0.25f);
}

TEST_F(SceneRendererTest, ClippingPanelsClipTheirWidgetsAndSkipWhatLiesOutside) {
  GameObject& root = GameObject::Create("UI Root");
  GameObject& view = GameObject::Create("View", &root);
  view.GetTransform().SetLocalPosition({100.0f, 0.0f, 0.0f});
  // The clip is centred on the view, which sits 100 to the right: its centre on screen is (640,
  // 960), and half of 200 to each side gives x 540 to 740 and y 860 to 1060.
  view.AddComponent<ui::Panel>().SetClipping({0.0f, 0.0f}, {200.0f, 200.0f});
  // Centred at UI x = 100 + 50, this covers screen x 590 to 790 and so crosses the clip's right
  // edge at 740. It must still be drawn, with the clip recorded beside it.
  Colored(MakeWidget("inside", &view, 50, 0, 200, 50), kRed);
  // Its lower edge is at UI y = 375, far above the clip's top at 100, so no call is expected at
  // all.
  Colored(MakeWidget("outside", &view, 0, 400, 50, 50), kGreen);
  Colored(MakeWidget("free", &root, 0, 0, 50, 50), kBlue);
  Tick();

  const RecordingTarget target = Render();
  const auto inside = FillsOf(target, kRed);
  ASSERT_EQ(inside.size(), 1u);
  ASSERT_TRUE(inside[0].clip.has_value());
  EXPECT_EQ(inside[0].clip->x, 540.0f);
  EXPECT_EQ(inside[0].clip->y, 860.0f);
  EXPECT_EQ(inside[0].clip->w, 200.0f);
  EXPECT_EQ(inside[0].clip->h, 200.0f);
  EXPECT_TRUE(FillsOf(target, kGreen).empty());
  const auto free = FillsOf(target, kBlue);
  ASSERT_EQ(free.size(), 1u);
  // A widget outside the view carries a clip as wide as the screen, which shows that the view's
  // narrower clip does not leak onto it.
  EXPECT_EQ(free[0].clip->w, kScreenWidth);
}

TEST_F(SceneRendererTest, LabelGlyphsSitInTheCellsTheTextMetricsGive) {
  GameObject& root = GameObject::Create("UI Root");
  struct Case {
    const char* name;
    ui::Pivot pivot;
    ui::Overflow overflow;
    float width;
    const char* text;
    // First glyph's cell, and the glyphs drawn.
    float x0, y0;
    const char* glyphs;
  };
  // Font 20: half-width cells 10 wide, full-width 20, lines 24 high. Each label sits at UI
  // (0, 0) = screen (540, 960).
  const Case cases[] = {
      {"left", ui::Pivot::Left, ui::Overflow::ResizeFreely, 0.0f, "Hi \xea\xb0\x80", 540.0f, 948.0f, "Hi\xea\xb0\x80"},
      {"centre", ui::Pivot::Center, ui::Overflow::ResizeFreely, 0.0f, "abcd", 520.0f, 948.0f, "abcd"},
      {"right clamp", ui::Pivot::TopRight, ui::Overflow::ClampContent, 200.0f, "ab", 520.0f, 960.0f, "ab"},
      {"wrap", ui::Pivot::TopLeft, ui::Overflow::ResizeHeight, 45.0f, "aaaa bb", 540.0f, 960.0f, "aaaabb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& object = GameObject::Create(c.name, &root);
    ui::Label& label = object.AddComponent<ui::Label>("", 20);
    label.SetPivot(c.pivot);
    label.SetOverflow(c.overflow);
    // A width of 0 marks the cases where the label takes its size from its text, so none is set.
    if (c.width > 0.0f) label.SetSize(c.width, 48.0f);
    label.SetText(c.text);
    label.SetColor(Color{0.5f, 0.25f, 1.0f, 1.0f});
    Tick();
    const RecordingTarget target = Render();
    EXPECT_EQ(target.GlyphText(), c.glyphs);
    const auto glyphs = target.OfKind(Kind::Glyph);
    // Stops here when nothing was drawn, as the checks below index the first glyph.
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs[0].rect.x, c.x0);
    EXPECT_EQ(glyphs[0].rect.y, c.y0);
    EXPECT_EQ(glyphs[0].rect.w, 10.0f);
    EXPECT_EQ(glyphs[0].rect.h, 24.0f);
    EXPECT_EQ(glyphs[0].fontSize, 20.0f);
    EXPECT_EQ(glyphs[0].color.b, 1.0f);
    // Every glyph inside the label's rectangle as the toolkit measured it.
    const ScreenRect rect = SceneRenderer::ScreenRectOf(label);
    for (const auto& g : glyphs) {
      EXPECT_GE(g.rect.x, rect.x);
      EXPECT_LE(g.rect.Right(), rect.Right());
      EXPECT_GE(g.rect.y, rect.y);
      EXPECT_LE(g.rect.Bottom(), rect.Bottom());
    }
    // The labels share one root and one position; switching this one off keeps its glyphs out of
    // the next case.
    object.SetActive(false);
  }
}

TEST_F(SceneRendererTest, FullWidthGlyphsAndWrappedLinesAdvanceByTheMetrics) {
  GameObject& root = GameObject::Create("UI Root");
  ui::Label& label = GameObject::Create("Text", &root).AddComponent<ui::Label>("", 20);
  label.SetPivot(ui::Pivot::TopLeft);
  label.SetOverflow(ui::Overflow::ResizeHeight);
  // A width of 45 holds four cells of 10, and a fifth would need 50, so the text breaks after
  // "aaaa". Seven characters give six glyphs because the space draws none.
  label.SetSize(45.0f, 0.0f);
  label.SetText("aaaa bb");
  Tick();
  const auto glyphs = Render().OfKind(Kind::Glyph);
  ASSERT_EQ(glyphs.size(), 6u);
  // The fourth glyph of the first line starts at 540 + 3 * 10.
  EXPECT_EQ(glyphs[3].rect.x, 570.0f);
  EXPECT_EQ(glyphs[4].rect.x, 540.0f);  // the second line starts again at the left
  // One line height further down: 960 + 24.
  EXPECT_EQ(glyphs[4].rect.y, 984.0f);

  // The top-left pivot stays, so the text still starts at 540. Two full-width cells of 20 put the
  // following glyphs at 560 and 580.
  label.SetOverflow(ui::Overflow::ResizeFreely);
  label.SetText("\xea\xb0\x80\xe3\x81\x82x");  // Hangul, hiragana, Latin
  Tick();
  const auto wide = Render().OfKind(Kind::Glyph);
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[0].rect.w, 20.0f);
  EXPECT_EQ(wide[1].rect.x, 560.0f);
  EXPECT_EQ(wide[2].rect.x, 580.0f);
  EXPECT_EQ(wide[2].rect.w, 10.0f);
}

TEST_F(SceneRendererTest, SpritesTakeTheirColourWordOrAStableHashAndBarsAreCutToTheirFill) {
  // The same pair must give the same colour, and both parts of the pair count: changing either the
  // first or the second argument changes the result.
  EXPECT_EQ(PlaceholderColor("common", "popup_back"), PlaceholderColor("common", "popup_back"));
  EXPECT_FALSE(PlaceholderColor("common", "popup_back") == PlaceholderColor("common", "btn_ok"));
  EXPECT_FALSE(PlaceholderColor("login", "btn_ok") == PlaceholderColor("common", "btn_ok"));
  // A colour word wins over the hash, wherever it stands in the name.
  const Color green = *ColorWordOf("green");
  const Color red = *ColorWordOf("red");
  EXPECT_GT(green.g, green.r);
  EXPECT_GT(red.r, red.g);
  EXPECT_EQ(SpriteColor("lobby", "lobby_btn_green"), green);
  EXPECT_EQ(SpriteColor("ingame", "ingame_btn_red"), red);
  // The word is found without an underscore before it and regardless of its capital letter.
  EXPECT_EQ(SpriteColor("lobby", "LobbyBtnRed_2"), red);
  // A colour word has to stand as a whole word: "greenish" merely begins with one, so the hash
  // colour is used.
  EXPECT_EQ(SpriteColor("lobby", "lobby_btn_greenish"), PlaceholderColor("lobby", "lobby_btn_greenish"));

  GameObject& root = GameObject::Create("UI Root");
  GameObject& bar = GameObject::Create("Bar", &root);
  ui::Sprite& sprite = bar.AddComponent<ui::Sprite>("hud", "hp_bar");
  sprite.SetSize(200.0f, 40.0f);
  // A quarter of 200 leaves a bar 50 wide. It is cut from the right, so the left edge stays at 540
  // - 100 = 440.
  sprite.SetFillAmount(0.25f);
  ui::Sprite& unnamed = GameObject::Create("Empty", &root).AddComponent<ui::Sprite>("hud", "");
  unnamed.SetColor(kRed);
  Tick();

  const RecordingTarget target = Render();
  const Color expected = PlaceholderColor("hud", "hp_bar");
  const auto fills = FillsOf(target, expected);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect.x, 440.0f);
  EXPECT_EQ(fills[0].rect.w, 50.0f);
  EXPECT_EQ(target.GlyphText(), "") << "a bar shows no name";
  EXPECT_TRUE(FillsOf(target, kRed).empty());

  // A tint multiplies the picture's colour.
  sprite.SetColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
  sprite.SetFillAmount(1.0f);
  // The expected colour goes through the same Tinted function, so the exact channel comparison in
  // FillsOf holds without rounding trouble.
  const auto tinted = FillsOf(Render(), Tinted(expected, Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(tinted.size(), 1u);
  // F3 shows the whole name.
  m_kRenderer.SetOverlay(true);
  EXPECT_EQ(Render().GlyphText(), "hp_bar");
  // Turned off again because the pointer check below uses the same renderer.
  m_kRenderer.SetOverlay(false);

  // A guide's pointer is a ring: it fills nothing over what it points at.
  GameObject& pointer = GameObject::Create("Pointer", &root);
  // The pointer is recognised from its sprite, as nothing else here sets it apart from an ordinary
  // picture.
  pointer.AddComponent<ui::Sprite>("lobby", "tutorial_cursor").SetSize(80.0f, 80.0f);
  Tick();
  const RecordingTarget withPointer = Render();
  const Color ring = SpriteColor("lobby", "tutorial_cursor");
  EXPECT_TRUE(FillsOf(withPointer, ring).empty());
  std::size_t rings = 0;
  for (const auto& call : withPointer.OfKind(Kind::Outline)) {
    // Alpha is ignored here too, as in FillsOf; the ring is made of two outlines in the picture's
    // colour.
    if (call.color.r == ring.r && call.color.g == ring.g && call.color.b == ring.b) ++rings;
  }
  EXPECT_EQ(rings, 2u);
}

// Each row builds one object, renders it alone and checks both the text written and whether
// anything was filled.
TEST_F(SceneRendererTest, ButtonsAndIconsShowTheirLabelOrAShortCaptionBareAreasNothing) {
  struct Case {
    const char* name;
    const char* object;
    const char* sprite;  // null: a widget without a picture
    bool isButton;
    const char* label;   // a child label's text; null: none
    const char* glyphs;  // what is written
    bool isDrawn;        // anything filled at all
  };
  // A caption drops leading words such as "lobby" and "btn" and keeps one word:
  // "lobby_btn_post_box" gives "post". When just a colour is left, as in "ingame_btn_red", the
  // object's name serves without its "Btn", so "CancelBtn" gives "Cancel". A child label with text
  // takes the place of the caption.
  const Case cases[] = {
      {"button caption", "SettingBtn", "lobby_btn_setting", true, nullptr, "setting", true},
      {"two words", "X", "lobby_btn_post_box", true, nullptr, "post", true},
      {"colour only: object name", "CancelBtn", "ingame_btn_red", true, nullptr, "Cancel", true},
      {"labelled button", "OkBtn", "lobby_btn_green", true, "OK", "OK", true},
      {"empty label: caption", "OkBtn", "lobby_btn_green", true, "", "Ok", true},
      {"icon caption", "Remain", "lobby_icon_remain", false, nullptr, "remain", true},
      {"plain picture", "Thumb", "thumbnail_overalls", false, nullptr, "", true},
      {"panel back", "Back", "lobby_popup_bg_room", false, nullptr, "", true},
      {"button without picture", "StartBtn", nullptr, true, nullptr, "Start", true},
      {"bare area", "JoyStickArea", nullptr, false, nullptr, "", false},
      {"area holding a label: a frame", "Panel", nullptr, false, "Hi", "Hi", true},
  };
  GameObject& root = GameObject::Create("UI Root");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& object = GameObject::Create(c.object, &root);
    if (c.sprite != nullptr) {
      object.AddComponent<ui::Sprite>("lobby", c.sprite).SetSize(300.0f, 100.0f);
    } else {
      // Without a sprite the object is a plain widget that takes taps. Whether it is drawn then
      // depends on the button or label added below.
      object.AddComponent<ui::Widget>(300.0f, 100.0f).SetHitArea(true);
    }
    if (c.isButton) object.AddComponent<ui::Button>();
    if (c.label != nullptr) GameObject::Create("Label", &object).AddComponent<ui::Label>(c.label, 24).SetDepth(1);
    Tick();
    const RecordingTarget target = Render();
    EXPECT_EQ(target.GlyphText(), c.glyphs);
    EXPECT_EQ(!target.OfKind(Kind::Fill).empty(), c.isDrawn);
    // The extra check is picked by the case's name, so renaming that row would silently skip it.
    // Converting to std::string compares the text and not the pointers.
    if (c.sprite != nullptr && std::string(c.name) == "panel back") {
      // A frame: dark inside, edged in the picture's colour.
      const auto fill = target.OfKind(Kind::Fill).front();
      // The three channels could add up to 3, so a sum below 0.6 means a dark interior.
      EXPECT_LT(fill.color.r + fill.color.g + fill.color.b, 0.6f);
      EXPECT_FALSE(FillsOf(target, SpriteColor("lobby", c.sprite)).size() > 0);
    }
    if (c.isButton) {
      // Raised: a light top edge and a dark bottom edge around the face.
      const auto edges = target.OfKind(Kind::Fill);
      // The face comes first and its four edges follow, the top at index 1 and the bottom at index
      // 3. The checks below rely on that drawing order.
      ASSERT_GE(edges.size(), 5u);
      const float top = edges[1].color.r + edges[1].color.g + edges[1].color.b;
      const float bottom = edges[3].color.r + edges[3].color.g + edges[3].color.b;
      EXPECT_GT(top, bottom);
      // The bottom edge lies inside the face and ends on the same line, so raising a button does
      // not make it larger.
      EXPECT_EQ(edges[3].rect.Bottom(), edges[0].rect.Bottom());
    }
    // Keeps this object out of the following cases; the overlay check after the loop has to switch
    // its area back on.
    object.SetActive(false);
  }
  // F3 outlines the bare area with its name.
  m_kRenderer.SetOverlay(true);
  // The loop left the area inactive, so the lookup has to include inactive objects.
  GameObject::FindIncludingInactive("UI Root/JoyStickArea")->SetActive(true);
  Tick();
  // A search rather than an equality test, so other names written by the overlay do not matter.
  EXPECT_NE(Render().GlyphText().find("JoyStickArea"), std::string::npos);
}

TEST_F(SceneRendererTest, ScreenQuadsCoverEverythingOnlyInTheFrameTheyWereDrawn) {
  GameObject& root = GameObject::Create("UI Root");
  Colored(MakeWidget("w", &root, 0, 0, 50, 50), kRed);
  Tick();
  // The quad has to be drawn after Tick and before Render, since it belongs to the current frame
  // and the next Tick drops it.
  ScreenQuads::Draw(Color{0.0f, 0.0f, 0.0f, 0.75f});
  RecordingTarget target = Render();
  ASSERT_FALSE(target.Calls().empty());
  // This refers into the target's own list, so it must not be read once the target is assigned
  // again below.
  const auto& last = target.Calls().back();
  EXPECT_EQ(last.kind, Kind::Fill);
  EXPECT_EQ(last.color.a, 0.75f);
  EXPECT_EQ(last.rect.w, kScreenWidth);
  EXPECT_EQ(last.rect.h, kScreenHeight);
  Tick();
  target = Render();
  // With the quad gone, the last call is the red widget again: its red is 1, where the quad's was
  // 0.
  EXPECT_EQ(target.Calls().back().color.r, 1.0f);
}

// Text being composed is shown but not yet part of the value, so the field's value and the glyphs
// on screen differ on purpose.
TEST_F(SceneRendererTest, TheFocusedFieldShowsTheCompositionAfterItsText) {
  GameObject& root = GameObject::Create("UI Root");
  GameObject& field = MakeWidget("Field", &root, 0, 0, 300, 60);
  // The label's first text is not part of the field's value: after typing, the value is "Ri" and
  // not "nameRi".
  ui::Label& label = GameObject::Create("Label", &field).AddComponent<ui::Label>("name", 20);
  ui::TextInput& input = field.AddComponent<ui::TextInput>();
  input.SetLabel(&label);
  // The field is centred on (0, 0), so this tap focuses it. It must come before the text is
  // queued, as typing goes to the focused field.
  TapAt({0.0f, 0.0f});
  ASSERT_TRUE(input.IsFocused());
  Input::QueueText("Ri");
  Input::QueueComposition("\xe3\x81\x8b");
  // Queued text and composition reach the field during this Tick, so the checks have to follow it.
  Tick();
  EXPECT_EQ(input.GetValue(), "Ri");
  EXPECT_EQ(ui::UiSystem::Get().GetComposition(), "\xe3\x81\x8b");
  EXPECT_EQ(Render().GlyphText(), "Ri\xe3\x81\x8b");
}

}  // namespace
}  // namespace engine::render
