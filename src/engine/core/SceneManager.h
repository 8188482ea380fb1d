#pragma once
// Scenes: registered by name with a builder; loads take effect at the end of the frame.
//
// A load (at the end of the frame, after deferred destroys):
//   1. every root object not marked DontDestroyOnLoad is destroyed (OnDisable, OnDestroy,
//      step functions stopped);
//   2. the active scene name becomes the new name;
//   3. the builder runs; Awake/OnEnable of what it creates run after it returns; Start runs
//      before their first update in the next frame.
// Several LoadScene calls in one frame: the last one wins. A plain LoadScene replaces a held
// background load (its operation then reports done without activating). An unknown name is
// reported as an error to the LogHub and changes nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/AsyncOperation.h"

namespace engine {

namespace detail {
class World;
}

/// A background scene load. Progress reaches 0.9 at the end of the frame in which the load
/// was asked for and stays there while activation is held; once allowed, the scene activates
/// at the end of a frame (a load in the sense above), progress becomes 1 and IsDone() true.
class AsyncSceneLoad : public platform::IAsyncOperation {
 public:
  explicit AsyncSceneLoad(std::string sceneName) : m_strSceneName(std::move(sceneName)) {}
  bool IsDone() const override { return m_isDone; }
  float GetProgress() const { return m_fProgress; }
  bool GetAllowSceneActivation() const { return m_isAllowSceneActivation; }
  void SetAllowSceneActivation(bool allow) { m_isAllowSceneActivation = allow; }
  const std::string& GetSceneName() const { return m_strSceneName; }
  /// True when the load ended without activating (replaced by another load).
  bool WasCancelled() const { return m_isCancelled; }

 private:
  friend class SceneManager;
  friend class detail::World;
  std::string m_strSceneName;
  float m_fProgress = 0.0f;
  bool m_isAllowSceneActivation = true;
  bool m_isDone = false;
  bool m_isCancelled = false;
};

/// The scene registry and loader (engine-wide, cleared by Engine::Reset).
class SceneManager {
 public:
  using Builder = std::function<void()>;

  /// Registers (or replaces) the builder of a scene.
  static void RegisterScene(std::string name, Builder builder);
  static bool HasScene(std::string_view name);
  /// Asks for a load at the end of the current (or next) frame.
  static void LoadScene(std::string_view name);
  /// Starts a background load; see AsyncSceneLoad. A second background load while one is
  /// pending replaces it. Null (and an error logged) for an unknown name.
  static std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
  /// The name of the scene last loaded; "" before the first load.
  static const std::string& GetActiveSceneName();
  /// True while a plain load waits for the end of the frame.
  static bool IsLoadPending();
};

}  // namespace engine
