#pragma once
// The game's tuning constants from the table "global".

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

/// A constant that the table lacks, or whose value is not of the kind asked for.
class GlobalConstError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The key-value store of constants, a plain lazily created singleton. Values stay text;
/// each reader parses the kind it needs.
class GlobalManager {
 public:
  using ConstMap = std::map<std::string, std::string, std::less<>>;

  static GlobalManager& GetInst();
  static void Destroy();

  /// The value text of the key; a key the map lacks is a GlobalConstError.
  const std::string& GetConstValue(std::string_view key) const;
  /// The value read as an integer (cell rules: blanks and a sign allowed); a missing key
  /// or a value that is not an integer is a GlobalConstError.
  int GetConstValue_Int(std::string_view key) const;
  const ConstMap& GetConstMap() const { return m_dGlobalMap; }

  /// Key text -> value text.
  ConstMap m_dGlobalMap;

 private:
  static std::unique_ptr<GlobalManager> s_pInstance;
};
