// Reply routing of the game-server client: the decoded reply of a status-200 exchange
// goes to the failure popups or the api's fail handler, or to the api's parser, the
// "global" block and the api's complete handler, in that order.

#include <string>

#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "json/JsonRead.h"
#include "net/WebServer.h"
#include "platform/http/HttpClient.h"
#include "services/AnalyticsManager.h"

namespace {
constexpr std::string_view kGetCountryCode = "getCountryCode";
}  // namespace

void WebServer::WebRequestSuccess() {
  if (!m_pNowRequestData || !m_pNowRequestData->m_pHttpRequest) {
    return;
  }
  RequestData& request = *m_pNowRequestData;
  const platform::IHttpExchange& exchange = *request.m_pHttpRequest;
  if (!exchange.GetErrorText().empty()) {
    AnalyticsManager::GetInst().CustomEvent("webServerError",
                                            {{"api", request.m_strApi}, {"error", exchange.GetErrorText()}});
    OpenOkPanel("Web server error : " + SubUtill::GetApiCode(request.m_strApi) + "\n" + exchange.GetErrorText(),
                UI_Ok::State::Normal);
    return;
  }
  if (request.m_strApi == kGetCountryCode) {
    // The geolocation service answers plain JSON.
    WebParsingForJson(exchange.GetBody());
    return;
  }
  // A body that is not hex or does not decrypt throws a WireError.
  const std::string json = SubUtill::DecodeReplyBody(exchange.GetBody());
  WebParsingForJson(json);
}

void WebServer::WebParsingForJson(std::string_view strJson) {
  if (!m_pNowRequestData) {
    return;
  }
  RequestData& request = *m_pNowRequestData;
  const TolvyJson::JsonObjectCollectionPtr reply = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(strJson));

  if (request.m_strApi == kGetCountryCode) {
    // No envelope: the service's whole object goes to the parser; the complete handler
    // runs also when the text did not parse.
    if (reply) {
      ParseWebRequestData(reply);
    }
    SuccessWebRequestData();
    return;
  }

  // A text that is not a JSON object (empty, not JSON, or another kind of value) has no
  // envelope to read.
  if (!reply) {
    OpenOkPanel(LanguageManager::GetInst().GetText("RECV_DATA_NULL") + "\n" + request.m_strApi,
                UI_Ok::State::ReStart);
    return;
  }
  m_isReplyRouted = true;

  if (reply->Item("err")) {
    FailWebRequestData(*TolvyJson::ReadObject(*reply, "err"));
    return;
  }

  request.m_pRecvData = TolvyJson::AsObject(reply->Item("ret"));
  ParseWebRequestData(request.m_pRecvData);

  if (reply->Item("global")) {
    ParseGlobalData(*TolvyJson::ReadObject(*reply, "global"));
  }

  SuccessWebRequestData();
}

void WebServer::ParseWebRequestData(const TolvyJson::JsonObjectCollectionPtr& data) {
  if (m_pApiRoutes && m_pNowRequestData) {
    m_pApiRoutes->Parse(*m_pNowRequestData, data);
  }
}

void WebServer::SuccessWebRequestData() {
  if (m_pApiRoutes && m_pNowRequestData) {
    m_pApiRoutes->Complete(*m_pNowRequestData);
  }
}

void WebServer::ParseGlobalData(const TolvyJson::JsonObjectCollection& global) {
  if (m_pGlobalSync && m_pNowRequestData) {
    m_pGlobalSync->ParseGlobalData(*m_pNowRequestData, global);
  }
}

std::optional<UI_Ok::State> WebServer::GlobalFailureState(int type) {
  switch (type) {
    case 94:
    case 95:
    case 99:
      return UI_Ok::State::ReStart;
    case 96:
      return UI_Ok::State::Update;
    case 97:
      return UI_Ok::State::GameExit;
    case 98:
      return UI_Ok::State::Normal;
    default:
      return std::nullopt;
  }
}

void WebServer::FailWebRequestData(const TolvyJson::JsonObjectCollection& err) {
  if (!m_pNowRequestData) {
    return;
  }
  RequestData& request = *m_pNowRequestData;
  const int type = TolvyJson::ReadInt(err, "type");
  const std::optional<UI_Ok::State> state = GlobalFailureState(type);
  if (!state) {
    if (m_pApiRoutes) {
      m_pApiRoutes->Fail(request, type);
    }
    return;
  }
  if (request.m_strApi == "explore/start") {
    // The end of this exchange leaves the panel up; a global failure closes it here.
    CloseLoadingPanel();
  }
  std::string text = LanguageManager::GetInst().GetText("WEB_SERVER_ERROR_" + std::to_string(type));
  if (const TolvyJson::JsonObjectPtr msg = err.Item("msg")) {
    text += "\n" + TolvyJson::ValueText(msg->GetValue());
  }
  OpenOkPanel(text, *state);
}
