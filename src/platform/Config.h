#pragma once
// Key=value configuration with environment overrides.
//
// File format: one "key = value" per line; blanks around key and value are trimmed; empty
// lines and lines whose first non-blank character is '#' are skipped. A '#' inside a value is
// part of the value (keys and vectors may contain it). A later line for the same key wins.
// Any other line is a ConfigError naming the line number.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A configuration file that cannot be read, or a malformed line.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Looks up an environment variable; nullopt when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

/// The process environment (getenv).
EnvironmentLookup ProcessEnvironment();

/// Settings by key. Keys marked secret are masked in Dump() and never appear in error texts.
class Config {
 public:
  /// Reads the settings of `path`; throws ConfigError when the file cannot be read.
  void LoadFile(const std::filesystem::path& path);
  /// Reads settings from text in the file format above.
  void LoadText(std::string_view text);
  /// For every key in `keys`, the variable `prefix` + upper-cased key (e.g. "APP_" and
  /// "aes_key" -> "APP_AES_KEY") overrides the value when it is set (an empty value counts).
  void ApplyEnvironment(std::string_view prefix, const std::vector<std::string>& keys,
                        const EnvironmentLookup& lookup = ProcessEnvironment());

  void Set(const std::string& key, std::string value);
  bool Has(const std::string& key) const;
  std::optional<std::string> Get(const std::string& key) const;
  std::string GetOr(const std::string& key, std::string_view fallback) const;
  /// The value of a key that must be set; throws ConfigError naming the key when it is not.
  const std::string& GetRequired(const std::string& key) const;

  /// Marks a key secret: Dump() shows "***" for its value.
  void MarkSecret(const std::string& key);
  bool IsSecret(const std::string& key) const;
  /// Every setting as "key = value" lines in key order, secrets masked. Safe to log.
  std::string Dump() const;

  /// The environment variable name that overrides `key` under `prefix`.
  static std::string EnvironmentName(std::string_view prefix, std::string_view key);

 private:
  std::map<std::string, std::string, std::less<>> m_dValues;
  std::set<std::string, std::less<>> m_lSecretKeys;
};

}  // namespace platform
