// Stored settings: typed access, the file format and the atomic write.
//
// Sections: typed access, format (serialise, parse), file (load, atomic write), global.

#include "platform/Settings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/AtomicFile.h"

namespace platform {

namespace {

// Parse compares this exactly, newline included, so changing it makes existing files count as
// damaged.
constexpr std::string_view kHeader = "SETTINGS 1\n";

// 32-bit FNV-1a: xor first, then multiply, wrapping modulo 2^32 as unsigned arithmetic does. The
// hashes in existing files depend on these steps, so any change makes their entries fail in Parse.
std::uint32_t Fnv1a(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (const char ch : bytes) {
    h ^= static_cast<unsigned char>(ch);
    h *= 16777619u;
  }
  return h;
}

std::string Hex8(std::uint32_t v) {
  // Eight digits and the terminating null that snprintf writes; the null is left out of the
  // result.
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08x", v);
  return std::string(buffer, 8);
}

// Accepts just what Hex8 writes: eight digits, letters in lower case. `out` is set only on
// success.
bool ParseHex8(std::string_view text, std::uint32_t& out) {
  if (text.size() != 8) return false;
  std::uint32_t v = 0;
  for (const char ch : text) {
    v <<= 4;
    if (ch >= '0' && ch <= '9') {
      v |= static_cast<std::uint32_t>(ch - '0');
    } else if (ch >= 'a' && ch <= 'f') {
      v |= static_cast<std::uint32_t>(ch - 'a' + 10);
    } else {
      return false;
    }
  }
  out = v;
  return true;
}

// Reads "<len>:<bytes>" from the front of `text`.
bool ReadCounted(std::string_view& text, std::string& out) {
  const std::size_t colon = text.find(':');
  // At least one digit and at most ten, so the length below cannot overflow a 64-bit size_t.
  if (colon == std::string_view::npos || colon == 0 || colon > 10) return false;
  std::size_t length = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    const char ch = text[i];
    if (ch < '0' || ch > '9') return false;
    length = length * 10 + static_cast<std::size_t>(ch - '0');
  }
  // The bytes are taken by count and not searched for an end, so keys and values may hold colons,
  // blanks and newlines: "3:a:b" gives "a:b".
  text.remove_prefix(colon + 1);
  if (length > text.size()) return false;
  out.assign(text.substr(0, length));
  text.remove_prefix(length);
  return true;
}

std::string Counted(std::string_view bytes) { return std::to_string(bytes.size()) + ":" + std::string(bytes); }

bool ParseInt(std::string_view text, int& out) {
  // Eleven characters are enough for "-2147483648", the longest int, and keep the sum below well
  // inside long long.
  if (text.empty() || text.size() > 11) return false;
  long long v = 0;
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (negative) i = 1;
  // A lone "-" has no digits.
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  // Checked after the sign is applied, as the range is not symmetric: "-2147483648" passes,
  // "2147483648" does not.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// --- typed access ---------------------------------------------------------------------------

Settings::Settings(std::filesystem::path folder) : m_pathFile(std::move(folder) / kFileName) { Load(); }

int Settings::GetInt(std::string_view key, int defaultValue) const {
  auto it = m_dValues.find(key);
  if (it == m_dValues.end()) return defaultValue;
  // No conversion between types: a key stored as a float or string gives the default here, just as
  // a missing key does.
  const int* v = std::get_if<int>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
  auto it = m_dValues.find(key);
  if (it == m_dValues.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = m_dValues.find(key);
  if (it == m_dValues.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : std::string(defaultValue);
}

void Settings::SetInt(std::string_view key, int value) { Set(key, Value{value}); }

void Settings::SetFloat(std::string_view key, float value) { Set(key, Value{value}); }

void Settings::SetString(std::string_view key, std::string_view value) { Set(key, Value{std::string(value)}); }

void Settings::Set(std::string_view key, Value value) {
  // A value the store already holds, with the file up to date, changes nothing on disk:
  // each write is flushed to the device, which can take a long time.
  const auto it = m_dValues.find(key);
  // While the store is dirty, even an equal value goes on to Changed(), which gives an earlier
  // failed write another try.
  if (it != m_dValues.end() && !m_isDirty && SameValue(it->second, value)) return;
  m_dValues.insert_or_assign(std::string(key), std::move(value));
  Changed();
}

bool Settings::SameValue(const Value& a, const Value& b) {
  // An int 1 and a float 1.0 are different values. Equal indexes also mean that std::get<float>(b)
  // below cannot throw.
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    // The file keeps a float's bits: 0 and -0, or two NaNs, are told apart as there.
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

bool Settings::HasKey(std::string_view key) const { return m_dValues.find(key) != m_dValues.end(); }

void Settings::DeleteKey(std::string_view key) {
  auto it = m_dValues.find(key);
  // Deleting an absent key costs no disk write.
  if (it == m_dValues.end()) return;
  m_dValues.erase(it);
  Changed();
}

void Settings::DeleteAll() {
  m_dValues.clear();
  // Writes even if the store was already empty; the file then holds the header alone.
  Changed();
}

// Writes each change through to disk at once. The flag must be set first, because Save() skips a
// clean store. Setters return nothing, so after a failed write the new value stays in memory and
// the store stays dirty.
void Settings::Changed() {
  m_isDirty = true;
  Save();
}

// --- format ------------------------------------------------------------------------------------

std::string Settings::Serialise() const {
  std::string out(kHeader);
  for (const auto& [key, value] : m_dValues) {
    char type = 's';
    std::string text;
    if (const int* i = std::get_if<int>(&value)) {
      type = 'i';
      text = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      type = 'f';
      // The bits, not decimal text, so the float reads back exactly: 1.0f is written as
      // "3f800000".
      text = Hex8(std::bit_cast<std::uint32_t>(*f));
    } else {
      text = std::get<std::string>(value);
    }
    // Key "a" with the int 5 gives the body "1:a 1:5". The hash covers this whole text, both
    // lengths included, and Parse must hash the same range.
    const std::string body = Counted(key) + " " + Counted(text);
    out += type;
    out += ' ';
    out += Hex8(Fnv1a(body));
    out += ' ';
    out += body;
    out += '\n';
  }
  return out;
}

// Adds entries to `out` one by one and stops at the first bad one. After false, `out` still holds
// the entries before it, and Load keeps those.
bool Settings::Parse(std::string_view text, Map& out) {
  // Empty text is a valid empty store; other text without the header is damage.
  if (text.substr(0, kHeader.size()) != kHeader) return text.empty();
  text.remove_prefix(kHeader.size());
  while (!text.empty()) {
    // "<type> <hash8> <body>\n"
    if (text.size() < 11 || text[1] != ' ' || text[10] != ' ') return false;
    const char type = text[0];
    std::uint32_t hash = 0;
    if (!ParseHex8(text.substr(2, 8), hash)) return false;
    // The fixed part takes eleven characters: type, blank, eight hash digits, blank.
    std::string_view rest = text.substr(11);
    const std::string_view bodyStart = rest;
    std::string key;
    std::string value;
    if (!ReadCounted(rest, key) || rest.empty() || rest[0] != ' ') return false;
    rest.remove_prefix(1);
    if (!ReadCounted(rest, value) || rest.empty() || rest[0] != '\n') return false;
    // `rest` now starts at the closing newline, so the difference in size is the length of the
    // body alone, as Serialise hashed it.
    const std::string_view body = bodyStart.substr(0, bodyStart.size() - rest.size());
    if (Fnv1a(body) != hash) return false;
    rest.remove_prefix(1);
    if (type == 'i') {
      int v = 0;
      if (!ParseInt(value, v)) return false;
      // If a key occurs twice, the later entry wins.
      out.insert_or_assign(std::move(key), Value{v});
    } else if (type == 'f') {
      std::uint32_t bits = 0;
      if (!ParseHex8(value, bits)) return false;
      out.insert_or_assign(std::move(key), Value{std::bit_cast<float>(bits)});
    } else if (type == 's') {
      out.insert_or_assign(std::move(key), Value{std::move(value)});
    } else {
      return false;
    }
    text = rest;
  }
  return true;
}

// --- file -----------------------------------------------------------------------------------------

void Settings::Load() {
  std::error_code ec;
  std::filesystem::create_directories(m_pathFile.parent_path(), ec);
  std::filesystem::path temp = m_pathFile;
  temp += ".tmp";
  // A temporary file means a crash before its rename: the main file is still the last
  // complete one.
  std::filesystem::remove(temp, ec);

  const std::filesystem::file_status status = std::filesystem::status(m_pathFile, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return;
  // Only a regular file is read: a device or a folder is damage, not data.
  const std::uintmax_t size =
      status.type() == std::filesystem::file_type::regular ? std::filesystem::file_size(m_pathFile, ec) : 0;
  if (ec || status.type() != std::filesystem::file_type::regular) {
    m_isLoadDamaged = true;
    return;
  }
  // Of a larger file only the first kMaxFileBytes are read: the whole entries there are
  // kept, and the cut one and the rest count as damage.
  std::ifstream in(m_pathFile, std::ios::binary);
  if (!in) return;
  std::string text(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxFileBytes)), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the buffer to what was really read, in case the file shrank after its size was taken;
  // leftover zero bytes would count as damage.
  text.resize(static_cast<std::size_t>(in.gcount()));
  Map values;
  m_isLoadDamaged = !Parse(text, values) || size > kMaxFileBytes;
  // Taken over even when damage was found, so one bad entry does not lose the good ones before it.
  m_dValues = std::move(values);
}

bool Settings::Save() {
  // With an empty path the store lives in memory only, so there is nothing to write and saving
  // succeeds.
  if (m_pathFile.empty()) {
    m_isDirty = false;
    return true;
  }
  if (!m_isDirty) return true;
  return Write();
}

// Writes even when nothing has changed, so the answer tells whether the disk takes a write now. A
// failure is recorded and reported just as for Save().
bool Settings::CanWrite() {
  if (m_pathFile.empty()) return true;
  return Write();
}

bool Settings::Write() {
  std::error_code ec;
  std::filesystem::create_directories(m_pathFile.parent_path(), ec);
  try {
    // 0600 lets only the owner read and write the file.
    WriteFileAtomically(m_pathFile, Serialise(), 0600);
  } catch (const FileWriteError& e) {
    // Still dirty: the next change or Save() tries again. The first failure is told.
    m_isWriteFailed = true;
    // A later success does not clear this flag here, so the listener is not called again at each
    // retry.
    if (!m_isWriteErrorReported) {
      m_isWriteErrorReported = true;
      if (const WriteErrorListener& listener = WriteErrorListenerSlot()) {
        listener(std::string("stored settings cannot be written: ") + e.what());
      }
    }
    return false;
  }
  // Cleared only once WriteFileAtomically has returned, when the new content is in place under the
  // real name.
  m_isDirty = false;
  m_isWriteFailed = false;
  return true;
}

// --- global -----------------------------------------------------------------------------------------

namespace {
std::unique_ptr<Settings>& GlobalSlot() {
  static std::unique_ptr<Settings> settings;
  return settings;
}
}  // namespace

// One listener for the whole process and not one per store, so it can be set before the first
// store exists and stays in place across Init.
Settings::WriteErrorListener& Settings::WriteErrorListenerSlot() {
  static WriteErrorListener listener;
  return listener;
}

void Settings::SetWriteErrorListener(WriteErrorListener listener) { WriteErrorListenerSlot() = std::move(listener); }

// Makes a default-constructed store if Init has not run; call Init first to choose the folder.
Settings& Settings::Get() {
  auto& slot = GlobalSlot();
  if (!slot) slot = std::make_unique<Settings>();
  return *slot;
}

// The new store is built, and its file loaded, before the old one is destroyed. References
// obtained earlier from Get() dangle afterwards.
void Settings::Init(std::filesystem::path folder) { GlobalSlot() = std::make_unique<Settings>(std::move(folder)); }

void Settings::Reset() {
  GlobalSlot().reset();
  // The listener goes too, so it must be set again for the next store.
  WriteErrorListenerSlot() = nullptr;
}

}  // namespace platform
