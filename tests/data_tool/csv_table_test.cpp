// Reading CSV as spreadsheets write it: fields, their places, and the forms refused.
#include <gtest/gtest.h>

#include "csv_table.h"

namespace qf::data_tool {
namespace {

// Each row's fields as "text@line:column", and the faults.
struct Read {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> faults;
};

// Reads the bytes to their end under the file name "t.csv", which the expected faults begin with.
// At most 8 fields of a row are kept, more than any row read through here has, so nothing is cut
// unnoticed.
Read ReadAll(std::string_view bytes, char separator = ',') {
  Faults faults;
  const std::string file = "t.csv";
  CsvReader reader(bytes, file, separator, faults);
  Read read;
  CsvRow row;
  while (reader.Next(row, 8)) {
    std::vector<std::string> fields;
    // The place is that of the text and not of the quote before it: in "a, b" in quotes at the
    // start of a line, the quote is column 1 and the field is reported at column 2.
    for (const auto& f : row.fields) fields.push_back(f.text + "@" + std::to_string(f.line) + ":" + std::to_string(f.column));
    read.rows.push_back(fields);
  }
  read.faults = faults.shown();
  return read;
}

TEST(CsvReaderTest, ReadsWhatSpreadsheetsWrite) {
  using Rows = std::vector<std::vector<std::string>>;
  struct Case {
    std::string what;
    std::string bytes;
    char separator;
    Rows rows;
  };
  // Columns count characters and not bytes. In the first case ¼ takes two bytes but one column, so
  // the separator after "drive" is column 15 and the next field starts at 16.
  const Case cases[] = {
      {"a quote inside an unquoted field is a character", "Mono 5\xC2\xBC\" drive;1;1195,00\n", ';',
       {{"Mono 5\xC2\xBC\" drive@1:1", "1@1:16", "1195,00@1:18"}}},
      {"blanks after a closing quote", "\"a, b\"  ,x\n", ',', {{"a, b@1:2", "x@1:10"}}},
      {"text after a closing quote belongs to the field", "\"10\"x,y\n", ',', {{"10x@1:2", "y@1:7"}}},
      {"a doubled quote, a line end and kept blanks inside quotes", "\" say \"\"hi\"\"\r\nok \",z", ',',
       {{" say \"hi\"\r\nok @1:2", "z@2:6"}}},
      {"blanks around unquoted fields, a last line without its end", "  a  , b\n\n \nc,", ',',
       {{"a@1:3", "b@1:8"}, {"c@4:1", "@4:3"}}},
      {"CR alone ends lines; columns count characters", "\xC3\xA9\xC3\xA9,x\rb", ',', {{"\xC3\xA9\xC3\xA9@1:1", "x@1:4"}, {"b@2:1"}}},
      {"tab as separator is no blank", "a\t\tb\n", '\t', {{"a@1:1", "@1:3", "b@1:4"}}},
      {"a byte order mark", "\xEF\xBB\xBFh\n", ',', {{"h@1:1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Read read = ReadAll(c.bytes, c.separator);
    EXPECT_EQ(read.rows, c.rows);
    EXPECT_EQ(read.faults, std::vector<std::string>{});
  }
}

TEST(CsvReaderTest, RefusesWhatCannotBeAFieldWithItsPlace) {
  // The fault names the opening quote, column 5 after "c," and two blanks, and not the end of
  // input where the reader noticed it. The open field takes in the rest of the bytes, so
  // "closed,x" makes no row of its own and two rows come back.
  const Read open = ReadAll("a,b\nc,  \"never\nclosed,x\n");
  EXPECT_EQ(open.faults, std::vector<std::string>{"t.csv:2:5: a quoted field starting at line 2 column 5 is never "
                                                  "closed: close it, or write the quote twice inside it"});
  EXPECT_EQ(open.rows.size(), 2u);

  const Read huge = ReadAll("a,b\n1," + std::string(kLongestField + 1, 'x') + ",2\nz\n");
  EXPECT_EQ(huge.faults, std::vector<std::string>{"t.csv:2:3: a field of more than 64 KiB, longer than any the data "
                                                  "holds: is a quote left open before it?"});
  ASSERT_EQ(huge.rows.size(), 3u);
  EXPECT_EQ(huge.rows[2], std::vector<std::string>{"z@3:1"});
}

TEST(CsvReaderTest, KeepsOnlyTheFieldsAskedForAndCountsTheRest) {
  Faults faults;
  const std::string file = "t.csv";
  // A million separators make 1,000,001 fields, all empty. The row counts them in full while
  // storing four, and it is returned with blank set, unlike an empty line, which is passed over.
  const std::string wide = std::string(1000000, ',') + "\n";
  CsvReader reader(wide, file, ',', faults);
  CsvRow row;
  ASSERT_TRUE(reader.Next(row, 4));
  EXPECT_EQ(row.fields.size(), 4u);
  EXPECT_EQ(row.count, 1000001u);
  EXPECT_TRUE(row.blank);
  EXPECT_FALSE(reader.Next(row, 4));
}

}  // namespace
}  // namespace qf::data_tool
