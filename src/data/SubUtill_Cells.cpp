// SubUtill's table-cell routines: thin names over the table reader's header cut and the
// array-cell kinds, kept for the callers that use the SubUtill names.

#include <string>
#include <utility>
#include <vector>

#include "data/CellKinds.h"
#include "data/TableReader.h"
#include "frame/SubUtill.h"

std::vector<std::pair<std::string, int>> SubUtill::SplitField(std::string_view header) {
  // The reader cuts the header exactly as the table load does.
  const std::string text = std::string(header) + "\n";
  const TableReader reader("header", text);
  std::vector<std::pair<std::string, int>> fields;
  const std::vector<std::string_view> names = reader.HeaderNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name(names[i]);
    bool isRepeated = false;
    for (auto& field : fields) {
      if (field.first == name) {
        field.second = static_cast<int>(i);
        isRepeated = true;
      }
    }
    if (!isRepeated) fields.emplace_back(name, static_cast<int>(i));
  }
  return fields;
}

std::vector<std::int32_t> SubUtill::GetIntOneArrayStr(std::string_view strArray) { return cells::ReadIntList(strArray); }

std::vector<float> SubUtill::GetFloatOneArrayStr(std::string_view strArray) { return cells::ReadFloatList(strArray); }

IntGrid SubUtill::GetIntTwoArrayStr(std::string_view strArray, int size) { return cells::ReadIntGrid(strArray, size); }
