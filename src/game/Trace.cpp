// The client's trace: line writer, per-frame watcher and the tracing route table.

#include "game/Trace.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "frame/UI_FeedbackPanel.h"
#include "frame/UI_Popups.h"

namespace {

/// The text of the label on the descendant `child` of `object`; "" when there is none.
std::string_view LabelText(const engine::GameObject& object, std::string_view child) {
  // A missing child and a child without a label both end as an empty view. The result is a view
  // and not a copy, so WatchPopups puts it in a std::string before storing it.
  const engine::GameObject* holder = object.FindChild(child);
  const engine::ui::Label* label = holder != nullptr ? holder->GetComponent<engine::ui::Label>() : nullptr;
  return label != nullptr ? std::string_view(label->GetText()) : std::string_view();
}

}  // namespace

// The stream is held by reference and must outlive the trace.
Trace::Trace(std::ostream& out) : m_kOut(out) {
  // WatchPopups walks this table in order, so popups that open in the same frame are traced in the
  // order given here.
  m_lPopups = {
      {UI_FeedbackPanel::kOkName, "Ok", false, {}},
      {UI_FeedbackPanel::kOkCancelName, "OkCancel", false, {}},
      {UI_FeedbackPanel::kImgOkName, "ImgOk", false, {}},
      {UI_FeedbackPanel::kImgOkCancelName, "ImgOkCancel", false, {}},
      {UI_FeedbackPanel::kBanishName, "BanishOkCancel", false, {}},
  };
}

// The listener captures `this`, so it has to be gone from the log hub before the object is.
Trace::~Trace() {
  if (m_hLog.IsSet()) {
    engine::LogHub::RemoveListener(m_hLog);
  }
}

void Trace::ListenToLog() {
  // A second call changes nothing; a second listener would trace each error twice.
  if (m_hLog.IsSet()) {
    return;
  }
  m_hLog = engine::LogHub::AddListener([this](std::string_view message, std::string_view, engine::LogType type) {
    if (type == engine::LogType::Error || type == engine::LogType::Exception) {
      Error(message);
    }
  });
}

void Trace::Line(std::string_view text) {
  m_kOut << text << '\n';
  // Flushing per line lets a reader follow the client live and keeps the last lines if the process
  // dies. The listener runs after that, when the line is already out.
  m_kOut.flush();
  if (m_fnLineListener) {
    m_fnLineListener(text);
  }
}

void Trace::Reply(std::string_view api, std::string_view outcome) {
  Line("reply " + std::string(api) + " " + std::string(outcome));
}

void Trace::Tables(std::string_view address, bool isFromCache) {
  // Only the part after the last slash is printed: "data/x.bin" gives "x.bin", and an address
  // without a slash is printed whole.
  const std::size_t slash = address.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? address : address.substr(slash + 1);
  Line("tables " + std::string(file) + (isFromCache ? " cache" : " download"));
}

void Trace::Label(std::string_view path, std::string_view text) {
  Line("label " + std::string(path) + " " + Quote(text));
}

void Trace::Error(std::string_view message) { Line("error " + Quote(message)); }

void Trace::Quit() { Line("quit"); }

std::string Trace::Quote(std::string_view text) {
  std::string out = "\"";
  // Works byte by byte and escapes just these four characters, so a text with line breaks still
  // fills one trace line and UTF-8 passes unchanged.
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

std::string_view Trace::OkStateName(int state) {
  static constexpr std::array<std::string_view, 7> kNames = {
      "Normal", "GameExit", "ReStart", "Update", "VideoEndExplore", "LobbyRandomAdBox", "UnlockOccupation"};
  // The range is checked before the cast to an unsigned index: 3 gives "Update", while -1 and 7
  // give "Unknown". The order of kNames is therefore tied to the numbers of the states.
  return state >= 0 && state < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(state)]
                                                                : std::string_view("Unknown");
}

void Trace::AfterFrame() {
  const std::string& scene = engine::SceneManager::GetActiveSceneName();
  if (scene != m_strScene) {
    m_strScene = scene;
    Line("scene " + scene);
  }
  if (WebServer::HasInstance()) {
    const std::shared_ptr<WebServer::RequestData>& now = WebServer::Instance().GetNowRequestData();
    // The last request is held weakly, so the trace doesn't prolong its life. Once it is gone
    // lock() gives null, and the next request counts as new even if it lands at the same address.
    if (now && now != m_pLastRequest.lock()) {
      m_pLastRequest = now;
      Line("request " + now->m_strApi);
    }
  }
  WatchPopups();
}

void Trace::WatchPopups() {
  // Looked up afresh each frame, so no pointer to the panel outlives it. Without a panel each
  // popup counts as hidden.
  const engine::GameObject* panel = engine::GameObject::FindIncludingInactive(UI_FeedbackPanel::kPath);
  for (PopupWatch& watch : m_lPopups) {
    const engine::GameObject* popup = panel != nullptr ? panel->FindChild(watch.m_strName) : nullptr;
    const bool isShown = popup != nullptr && popup->IsActiveInHierarchy();
    // Hiding clears the flag but keeps the text, so a popup that reopens with the same text is
    // traced again.
    if (!isShown) {
      watch.m_isShown = false;
      continue;
    }
    // This popup spreads its text over two labels. They are joined with a line break, which Quote
    // prints as \n, and the joined text is compared further down.
    const bool isBanish = watch.m_strName == UI_FeedbackPanel::kBanishName;
    // A popup that stays open with the same text costs no allocation per frame.
    if (!isBanish && watch.m_isShown && LabelText(*popup, "Label") == watch.m_strText) {
      continue;
    }
    std::string text = isBanish ? std::string(LabelText(*popup, "Label1")) + "\n" +
                                      std::string(LabelText(*popup, "Label2"))
                                : std::string(LabelText(*popup, "Label"));
    if (watch.m_isShown && text == watch.m_strText) {
      continue;
    }
    watch.m_isShown = true;
    watch.m_strText = text;
    std::string line = "popup " + std::string(watch.m_strKind);
    // The component found decides the state's form: a name for UI_Ok, a number for UI_OkCancel,
    // nothing for a popup with neither.
    if (const UI_Ok* ok = popup->GetComponent<UI_Ok>()) {
      line += " " + std::string(OkStateName(static_cast<int>(ok->m_pState)));
    } else if (const UI_OkCancel* okCancel = popup->GetComponent<UI_OkCancel>()) {
      line += " " + std::to_string(static_cast<int>(okCancel->m_pState));
    }
    Line(line + " " + Quote(text));
  }
}

// ---- TracingRoutes -------------------------------------------------------------------------

void TracingRoutes::Parse(WebServer::RequestData& request, const TolvyJson::JsonObjectCollectionPtr& ret) {
  // Without an inner table the replies are still traced and nothing else happens. Parsing leaves
  // no line of its own.
  if (m_pInner) {
    m_pInner->Parse(request, ret);
  }
}

void TracingRoutes::Complete(WebServer::RequestData& request) {
  m_kTrace.Reply(request.m_strApi, "ok");
  if (m_pInner) {
    m_pInner->Complete(request);
  }
}

void TracingRoutes::Fail(WebServer::RequestData& request, int type) {
  m_kTrace.Reply(request.m_strApi, "fail " + std::to_string(type));
  if (m_pInner) {
    m_pInner->Fail(request, type);
  }
}
