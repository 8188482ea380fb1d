#pragma once
// The composition root's scene registry: registers the six scenes of the game with their
// builders. Every scene change then goes through the fader (AutoFade::LoadLevel).

#include <array>
#include <string_view>

class SceneRegistry {
 public:
  SceneRegistry() = delete;

  static constexpr std::string_view kLoginScene = "LoginScene";
  static constexpr std::string_view kLobbyScene = "LobbyScene";
  static constexpr std::string_view kPlayScene = "PlayScene";
  static constexpr std::string_view kInvasionScene = "InvasionScene";
  static constexpr std::string_view kEndingScene = "EndingScene";
  static constexpr std::string_view kLoadingScene = "LoadingScene";
  static constexpr std::array<std::string_view, 6> kSceneNames = {
      kLoginScene, kLobbyScene, kPlayScene, kInvasionScene, kEndingScene, kLoadingScene};

  /// Registers (or re-registers) every scene with its builder.
  static void RegisterScenes();
  /// Points the popups' scene change (PopupActions' loadLevel) at AutoFade::LoadLevel.
  static void InstallFrameHooks();
  /// Both of the above.
  static void Install();
};
