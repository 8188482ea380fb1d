/*
 * Pins down how semicolon-separated table text becomes typed cells. A reader takes the first line
 * as its header, binds columns by name, moves on with Next and then reads cells of the current
 * row; rows whose first cell is empty are passed over. Binding an unknown name is allowed, and the
 * error comes only when there is a row to read. Failures are TableErrors whose text names the
 * table and, for a bad cell, its line and column, so several tests compare parts of the message.
 * Tables from an archive go through ForAsset, which first refuses assets it cannot read as text.
 */
#include "data/TableReader.h"

#include <gtest/gtest.h>

#include "platform/archive/TextArchive.h"

namespace {

// The defaulted comparison lets a test compare whole vectors of rows at once.
struct Row {
  int32_t id;
  std::string name;
  bool operator==(const Row&) const = default;
};

/// Reads (id, name) rows the way every parser does: bind, then read by bound column.
std::vector<Row> ReadRows(std::string_view text) {
  TableReader reader("test", text);
  // Columns are bound once, before the first Next, and stay valid for every row. Binding by name
  // is what lets the variants below reorder or add columns.
  const TableColumn id = reader.Column("id");
  const TableColumn name = reader.Column("name");
  std::vector<Row> rows;
  while (reader.Next()) {
    rows.push_back({reader.Int(id), reader.Text(name)});
  }
  return rows;
}

// The rows every variant below must give, in this order.
const std::vector<Row> kBobAndAnn = {{7, "Bob"}, {8, "Ann"}};

TEST(TableReader, FormatVariantsGiveTheSameRows) {
  const char* texts[] = {
      "id;name\r\n7;Bob\r\n8;Ann\r\n",              // final line end
      "id;name\r\n7;Bob\r\n8;Ann",                  // none
      "id;name\r\n7;Bob\r\n;;;\r\n8;Ann\r\n",       // spacer row of separators
      "id;name\r\n\r\n7;Bob\r\n;x;y\r\n8;Ann\r\n",  // empty line, empty first cell
      "name;id\r\nBob;7\r\nAnn;8\r\n",              // columns in another order
      "id;extra;name\r\n7;q;Bob\r\n8;r;Ann\r\n",    // a column nobody reads
      "id;name\r\n7;Bob;more;cells\r\n8;Ann;x\r\n", // cells past the header
      "id;name;id\r\n0;Bob;7\r\n0;Ann;8\r\n",       // repeated name: the later wins
      "id;name\r\n7;Bob\n8;Ann\n",                  // rows without CR
  };
  for (const char* text : texts) {
    // The text is added to the message because the loop would otherwise not show which variant
    // failed.
    EXPECT_EQ(ReadRows(text), kBobAndAnn) << text;
  }
}

TEST(TableReader, HeaderAndCellsOfCrLfLines) {
  TableReader reader("t", "id;name\r\n7;Bob\r\n");
  EXPECT_EQ(reader.HeaderNames(), (std::vector<std::string_view>{"id", "name"}));
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Cells(), (std::vector<std::string_view>{"7", "Bob"}));
  EXPECT_EQ(reader.LineNumber(), 2u);
  EXPECT_FALSE(reader.Next());
}

TEST(TableReader, OnlyTheEndingCrIsDroppedAndBlanksStay) {
  // The row ends in two CRs and an LF. Only the CR right before the LF belongs to the line end, so
  // the cell keeps the other one, along with the CR in its middle and its outer blanks.
  TableReader reader("t", "id;text\r\n1; a\rb \r\r\n");
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Text(reader.Column("text")), " a\rb \r");
  // TextNoCr takes out both remaining CRs, the inner one too, but leaves the blanks: " a\rb \r"
  // becomes " ab ".
  EXPECT_EQ(reader.TextNoCr(reader.Column("text")), " ab ");
}

TEST(TableReader, LongLinesAreCutAtEverySeparatorWhereverItFalls) {
  // Rows of cells of 0 to 22 bytes, so that separators, CRs and line ends fall at every place
  // of a 16-byte step; each row's cells are checked against a plain cut of its line.
  std::string text = "a;b\r\n";
  std::vector<std::vector<std::string>> expected;
  for (int row = 0; row < 60; ++row) {
    std::vector<std::string> cells;
    // The label also keeps the first cell from being empty, since such a row would be skipped and
    // the expected rows would no longer line up.
    std::string line = "r" + std::to_string(row);
    cells.push_back(line);
    // Gives 2 to 8 cells with the label, under a header of two columns: Cells returns the extra
    // ones too.
    for (int cell = 0; cell < 1 + row % 7; ++cell) {
      // The length runs from 0 to 22. Row 9, cell 1 gives (45 + 3) % 23 = 2, so "xx", and the next
      // line turns it into "x" and a CR.
      std::string value(static_cast<std::size_t>((row * 5 + cell * 3) % 23), 'x');
      if (!value.empty() && row % 4 == 1) value[value.size() / 2] = '\r';  // a CR inside a cell stays
      line += ";" + value;
      cells.push_back(value);
    }
    const bool isLast = row == 59;
    // Mixes line ends in one text: LF alone after every third row, CR LF after the others. Row 59
    // gets none, so the last row must be found at the end of the text.
    text += line + (row % 3 == 0 ? "\n" : isLast ? "" : "\r\n");
    expected.push_back(cells);
  }
  TableReader reader("t", text);
  for (const std::vector<std::string>& cells : expected) {
    ASSERT_TRUE(reader.Next());
    // The cells are copied into strings because the expected ones are strings and the reader
    // returns views.
    EXPECT_EQ(std::vector<std::string>(reader.Cells().begin(), reader.Cells().end()), cells)
        << "line " << reader.LineNumber();
  }
  EXPECT_FALSE(reader.Next());
}

TEST(TableReader, HeaderOnlyOrEmptyTextHasNoRows) {
  // A header alone, a header ended by a lone CR, no text, and a lone line end. The constructor
  // accepts them all and Next simply finds no row; the empty text is an error only through
  // ForAsset.
  for (const char* text : {"id;name\r\n", "id;name\r", "", "\r\n"}) {
    TableReader reader("t", text);
    EXPECT_FALSE(reader.Next()) << text;
  }
  // A column the header lacks is not an error until a row reads it.
  TableReader reader("t", "id\r\n");
  // Column does not throw for an unknown name; it returns a column marked as missing. A table
  // without rows can therefore lack a column and still load.
  const TableColumn missing = reader.Column("nope");
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(missing.m_isMissing);
}

TEST(TableReader, RewindReadsTheSameRowsAgain) {
  TableReader reader("t", "id;name\r\n7;Bob\r\n;\r\n8;Ann\r\n");
  const TableColumn id = reader.Column("id");
  std::vector<int32_t> ids;
  for (int pass = 0; pass < 2; ++pass) {
    while (reader.Next()) {
      ids.push_back(reader.Int(id));
    }
    // Goes back to the first row, not to the header, and the column bound before the loop still
    // fits. The ";" row is skipped in both passes.
    reader.Rewind();
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{7, 8, 7, 8}));
}

TEST(TableReader, ErrorsNameTableLineAndColumn) {
  struct Case {
    const char* text;
    const char* column;
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {"id;name\r\n7;Bob\r\nx;Ann\r\n", "id", "table 'maps', line 3, column 'id': not an integer"},
      {"id;name\r\n7\r\n", "name", "line 2, column 'name': the row has 1 cells"},
      // A bound column the header lacks fails the table at its first row, naming the header.
      {"id;name\r\n7;Bob\r\n", "level", "table 'maps', line 1: the header lacks the column 'level'"},
      {"id;NAME\r\n7;Bob\r\n", "name", "the header lacks the column 'name'"},  // names are case-sensitive
  };
  for (const Case& c : cases) {
    TableReader reader("maps", c.text);
    // Stands outside the try block because binding must not throw, even for "level", which the
    // header lacks.
    const TableColumn column = reader.Column(c.column);
    try {
      while (reader.Next()) {
        reader.Int(reader.Column("id"));
        reader.Text(column);
      }
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const TableError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
}

TEST(TableReader, TypedCellsThroughBoundColumns) {
  TableReader reader("t",
                     "i;f;one;num;word;list;floats;grid\r\n"
                     " 5 ;1.25;2;2;TRUE;[1,2];[0.5];[[1,2],[3]]\r\n");
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.Int(reader.Column("i")), 5);
  EXPECT_EQ(reader.Float(reader.Column("f")), 1.25f);
  // The same cell value 2 is false for OneFlag, which wants a 1, but true for NumberFlag.
  EXPECT_FALSE(reader.OneFlag(reader.Column("one")));
  EXPECT_TRUE(reader.NumberFlag(reader.Column("num")));
  EXPECT_TRUE(reader.WordFlag(reader.Column("word")));
  EXPECT_EQ(reader.IntList(reader.Column("list")), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(reader.FloatList(reader.Column("floats")), (std::vector<float>{0.5f}));
  const IntGrid grid = reader.Grid(reader.Column("grid"), 2);
  EXPECT_EQ(grid.Rows(), 2);
  // The second list, [3], is shorter than the first, so its missing place reads as 0.
  EXPECT_EQ(grid.At(1, 1), 0);
  // A size of 1 is too small for this grid; it throws instead of cutting numbers off.
  EXPECT_THROW(reader.Grid(reader.Column("grid"), 1), TableError);
  // The cell holds 1.25 without brackets: a bare number is not taken as a list of one.
  EXPECT_THROW(reader.IntList(reader.Column("f")), TableError);
}

TEST(TableReader, ArchiveTablesInAFormThatCannotBeReadFailWithTheirReason) {
  struct Case {
    const char* text;
    bool isText;
    const char* expected;
  };
  const Case cases[] = {
      {"", true, "table 'maps' is empty"},
      {"id;name\r7;Bob\r8;Ann\r", true, "table 'maps' has lines that end in CR alone"},
      {"id;name\r\n7;B\xFF\r\n", false, "table 'maps' is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The reader's verdict on UTF-8 goes with the asset's text flag, which is false for the case
    // with the stray byte.
    platform::ArchiveAsset asset{"maps", c.isText, c.text};
    try {
      TableReader::ForAsset("maps", &asset);
      ADD_FAILURE() << "no error";
    } catch (const TableError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
  // A byte-order mark is dropped: the first column keeps its name.
  platform::ArchiveAsset bom{"maps", true, "\xEF\xBB\xBFid;name\r\n7;Bob\r\n"};
  TableReader reader = TableReader::ForAsset("maps", &bom);
  ASSERT_TRUE(reader.Next());
  // With the mark still in front, the first header name would not equal "id" and this read would
  // throw.
  EXPECT_EQ(reader.Int(reader.Column("id")), 7);
}

TEST(TableReader, ArrayCellNumbersWithAnExponentOrOutOfRangeNameTableLineAndColumn) {
  struct Case {
    const char* cell;
    bool isFloat;
    const char* expected;
  };
  const Case cases[] = {
      {"[1e3]", false, "number with an exponent \"1e3\""},
      {"[1,2E1]", false, "number with an exponent"},
      {"[99999999999999999999]", false, "number out of range"},
      {"[2147483648]", false, "is not an integer"},
      {"[0.5,1e40]", true, "number with an exponent"},
      {"[1.5E-3]", true, "number with an exponent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const std::string text = std::string("id;list\r\n1;[1]\r\n2;") + c.cell + "\r\n";
    TableReader reader("maps", text);
    const TableColumn list = reader.Column("list");
    try {
      while (reader.Next()) {
        if (c.isFloat) reader.FloatList(list); else reader.IntList(list);
      }
      ADD_FAILURE() << "no error";
    } catch (const TableError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("table 'maps', line 3, column 'list'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
  // Quoted digits and plain numbers still read.
  TableReader reader("maps", "id;list\r\n1;[\"7\",-3,0.0]\r\n");
  ASSERT_TRUE(reader.Next());
  // A quoted "7" counts as a number, and 0.0 passes as an integer because it has no fraction.
  EXPECT_EQ(reader.IntList(reader.Column("list")), (std::vector<int32_t>{7, -3, 0}));
}

TEST(TableReader, AssetThatIsMissingOrNotTextIsAnError) {
  EXPECT_THROW(TableReader::ForAsset("items", nullptr), TableError);
  // The text flag alone decides here.
  platform::ArchiveAsset binary{"items", false, ""};
  EXPECT_THROW(TableReader::ForAsset("items", &binary), TableError);
  platform::ArchiveAsset text{"items", true, "id\r\n1\r\n"};
  TableReader reader = TableReader::ForAsset("items", &text);
  EXPECT_TRUE(reader.Next());
}

}  // namespace
