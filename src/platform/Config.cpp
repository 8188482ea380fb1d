/*
 * Collects settings in one map, fed by configuration text, environment variables and direct calls.
 * LoadFile passes the whole file to LoadText, which stores each accepted line through Set, and
 * ApplyEnvironment stores through Set too. The last write of a key wins, so overrides must be
 * applied after the file is loaded. Secret marks are kept apart from the values and may be set
 * before or after them.
 */
#include "platform/Config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && isBlank(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    // getenv gives null for an unset variable but "" for one set to nothing, so an empty override
    // is kept.
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
      return std::nullopt;
    }
    return std::string(value);
  };
}

void Config::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw ConfigError("configuration file cannot be read: " + path.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  LoadText(text.str());
}

void Config::LoadText(std::string_view text) {
  std::size_t lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without '\n' was taken whole by substr(0, npos); the empty view then ends the
    // loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    line = Trim(line);
    // Trim does not remove a UTF-8 byte order mark, which would otherwise become part of the first
    // key or hide a leading '#'.
    if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") {
      line = Trim(line.substr(3));
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    // The first '=' splits: "a = b=c" stores "b=c" under "a". "a =" stores an empty value, while
    // "= b" has no key and throws.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || Trim(line.substr(0, eq)).empty()) {
      // The line itself is not quoted: it may hold a secret.
      throw ConfigError("configuration line " + std::to_string(lineNo) + " is not key = value");
    }
    Set(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
  }
}

std::string Config::EnvironmentName(std::string_view prefix, std::string_view key) {
  std::string name(prefix);
  for (char c : key) {
    // std::toupper is undefined for negative values other than EOF, and a plain char can be
    // negative.
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

void Config::ApplyEnvironment(std::string_view prefix, const std::vector<std::string>& keys,
                              const EnvironmentLookup& lookup) {
  for (const std::string& key : keys) {
    if (std::optional<std::string> value = lookup(EnvironmentName(prefix, key))) {
      Set(key, std::move(*value));
    }
  }
}

void Config::Set(const std::string& key, std::string value) { m_dValues[key] = std::move(value); }

bool Config::Has(const std::string& key) const { return m_dValues.find(key) != m_dValues.end(); }

std::optional<std::string> Config::Get(const std::string& key) const {
  const auto it = m_dValues.find(key);
  if (it == m_dValues.end()) {
    return std::nullopt;
  }
  return it->second;
}

std::string Config::GetOr(const std::string& key, std::string_view fallback) const {
  const auto it = m_dValues.find(key);
  return it == m_dValues.end() ? std::string(fallback) : it->second;
}

const std::string& Config::GetRequired(const std::string& key) const {
  const auto it = m_dValues.find(key);
  if (it == m_dValues.end()) {
    throw ConfigError("configuration setting missing: " + key);
  }
  // The reference points into the map, so a later Set of this key changes the text it refers to.
  return it->second;
}

void Config::MarkSecret(const std::string& key) { m_lSecretKeys.insert(key); }

bool Config::IsSecret(const std::string& key) const { return m_lSecretKeys.count(key) != 0; }

std::string Config::Dump() const {
  std::string out;
  for (const auto& [key, value] : m_dValues) {
    out += key;
    out += " = ";
    out += IsSecret(key) ? std::string("***") : value;
    out += '\n';
  }
  return out;
}

}  // namespace platform
