#pragma once
// The engine's log-message event: every message with its stack text and type goes to the
// listeners (an error reporter, for one). Exceptions caught at the engine boundary arrive
// here as LogType::Exception.
//
// Log, LogWarning and LogError always reach the listeners; they are printed to standard
// error only when developer output is enabled (off by default). The stack text is never
// empty: inside a callback it names the callback kind, the component type and the object
// path; elsewhere it says so.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

/// "Error", "Assert", "Warning", "Log", "Exception".
std::string_view LogTypeName(LogType type);

/// Receives (message, stack text, type).
using LogListener = std::function<void(std::string_view message, std::string_view stackTrace, LogType type)>;

/// Names one registered listener.
struct LogListenerHandle {
  std::uint64_t id = 0;
  bool IsSet() const { return id != 0; }
};

class LogHub {
 public:
  /// Adds a listener; it is called for every later message, in registration order.
  static LogListenerHandle AddListener(LogListener listener);
  /// Removes a listener (safe inside a listener; unknown handles are ignored).
  static void RemoveListener(LogListenerHandle handle);
  static std::size_t ListenerCount();

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  /// Sends one message to every listener. An exception thrown by a listener is swallowed;
  /// a message sent from inside a listener is delivered too, up to a small nesting depth.
  static void Report(std::string_view message, std::string_view stackTrace, LogType type);

  /// Prints messages to standard error when on.
  static void SetDeveloperOutput(bool enabled);
  static bool IsDeveloperOutput();

  /// Forgets every listener and turns developer output off.
  static void Reset();
};

}  // namespace engine
