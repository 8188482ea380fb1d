#pragma once
// UI_FeedbackPanel: the popup host of a scene, on the object "FeedbackPanel" under the
// scene's "UI Root". It owns the scene's dialogs (UI_Popups.h), the loading overlay and
// the dimming backdrop that all popups share, and has an "Error" overlay that only the
// crash handler shows.
//
// Sections:
//   UI_FeedbackPanel   - the fields set in the scene and the open/close calls
//   BuildFeedbackPanel - the template that makes the panel with its named children
//
// Several popups can be open at once; they share the backdrop, so closing any of them
// hides it. The loading overlay is independent of the popups and of the backdrop.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/UI_Popups.h"

namespace engine {
class GameObject;
}

class UI_FeedbackPanel : public engine::Component {
 public:
  using SideData = UI_PopupBase::SideData;

  /// Names of the children, as the back-key handling and the crash handler look them up.
  static constexpr const char* kObjectName = "FeedbackPanel";
  static constexpr const char* kPath = "UI Root/FeedbackPanel";
  static constexpr const char* kOkName = "OkBack";
  static constexpr const char* kOkCancelName = "OkCancelBack";
  static constexpr const char* kImgOkName = "ImgOkBack";
  static constexpr const char* kImgOkCancelName = "ImgOkCancelBack";
  static constexpr const char* kBanishName = "BanishOkCancelBack";
  static constexpr const char* kLoadingName = "LoadingPanel";
  static constexpr const char* kBlackBackName = "BlackBack";
  static constexpr const char* kErrorName = "Error";

  // --- fields (references set in the scene) ----------------------------------------
  engine::Ref<UI_Ok> m_pOkPanel;
  engine::Ref<UI_OkCancel> m_pOkCancelPanel;
  engine::Ref<UI_ImgOk> m_pImgOkPanel;
  engine::Ref<UI_ImgOkCanel> m_pImgOkCancelPanel;
  engine::Ref<UI_BanishOkCancel> m_pBanishOkCancelPanel;
  /// The loading overlay; its first child carries the overlay's label.
  engine::Ref<engine::GameObject> m_pLoadingPanel;
  /// The dimming backdrop behind the popups.
  engine::Ref<engine::GameObject> m_pBlackBack;

  /// The feedback panel of the active scene ("UI Root/FeedbackPanel", also when inactive),
  /// or null.
  static UI_FeedbackPanel* FindInScene();

  /// Backdrop on, popup on, UI_Ok::Show.
  void OpenOkPanel(std::string_view text, UI_Ok::State state);
  /// Backdrop on, popup on, UI_OkCancel::Show.
  void OpenOkCancelPanel(std::string_view text, UI_OkCancel::State state, bool isImg, SideData sideData);
  /// Backdrop on, popup on, UI_ImgOk::Show.
  void OpenImgOkPanel(std::string_view text, std::string_view warning, std::string_view picture,
                      UI_ImgOk::State state);
  /// Backdrop on, popup on, UI_ImgOkCanel::Show.
  void OpenImgOkCancelPanel(std::string_view text, std::string_view warning, std::string_view picture,
                            UI_ImgOkCanel::State state);
  /// Backdrop on, popup on, UI_BanishOkCancel::Show.
  void OpenBanishOkCancelPanel(std::string_view text1, std::string_view text2, UI_BanishOkCancel::State state,
                               SideData sideData);
  /// Loading overlay on, the label of its first child set to the text; the backdrop is
  /// not touched.
  void OpenLoadingPanel(std::string_view text);
  /// Loading overlay off.
  void CloseLoadingPanel();
  /// The backdrop on or off (the popups' ClosePanel turns it off).
  void SetBlackBack(bool active);

 private:
  /// The popup behind a field; PopupContentError when the scene left the field unset.
  template <class T>
  T& Require(const engine::Ref<T>& field, const char* name);
};

/// Makes "FeedbackPanel" under `uiRoot` with every child the popups use, wires the fields
/// and the buttons, and returns the panel. Everything but the panel's own object starts
/// inactive. Children: "BlackBack"; "OkBack" (Label, OkBtn); "OkCancelBack" (Label,
/// Caution, OkBtn, CancelBtn); "ImgOkBack" (Label, Warning, Img, OkBtn); "ImgOkCancelBack"
/// (Label, Warning, Img, OkBtn + Label, CancelBtn + Label); "BanishOkCancelBack" (Label1,
/// Label2, OkBtn, CancelBtn); "LoadingPanel" (first child "Label"); "Error" (Label). Every
/// popup button plays the click sound (UiButton).
UI_FeedbackPanel& BuildFeedbackPanel(engine::GameObject& uiRoot);
