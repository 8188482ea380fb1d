// SubUtill's table-cell names: the header map and the array-cell readers give what the
// table reader gives.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/CellKinds.h"
#include "frame/SubUtill.h"

namespace {

TEST(SubUtillCells, SplitFieldMapsEachNameToItsLastPosition) {
  using Fields = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(SubUtill::SplitField("id;name;id\r"), (Fields{{"id", 2}, {"name", 1}}));
  // The last character of the line is always taken for the CR of its line end.
  EXPECT_EQ(SubUtill::SplitField("id;name"), (Fields{{"id", 0}, {"nam", 1}}));
}

TEST(SubUtillCells, ArrayCellsReadAsTheTableReaderReadsThem) {
  EXPECT_EQ(SubUtill::GetIntOneArrayStr("[3,7]"), (std::vector<std::int32_t>{3, 7}));
  EXPECT_EQ(SubUtill::GetFloatOneArrayStr("[0.5]"), (std::vector<float>{0.5f}));
  const IntGrid grid = SubUtill::GetIntTwoArrayStr("[[1,2],[3]]", 2);
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.At(1, 1), 0);
  EXPECT_THROW(SubUtill::GetIntOneArrayStr("[1e3]"), CellError);
}

}  // namespace
