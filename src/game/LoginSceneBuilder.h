#pragma once
// The login scene: its builder (the objects, names and control bindings of "LoginScene")
// and the wiring of the login controller's start-up hooks to the managers, the built-in
// tables, the platform wrappers and the hand-over to the lobby.
//
// Object tree (paths as the tests and the headless script name them):
//   SceneController                          LoginScene_Controller, LoginScene_WebRequest
//   UI Root
//     LoginPanel                             m_pRootPanel
//       Main                                 m_pMain
//         BackGround                         touch to start (GameStart), starts disabled
//         Title, Version, StateLabel         logo sprite, version label, status line
//         InquireBtn (+ Label)               InQuireBtn
//         ProvisionBack                      terms: Provision1, Provision2, UseRule,
//                                            PersonalInfomation, OkBtn (ProvisionOkBtn)
//       Warning                              m_pWarning
//       Logo (Logo1, Logo2)                  m_pLogo
//       SelectLoginTypePanel                 SocialBtn (SelectLoginTypeSocial),
//                                            GuestBtn (SelectLoginTypeGuest)
//       RegistPanel                          NickNameInput (+ Label; OnNickInputed),
//                                            OkBtn (RegistUser)
//       AndroidPermissionCheckPanel          Label, OkBtn (AndroidPermissionCheckOkBtn)
//     FeedbackPanel                          the common popups

#include <string>

/// Builds "LoginScene". Installs the default start-up hooks first when none are installed.
void BuildLoginScene();

/// Destroys the 22 manager singletons that every start of the login scene rebuilds, in
/// their fixed order. The occupation state, the guide catalogue, the analytics and
/// games-service wrappers and the objects that survive scene changes are kept.
void DestroyLoginManagers();

/// Points LoginScene_Controller's hooks at the real services; `serverDomain` is the
/// game-server endpoint set when the main panel opens ("" keeps the server client's).
void InstallLoginSceneHooks(const std::string& serverDomain);
