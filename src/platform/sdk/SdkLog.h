#pragma once
// The call log of the SDK stand-ins: every call a wrapper makes on an SDK, and every event an
// SDK delivers, is one line "sdk <kind> <call>[ <details>]", kept in order and handed to a
// listener (the client's trace). Secrets (keys, receipts) never appear in a line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

/// Appends "sdk <kind> <call>[ <details>]" to the log and gives it to the listener.
void Record(std::string_view kind, std::string_view call, std::string_view details = {});

/// Every line since the last reset, oldest first.
const std::vector<std::string>& Calls();
/// The lines of one kind (and, when given, one call), oldest first.
std::vector<std::string> CallsOf(std::string_view kind, std::string_view call = {});

/// `listener` sees each line as it is recorded; empty to stop.
void SetListener(std::function<void(std::string_view)> listener);

/// Empties the log and drops the listener.
void ResetLog();

/// `text` in double quotes, with \" \\ and line breaks escaped (details of a line).
std::string Quoted(std::string_view text);

/// "1"/"0" (also "true"/"false") into `out`; false when the text is neither.
bool ParseFlag(std::string_view text, bool& out);

/// `text` as a JSON string literal (quotes included).
std::string JsonString(std::string_view text);

}  // namespace platform::sdk
