/*
 * Keeps one process-wide list of call lines and one listener, both held by State. Record builds a
 * line, stores it and then passes it on; the text helpers below serve callers that write details
 * or read settings.
 */
#include "platform/sdk/SdkLog.h"

#include <cstdio>

namespace platform::sdk {

namespace {

struct LogState {
  std::vector<std::string> lines;
  std::function<void(std::string_view)> listener;
};

// Created on first use, so recording also works during the start-up of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Record(std::string_view kind, std::string_view call, std::string_view details) {
  std::string line = "sdk ";
  line += kind;
  line += ' ';
  line += call;
  if (!details.empty()) {
    line += ' ';
    line += details;
  }
  LogState& state = State();
  state.lines.push_back(line);
  // Passes the local line, not the stored one: a listener that records in turn may make the vector
  // reallocate.
  if (state.listener) state.listener(line);
}

// This is the live list, so a later Record can invalidate iterators into it.
const std::vector<std::string>& Calls() { return State().lines; }

std::vector<std::string> CallsOf(std::string_view kind, std::string_view call) {
  // The space after the kind makes it match whole, as "ad" must not find "adx".
  std::string prefix = "sdk " + std::string(kind) + " ";
  if (!call.empty()) prefix += call;
  std::vector<std::string> out;
  for (const std::string& line : State().lines) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    // A call name matches whole: "show" is not "showBanner".
    if (!call.empty() && line.size() > prefix.size() && line[prefix.size()] != ' ') continue;
    out.push_back(line);
  }
  return out;
}

void SetListener(std::function<void(std::string_view)> listener) { State().listener = std::move(listener); }

void ResetLog() {
  State().lines.clear();
  State().listener = nullptr;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

bool ParseFlag(std::string_view text, bool& out) {
  if (text == "1" || text == "true") {
    out = true;
  } else if (text == "0" || text == "false") {
    out = false;
  } else {
    return false;
  }
  return true;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and be taken for control
    // characters below.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
      out += buffer;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace platform::sdk
