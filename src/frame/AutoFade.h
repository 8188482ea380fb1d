#pragma once
// AutoFade: the fader every change of scene goes through. The screen fades to black in
// 0.5 s, the scene loads, and the screen fades back in over 0.5 s; a request to change
// scene while a fade runs is ignored (the first request wins, with no queue).
//
// Sections:
//   statics       - shared with the loading scene: next scene, fade times, quad colour
//   instance      - the one fader on the surviving object "AutoFade"
//   fades         - LoadLevel, the fade-out route to the loading scene, the fade-in
//   quad          - the full-screen quad drawn over everything during a fade
//
// Every fade step runs at the end of a frame (after it was drawn) and advances by the
// frame's scaled time. The LoadLevel fade asks for the load in the end-of-frame pass of
// the frame in which the quad reaches full black, so the new scene is in place when the
// next frame begins and fades in from there. A 0.5 s fade at 1/64 s frames takes 32 frames.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

class AutoFade : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AutoFade";

  /// The material of the quad: plain vertex colours, no lighting.
  struct QuadMaterial {
    bool m_isVertexColor = true;
    bool m_isLit = false;
  };

  /// One drawn quad: its colour (alpha included) and the frame it was drawn in. The quad
  /// covers the 0..1 orthographic screen, corners (0,0), (0,1), (1,1), (1,0) at depth -1.
  struct Quad {
    engine::ui::Color m_cColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t m_iFrame = 0;
  };

  // --- statics -----------------------------------------------------------------------
  /// The scene that the loading scene is to load and that the fade-in waits for.
  static std::optional<std::string> m_strNextScene;
  /// Seconds of the fade to black.
  static float m_fFadeOutTime;
  /// Seconds of the fade back in.
  static float m_fFadeInTime;
  /// Colour of the quad.
  static engine::ui::Color m_cColor;

  // --- per instance --------------------------------------------------------------------
  /// The scene the running LoadLevel fade loads.
  std::string m_LevelName;
  /// True while a LoadLevel (or fade-out) fade runs.
  bool m_Fading = false;

  /// The fader; created on first use as the object "AutoFade" with this component.
  static AutoFade& Instance();
  /// True when the fader exists (nothing is created).
  static bool HasInstance() { return static_cast<bool>(m_Instance); }

  /// Ignored while a fade runs; otherwise stores the name, sets m_Fading and starts the
  /// fade: to black, load the scene, back in.
  static void LoadLevel(std::string_view aLevelName);
  /// m_Fading of the instance (false when there is no fader yet).
  static bool Fading();
  /// Draws the full-screen quad in the colour's red, green and blue at alpha `aAlpha`.
  static void DrawQuad(engine::ui::Color aColor, float aAlpha);

  /// The fade-out route: sets m_Fading, fades to black over m_fFadeOutTime, then clears
  /// m_Fading, stores m_LevelName as m_strNextScene and hands over to the loading scene.
  void FadeOutStart();
  /// Starts the fade-in on the fader: it waits until the active scene is m_strNextScene,
  /// then fades from black over m_fFadeInTime (m_Fading untouched).
  static void FadeInStart();
  /// The same on this fader.
  void StartFadeIn();
  /// Sets m_Fading and starts the LoadLevel fade with the stored m_LevelName.
  void FadeStart();

  /// The material, once the fader has woken.
  static const std::optional<QuadMaterial>& GetMaterial() { return m_pMaterial; }
  /// The quad drawn last (none since the last Reset).
  static const std::optional<Quad>& GetLastQuad() { return m_pLastQuad; }
  /// True when a quad was drawn in the current frame.
  static bool IsQuadDrawnThisFrame();

  /// Puts the statics back to their start values and forgets the instance (tests).
  static void Reset();

  void Awake() override;

 private:
  engine::Coroutine LoadLevelFade();
  engine::Coroutine FadeOut();
  engine::Coroutine FadeIn();

  static engine::Ref<AutoFade> m_Instance;
  static std::optional<QuadMaterial> m_pMaterial;
  static std::optional<Quad> m_pLastQuad;
};
