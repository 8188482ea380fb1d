/*
 * Reads a built-in language table from the content folder and adds its rows to LanguageManager.
 * Both init methods pass through ReadResource, which finds the file with ResourcePath, and then
 * LoadText, which hands a TableReader to AddLanguageRows. FixLanguageInit empties the store, so it
 * must run first.
 */
#include "data/BuiltInLanguage.h"

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "frame/LanguageManager.h"
#include "platform/ContentDir.h"

namespace {

std::string ReadResource(std::string_view resource, const std::filesystem::path& contentDir) {
  const std::filesystem::path path = BuiltInLanguage::ResourcePath(resource, contentDir);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw TableError("built-in table '" + std::string(resource) + "' not found at " + path.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

}  // namespace

std::filesystem::path BuiltInLanguage::DefaultContentDir() { return platform::ContentDir(); }

std::filesystem::path BuiltInLanguage::ResourcePath(std::string_view resource,
                                                    const std::filesystem::path& contentDir) {
  const std::filesystem::path lang = contentDir / "lang";
  std::filesystem::path full = lang / std::filesystem::path(std::string(resource) + ".txt");
  // With the error_code overload a failed check counts as "does not exist" instead of throwing,
  // and the shorter path is tried.
  std::error_code ec;
  if (std::filesystem::exists(full, ec)) {
    return full;
  }
  const std::size_t slash = resource.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? resource : resource.substr(slash + 1);
  return lang / std::filesystem::path(std::string(last) + ".txt");
}

void BuiltInLanguage::LoadText(std::string_view resource, std::string_view text, bool clearFirst) {
  // Built before the clearing, so an exception from the constructor leaves the old texts in place.
  TableReader reader(resource, text);
  if (clearFirst) {
    LanguageManager::GetInst().ClearTexts();
  }
  AddLanguageRows(reader);
}

void BuiltInLanguage::FixLanguageInit(const std::filesystem::path& contentDir) {
  const std::string text = ReadResource(kFixResource, contentDir);
  LoadText(kFixResource, text, true);
}

// Nothing is emptied here, so an id also present in the first table, or a second run without
// FixLanguageInit between, ends in a TableError.
void BuiltInLanguage::WebErrorLanguageInit(const std::filesystem::path& contentDir) {
  const std::string text = ReadResource(kWebErrorResource, contentDir);
  LoadText(kWebErrorResource, text, false);
}
