#pragma once
// The client's trace: one stable, greppable line per thing that happened, for the headless
// script mode, the end-to-end tests and anyone watching the client run.
//
// Sections:
//   Trace         - the line writer and the per-frame watcher
//   TracingRoutes - the route table seen through the trace (reply outcomes)
//
// Lines (texts quoted, with \" \\ and \n escaped):
//   scene <name>                      a scene was loaded
//   request <api>                     the server client started the exchange of <api>
//   tables <file> download|cache      the table archive arrived (downloaded or from cache)
//   reply <api> ok                    a reply reached the api's complete handler
//   reply <api> fail <type>           a failure type reached the api's fail handler
//   popup Ok <state> "<text>"         the one-button popup opened (state by name)
//   popup OkCancel <state> "<text>"   the two-button popup opened (state by number)
//   popup ImgOk|ImgOkCancel|BanishOkCancel "<text>"
//   label <path> "<text>"             a label a script asked for
//   error "<message>"                 an error or exception reached the engine's log
//   quit                              the game asked to end
// Nothing secret is ever traced: request maps and replies are not printed.

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogHub.h"
#include "net/WebServer.h"

class Trace {
 public:
  explicit Trace(std::ostream& out);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  /// Starts listening to the engine's log for errors and exceptions.
  void ListenToLog();

  /// Looks at the frame that just ran: a new scene, a new exchange of the server client,
  /// popups that opened or changed their text. Call after every frame.
  void AfterFrame();

  void Line(std::string_view text);
  /// `listener` sees every line as it is written (the window front end takes screenshots).
  void SetLineListener(std::function<void(std::string_view)> listener) { m_fnLineListener = std::move(listener); }
  void Reply(std::string_view api, std::string_view outcome);
  void Tables(std::string_view address, bool isFromCache);
  void Label(std::string_view path, std::string_view text);
  void Error(std::string_view message);
  void Quit();

  /// `text` in double quotes with \" \\ and line breaks escaped.
  static std::string Quote(std::string_view text);
  /// The name of a one-button popup state ("Normal", "GameExit", "Update" ...).
  static std::string_view OkStateName(int state);

 private:
  /// One popup of the feedback panel and what the trace last said of it.
  struct PopupWatch {
    std::string_view m_strName;   ///< child of the feedback panel ("OkBack" ...)
    std::string_view m_strKind;   ///< word in the trace ("Ok" ...)
    bool m_isShown = false;
    std::string m_strText;
  };
  void WatchPopups();

  std::ostream& m_kOut;
  std::function<void(std::string_view)> m_fnLineListener;
  engine::LogListenerHandle m_hLog;
  std::string m_strScene;
  std::weak_ptr<WebServer::RequestData> m_pLastRequest;
  std::vector<PopupWatch> m_lPopups;
};

/// The route table with the reply outcomes written to the trace before each handler runs.
class TracingRoutes : public IApiRoutes {
 public:
  TracingRoutes(std::shared_ptr<IApiRoutes> inner, Trace& trace) : m_pInner(std::move(inner)), m_kTrace(trace) {}

  void Parse(WebServer::RequestData& request, const TolvyJson::JsonObjectCollectionPtr& ret) override;
  void Complete(WebServer::RequestData& request) override;
  void Fail(WebServer::RequestData& request, int type) override;

 private:
  std::shared_ptr<IApiRoutes> m_pInner;
  Trace& m_kTrace;
};
