#include "services/AdbrixManager.h"

#include "engine/core/GameObject.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "net/LoginScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "platform/Config.h"
#include "platform/Device.h"
#include "platform/Settings.h"

engine::Ref<AdbrixManager> AdbrixManager::m_Instance;

AdbrixManager& AdbrixManager::Instance() {
  if (AdbrixManager* existing = m_Instance.Get()) {
    return *existing;
  }
  engine::GameObject& object = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(object);
  AdbrixManager& manager = object.AddComponent<AdbrixManager>();
  m_Instance = &manager;
  return manager;
}

bool AdbrixManager::HasInstance() { return m_Instance.Get() != nullptr; }

void AdbrixManager::Destroy() {
  if (AdbrixManager* existing = m_Instance.Get()) {
    engine::DestroyImmediate(existing->GetGameObject());
  }
  m_Instance.Reset();
}

void AdbrixManager::ApplyConfig(const platform::Config& config) {
  if (auto resources = config.Get("liveops_resources")) {
    m_isResourcesFail = *resources == "fail";
  }
  if (auto notice = config.Get("liveops_maintenance")) {
    m_strMaintenanceNotice = *notice;
  }
}

void AdbrixManager::IgaworksSetting() {
  if (m_isResourcesLoaded) {
    ShowNoticeAndSync();
    return;
  }
  m_strUserId = platform::Device::Instance().UniqueId();
  m_isLiveOpsStarted = true;
  m_isPushEnabled = platform::Settings::Get().GetInt("push", 1) == 1;
  m_isResourcesRequested = true;
}

void AdbrixManager::Update() {
  if (!m_isResourcesRequested) {
    return;
  }
  m_isResourcesRequested = false;
  if (m_isResourcesFail) {
    const std::string nickName = PlayerManager::GetInst().GetNickName().value_or("");
    SceneControllers::OpenOkPanel(LanguageManager::GetInst().GetText("ERROR_EXCEPTION", nickName),
                                  UI_Ok::State::GameExit);
    return;
  }
  m_isResourcesLoaded = true;
  ShowNoticeAndSync();
}

void AdbrixManager::ShowNoticeAndSync() {
  ShowNotice(kMaintenanceSpace);
  engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
  if (holder == nullptr) {
    return;
  }
  if (auto* request = holder->GetComponent<LoginScene_WebRequest>()) {
    request->GetAssetBundleVer();
  }
}

void AdbrixManager::ShowNotice(const std::string& space) {
  m_lShownNotices.push_back(space);
  if (space == kMaintenanceSpace && !m_strMaintenanceNotice.empty()) {
    SceneControllers::OpenOkPanel(m_strMaintenanceNotice, UI_Ok::State::GameExit);
  }
}
