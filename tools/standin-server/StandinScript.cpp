/*
 * Turns script text into queued replies in two passes: the whole text is parsed into a list, then
 * the list is handed to the server. Each line is consumed from the front, the api path first, then
 * the kind, which decides how the rest is read. The word helpers return views into the caller's
 * text, so whatever a reply keeps is copied into its own string.
 */
#include "standin-server/StandinScript.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace standin {

namespace {

/// Cuts the next word (up to a blank) off the front of `rest`.
std::string_view NextWord(std::string_view& rest) {
  const std::size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const std::size_t end = rest.find_first_of(" \t");
  const std::string_view word = rest.substr(0, end);
  // Just one blank after the word is dropped, so further blanks stay in the rest; a raw body
  // written after two blanks begins with one.
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return word;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

template <typename Number>
bool ReadNumber(std::string_view word, Number& out) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  // The number must fill the whole word, so "200x" is refused rather than read as 200.
  return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

}  // namespace

std::vector<std::pair<std::string, ScriptedReply>> ParseReplyScript(std::string_view text) {
  std::vector<std::pair<std::string, ScriptedReply>> replies;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
    // Counted before blank and comment lines are skipped, so an error names the line as an editor
    // shows it.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fail = [number](const std::string& why) {
      return StandinError("script line " + std::to_string(number) + ": " + why);
    };
    std::string_view rest = line;
    const std::string_view api = NextWord(rest);
    if (api.empty() || api.front() == '#') continue;
    const std::string_view kind = NextWord(rest);
    ScriptedReply reply;
    if (kind == "envelope") {
      reply.envelope = std::string(Trimmed(rest));
      if (reply.envelope.empty()) throw fail("an envelope needs its JSON");
    } else if (kind == "raw" || kind == "status") {
      const std::string_view word = NextWord(rest);
      int status = 0;
      if (!ReadNumber(word, status) || status < 100 || status > 599) {
        throw fail("bad status '" + std::string(word) + "'");
      }
      reply.status = status;
      if (kind == "raw") {
        // Not trimmed, unlike the JSON kinds, because blanks at the end may belong to the body.
        reply.rawBody = std::string(rest);
      } else {
        if (!Trimmed(rest).empty()) throw fail("a status reply takes no body");
        // An empty string still counts as a set body, which keeps the server from encrypting the
        // envelope in its place.
        reply.rawBody = std::string{};
      }
    } else if (kind == "delay") {
      const std::string_view word = NextWord(rest);
      double seconds = 0.0;
      // from_chars also reads "inf" and "nan" as doubles, hence the finite check.
      if (!ReadNumber(word, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
        throw fail("bad delay '" + std::string(word) + "'");
      }
      reply.delaySeconds = seconds;
      reply.envelope = std::string(Trimmed(rest));
      if (reply.envelope.empty()) throw fail("a delayed reply needs its JSON");
    } else if (kind == "cut") {
      const std::string_view word = NextWord(rest);
      std::size_t bytes = 0;
      if (!ReadNumber(word, bytes)) throw fail("bad byte count '" + std::string(word) + "'");
      // Counts characters of the encrypted hex text, not of the JSON; a count at or past its
      // length sends the reply whole.
      reply.cutAfter = bytes;
      reply.envelope = std::string(Trimmed(rest));
      if (reply.envelope.empty()) throw fail("a cut reply needs its JSON");
    } else {
      throw fail("unknown reply kind '" + std::string(kind) + "' (envelope, raw, status, delay or cut)");
    }
    replies.emplace_back(std::string(api), std::move(reply));
  }
  return replies;
}

void LoadReplyScript(StandinServer& server, std::string_view text) {
  // Parsing finishes before the first reply is queued, so a script with a bad line throws and
  // queues nothing.
  for (auto& [api, reply] : ParseReplyScript(text)) server.Script(api, std::move(reply));
}

}  // namespace standin
