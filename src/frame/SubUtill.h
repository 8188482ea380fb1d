#pragma once
// SubUtill: the utility routines of the client, as static members, one section per concern.
// Each section's routines live in their own SubUtill_<Concern>.cpp.
//
// Sections:
//   - Wire (SubUtill_Wire.cpp): the cipher set at start-up, AES payload encryption, hex text,
//     api codes, status lines, and the two whole directions of the game-server wire form.
//   - Time (SubUtill_Time.cpp): the server clock, date-time conversions.
//   - Text (SubUtill_Text.cpp): duration texts, name and credential character checks, URL
//     escaping, the displayed client version, the colour palette.
//   - Device (SubUtill_Device.cpp): the weighted draw and the random direction, the store
//     page link, the font swap, quitting, the logging hook.
//   - Mail (SubUtill_Mail.cpp): the support mail.
//   - Cells (src/data/SubUtill_Cells.cpp): the table header map and the array-cell readers,
//     thin names over the table reader's cell kinds, which live in data.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace platform {
class Config;
}

namespace engine {
class GameObject;
}

class IntGrid;

/// An unreadable wire text: empty or misaligned cipher text, bad padding, bad hex, a status
/// line without a number, or no cipher configured. Not caught by the server client, so it
/// reaches the engine's error boundary.
class WireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The small colour palette of floating texts and badges (a plain integer enumeration:
/// other values may be passed and give white).
enum class ColorPreset : int { Green = 0, Sky = 1, Orange = 2, Yellow = 3, Red = 4, White = 5, Brown = 6 };

/// Static utility routines of the client.
class SubUtill {
 public:
  SubUtill() = delete;

  // ---- Wire ---------------------------------------------------------------------------

  /// Sets the AES-128 key (16-character text) and vector (16 decimal digits) shared with
  /// the game server, once at start-up. Throws WireError when either is not 16 bytes.
  static void SetCipher(std::string_view key, std::string_view iv);
  /// Takes the cipher from the settings "aes_key" and "aes_iv" of `config`.
  static void SetCipherFromConfig(const platform::Config& config);
  /// Forgets the cipher (tests).
  static void ResetCipher();
  static bool HasCipher();

  /// Cipher text of the UTF-8 bytes of `plainText`. Empty text is an error ("plainText").
  static std::vector<std::uint8_t> EncryptStringToBytes(std::string_view plainText);
  /// Plain text of `cipherText`. Empty input, a length not a multiple of 16 and bad padding
  /// are errors ("cipherText").
  static std::string DecryptStringFromBytes(std::span<const std::uint8_t> cipherText);

  /// "Code : " + the sum of the path's character codes (a non-ASCII byte counts as 63).
  static std::string GetApiCode(std::string_view api);
  /// Bytes of an even-length hex text of either case; an odd length or non-hex pair is an error.
  static std::vector<std::uint8_t> StringToByteArray(std::string_view hex);
  /// Each byte as two upper-case hex digits and one blank ({0x0A, 0xFF} -> "0A FF ").
  static std::string FormatBytes(std::span<const std::uint8_t> bytes);
  /// The bytes last to first as upper-case hex ({0x01, 0xAB} -> "AB01").
  static std::string BytesTo16String(std::span<const std::uint8_t> bytes);
  /// Second blank-separated field of an HTTP status line as an integer ("HTTP/1.1 404 Not
  /// Found" -> 404); WireError when there is none.
  static int ParseResponseCode(std::string_view statusLine);

  /// The "p" form field of a request: `json` without tab, LF and CR, encrypted, lower-case hex.
  static std::string EncodeRequestPayload(std::string_view json);
  /// The envelope JSON of a reply body: L/2 bytes from hex pairs of either case (a last odd
  /// character is ignored), decrypted. A non-hex pair, an empty body and a cipher text that
  /// does not decrypt are WireErrors.
  static std::string DecodeReplyBody(std::string_view body);

  // ---- Time ---------------------------------------------------------------------------

  /// A plain clock value (no time zone), millisecond precision.
  using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

  /// Offset (s) of the server clock from the device's UTC clock; 0 until a login reply sets
  /// it. 64-bit so that neither the offset nor the times built from it overflow in 2038.
  static std::int64_t m_iServerTimeStamp;

  /// The device's UTC clock plus the server offset, in whole seconds since 1970.
  static std::int64_t GetServerTime();
  /// Whole seconds (floor) from 1970-01-01 00:00:00 to `t`.
  static std::int64_t DateTimeToSecondTime(DateTime t);
  /// 1970-01-01 00:00:00 plus `seconds`.
  static DateTime SecondTimeToDateTime(std::int64_t seconds);
  /// The device's current UTC time (platform clock).
  static DateTime GetUtcNow();

  // ---- Text ---------------------------------------------------------------------------

  /// "" below one day, else the day prefix (days, the text of "DAY", one space).
  static std::string GetStringDayBySecond(float duration);
  /// The day prefix from one day on, then hours, minutes and seconds with unit words.
  static std::string GetStringTimeBySecond(float duration);
  /// The day prefix from one day on, then "hh:mm:ss".
  static std::string GetTimeBySecond(float duration);
  /// "mm:ss" with whole hours dropped.
  static std::string GetMinLimitTimeBySecond(float duration);

  /// Stands for a byte sequence that is not UTF-8; no check allows it.
  static constexpr char32_t kInvalidCharacter = 0xFFFD;
  /// Code points of a UTF-8 text; each undecodable byte gives kInvalidCharacter.
  static std::u32string DecodeUtf8(std::string_view text);
  static bool IsKorean(char32_t c);
  static bool IsEnglish(char32_t c);
  static bool IsNumeric(char32_t c);
  static bool IsChinese(char32_t c);
  static bool IsJapanese(char32_t c);
  /// True when `c` occurs in `allowed`.
  static bool IsAllowedCharacter(char32_t c, std::string_view allowed);
  /// Every character is Hangul, a Latin letter, a digit, a space, a CJK ideograph or kana.
  static bool NickNameCheck(std::string_view text);
  /// Every character is a Latin letter or a digit.
  static bool MappingIdCheck(std::string_view text);
  /// No character is Hangul, a CJK ideograph or kana.
  static bool MappingPasswordCheck(std::string_view text);
  /// Percent-encodes the UTF-8 bytes (all but A-Z a-z 0-9 - _ . ~); a space is "%20".
  static std::string EscapeURL(std::string_view text);
  /// The build's client version plus 100, its first three digits joined by "." ("1.5.1").
  static std::string GetClientVer();

  // ---- Cells (defined in src/data, where the cell kinds are) ----------------------------

  /// The header line cut at ";" (the last character of the last name, the CR of its line
  /// end, dropped), each name to its position; a repeated name takes the later position.
  static std::vector<std::pair<std::string, int>> SplitField(std::string_view header);
  /// An integer-list cell ("[1,2]"); a CellError when it is not one.
  static std::vector<std::int32_t> GetIntOneArrayStr(std::string_view strArray);
  /// A float-list cell.
  static std::vector<float> GetFloatOneArrayStr(std::string_view strArray);
  /// An integer-grid cell of width `size`: one row per inner array, short rows filled with 0.
  static IntGrid GetIntTwoArrayStr(std::string_view strArray, int size);

  // ---- Device ---------------------------------------------------------------------------

  /// Draws from a weighted rate table: rows of (value, weight), read as `table.At(row, 0)`
  /// and `table.At(row, 1)` for rows 0..`table.GetLength(0)`-1. r is a uniform integer in
  /// 1..sum of the weights (1 when the sum is 0 or less); the weights are subtracted in row
  /// order and the first row that brings r to 0 or below gives the value; none gives 0.
  template <typename Table>
  static int GetTwoArrayRandomValue(const Table& table) {
    return GetTwoArrayRandomValue(table, &RandomRangeInclusive);
  }
  /// The same with the draw of r given: `draw(1, sum)` returns an integer in 1..sum.
  template <typename Table>
  static int GetTwoArrayRandomValue(const Table& table, const std::function<int(int, int)>& draw) {
    const int rows = table.GetLength(0);
    std::int64_t sum = 0;
    for (int i = 0; i < rows; ++i) {
      sum += table.At(i, 1);
    }
    // The engine's draw takes 32-bit bounds; a larger sum is drawn within them.
    const int top = sum > 0x7FFFFFFE ? 0x7FFFFFFE : static_cast<int>(sum);
    std::int64_t r = top <= 0 ? 1 : draw(1, top);
    for (int i = 0; i < rows; ++i) {
      r -= table.At(i, 1);
      if (r <= 0) {
        return table.At(i, 0);
      }
    }
    return 0;
  }
  /// A uniform integer in lo..hi inclusive from the engine's random source (lo when hi < lo).
  static int RandomRangeInclusive(int lo, int hi);
  /// A random unit direction: the up vector (0, 1) turned counter-clockwise by a uniform
  /// whole angle of 0 to 360 degrees inclusive, (-sin a, cos a).
  static engine::Vector2 GetRandomMoveDir();

  /// Fill colour of a preset (alpha 1); white for a value outside the list.
  static engine::ui::Color GetColor(ColorPreset preset);
  /// Outline colour of a preset (alpha 1); white for a value outside the list.
  static engine::ui::Color GetOutLineColor(ColorPreset preset);

  /// Build settings of the store link and the support mail.
  struct BuildSettings {
    std::string m_strStoreHost = "https://play.google.com";
    std::string m_strPackageId = "com.example.shelter";
    std::string m_strGameTitle = "Shelter";
    std::string m_strSupportMail = "support@example.com";
    /// The publisher's social-media page ("cafe_url").
    std::string m_strCafeUrl = "https://cafe.example.com/shelter";
  };
  /// Takes "store_host", "package_id", "game_title" and "support_mail" from `config`
  /// (keys that are absent keep their defaults).
  static void SetBuildSettingsFromConfig(const platform::Config& config);
  static BuildSettings& GetBuildSettings();
  /// Back to the defaults (tests).
  static void ResetBuildSettings();

  /// The store page: store host + "/store/apps/details?id=" + package id.
  static std::string GetGameMarketLink();
  /// The "mailto:" address of the support mail (subject and body escaped). The body carries
  /// the user serial, never the channel id: for a guest that id is its login credential.
  static std::string BuildInquireMailUrl();
  /// Opens the support mail draft through the device.
  static void InQuireOpen();
  /// Gives every UI label below `root` (depth first; the root itself excluded) `font` as its
  /// font. Each scene's start passes its UI root and its controller's font.
  static void FontChange(engine::GameObject& root, std::string_view font);
  /// Asks the device to end the application.
  static void Quit();
  /// Logging is off in this build: all three do nothing.
  static void ShowLog(bool value);
  static void ShowLog(std::string_view text);
  static void ShowLog(const char* text);
  static void ShowLog(int value);
};
