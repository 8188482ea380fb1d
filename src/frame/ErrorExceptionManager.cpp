#include "frame/ErrorExceptionManager.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "frame/Globals.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "net/PlayerManager.h"

engine::Ref<ErrorExceptionManager> ErrorExceptionManager::m_pInst;

ErrorExceptionManager& ErrorExceptionManager::Instance() {
  if (ErrorExceptionManager* handler = m_pInst.Get()) return *handler;
  engine::GameObject& object = engine::GameObject::Create(kObjectName);
  ErrorExceptionManager& handler = object.AddComponent<ErrorExceptionManager>();
  // Set here too: inside a scene builder Awake runs only after the builder returns.
  m_pInst = &handler;
  return handler;
}

void ErrorExceptionManager::Destroy() { m_pInst.Reset(); }

void ErrorExceptionManager::Awake() {
  engine::DontDestroyOnLoad(GetGameObject());
  m_pInst = this;
}

void ErrorExceptionManager::OnEnable() {
  if (m_hListener.IsSet()) return;
  m_hListener = engine::LogHub::AddListener(
      [this](std::string_view condition, std::string_view stackTrace, engine::LogType type) {
        HandleProcess(condition, stackTrace, type);
      });
}

void ErrorExceptionManager::OnDisable() {
  engine::LogHub::RemoveListener(m_hListener);
  m_hListener = {};
}

std::string ErrorExceptionManager::BuildMessage() {
  std::string message(Globals::CLIENT_VERSION);
  message += " (";
  message += Globals::BUNDLE_VERSION;
  message += ")\n";
  const std::optional<std::string>& nickName = PlayerManager::GetInst().GetNickName();
  message += LanguageManager::GetInst().GetText("ERROR_EXCEPTION", nickName.value_or(std::string()));
  return message;
}

void ErrorExceptionManager::HandleProcess(std::string_view condition, std::string_view stackTrace,
                                          engine::LogType type) {
  if (m_isError || condition.empty() || stackTrace.empty()) return;
  // Only errors and exceptions count; warnings, assertions and plain lines are ignored.
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  // The flag goes up first, so that a failure while the popup is built can never let a
  // second message through.
  m_isError = true;
  const std::string message = BuildMessage();

  engine::GameObject* uiRoot = engine::GameObject::Find(kUiRootName);
  engine::GameObject* overlay = uiRoot != nullptr ? uiRoot->FindChild(kErrorOverlayChild) : nullptr;
  if (overlay == nullptr) return;
  overlay->SetActive(true);

  if (ISceneController* controller = SceneControllers::FindFirst()) {
    controller->CloseLoadingPanel();
    controller->OpenOkPanel(message, UI_Ok::State::GameExit);
  }
}
