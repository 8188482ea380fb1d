#pragma once
// The two language tables built into the client, read at every start of the login scene
// so that the login screen and its error popups have texts before the archive arrives.

#include <filesystem>
#include <string_view>

/// Loaders of the built-in language tables "Csv_Pel/language_fix" and
/// "Csv_Pel/language_web_error" (text-table format, columns "id", "korean", "japanese")
/// into LanguageManager. Run FixLanguageInit, then WebErrorLanguageInit. A repeated id
/// or an unreadable file is a TableError.
class BuiltInLanguage {
 public:
  /// Resource names of the two tables.
  static constexpr std::string_view kFixResource = "Csv_Pel/language_fix";
  static constexpr std::string_view kWebErrorResource = "Csv_Pel/language_web_error";

  /// The content folder of the run (platform::ContentDir: the "content_dir" setting, or the
  /// folder "content" beside the executable).
  static std::filesystem::path DefaultContentDir();

  /// File of a built-in resource: <content>/lang/<resource>.txt, or, when that does not
  /// exist, <content>/lang/<last part of the resource>.txt.
  static std::filesystem::path ResourcePath(std::string_view resource,
                                            const std::filesystem::path& contentDir);

  /// Empties both text maps, then loads "Csv_Pel/language_fix".
  static void FixLanguageInit(const std::filesystem::path& contentDir = DefaultContentDir());
  /// Adds "Csv_Pel/language_web_error" without emptying.
  static void WebErrorLanguageInit(const std::filesystem::path& contentDir = DefaultContentDir());

  /// Adds the rows of one table text (named `resource` in errors), optionally emptying
  /// the text maps first.
  static void LoadText(std::string_view resource, std::string_view text, bool clearFirst);
};
