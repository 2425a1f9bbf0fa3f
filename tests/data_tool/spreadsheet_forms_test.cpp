// Tables as spreadsheets write them: each form builds into the sample's form or fails with its message.
#include <gtest/gtest.h>

#include "build.h"
#include "data_tool/tool_fixture.h"

namespace qf::data_tool {
namespace {

using test::Files;
using test::ScratchFolder;

// The table every form below writes in its own way: "Café" is é in code page 437.
const std::string kPlainTable =
    "description,vendor,price\n"
    "Café 386,2,1299.00\n"
    ",1,1250.50\n"
    "Second,1,-5.00\n";

// The smallest source, its other tables priced in whole dollars, which every price form reads alike.
Files Source() {
  Files files = test::MinimalSource();
  // The options hold for every table of the source, not just the one under test. A price such as
  // 99.50 here would be refused in the cases with a decimal comma. The separator is another
  // matter: unless an option sets it, these tables are read with commas beside a 386.csv with
  // semicolons.
  for (const char* category : {"XT", "286", "386", "486", "OTHERS"}) {
    files[std::string(category) + ".csv"] = "description,vendor,price\nPlain machine,1,100\n,2,99\n";
  }
  return files;
}

struct Built {
  Files files;
  std::vector<std::string> warnings;
};

// Builds in this process, without starting the tool, and returns the data files by name. The
// scratch source is deleted on return, so the bytes are copied into the result first.
Built BuildWith(const std::string& table, const BuildOptions& options, const std::string& name = "386.csv") {
  ScratchFolder source;
  Files files = Source();
  files[name] = table;
  test::WriteFiles(source.path(), files);
  BuildReport report;
  Built built;
  for (auto& [file, bytes] : BuildDataFiles(source.path(), options, &report)) built.files[file] = bytes;
  // A warning is allowed and an error is not. EXPECT lets the caller go on to compare the files,
  // and the message prints what was reported.
  EXPECT_EQ(report.faults.errors(), 0) << testing::PrintToString(report.faults.shown());
  for (auto& warning : report.faults.shown()) {
    // Keeps the text from the table's name on. A warning about another file has no such name: find
    // gives npos, substr throws, and the test fails, so a stray warning does not pass unseen.
    built.warnings.push_back(warning.substr(warning.find(name)));  // without the scratch folder
  }
  return built;
}

// Takes a plain function pointer, to which a lambda without captures converts. This lets the
// constants below be const although an option is set after construction.
BuildOptions With(void (*set)(BuildOptions&)) {
  BuildOptions options;
  set(options);
  return options;
}

const BuildOptions kPlain;
const BuildOptions kCp1252 = With([](BuildOptions& o) { o.encoding = SourceEncoding::Cp1252; });
const BuildOptions kLatin1 = With([](BuildOptions& o) { o.encoding = SourceEncoding::Latin1; });
const BuildOptions kDecimalComma = With([](BuildOptions& o) { o.decimalComma = true; });
const BuildOptions kGrouped = With([](BuildOptions& o) { o.groupRepeated = true; });
const BuildOptions kSemicolon = With([](BuildOptions& o) { o.separator = ';'; });

TEST(SpreadsheetFormsTest, EachFormBuildsAsThePlainTable) {
  // The reference for all cases, built once. The whole set of files is compared with it, so a form
  // that disturbed another category would be found as well.
  const Built plain = BuildWith(kPlainTable, kPlain);
  struct Case {
    std::string what;
    std::string table;
    BuildOptions options;
    std::vector<std::string> warnings;
  };
  // The case with a byte order mark asks for Windows-1252 but holds UTF-8: the mark must win, or
  // the é would be read as two characters. In the case with empty rows, the row ",1,1250.50" after
  // ",," must still be a price of the item above, so an empty row does not end an item.
  const Case cases[] = {
      {"semicolons, CR LF, decimal comma",
       "description;vendor;price\r\nCafé 386;2;1.299,00\r\n;1;1250,50\r\nSecond;1;-5,00\r\n", kDecimalComma, {}},
      {"CR line ends", "description;vendor;price\rCafé 386;2;1299.00\r;1;1250.50\rSecond;1;-5\r", kPlain, {}},
      {"tabs", "description\tvendor\tprice\nCafé 386\t2\t1299.00\n\t1\t1250.50\nSecond\t1\t-5\n", kPlain, {}},
      {"header in another case, order and spacing",
       " Price ,VENDOR,Description\n1299.00,2,Café 386\n1250.50,1,\n-5.00,1,Second\n", kPlain, {}},
      {"an extra column",
       "description,notes,vendor,price,\nCafé 386,fast,2,1299.00,\n,,1,1250.50,\nSecond,,1,-5.00,\n", kPlain,
       {"386.csv:1: warning: the column \"notes\" is not read", "386.csv:1: warning: column 5 has no name and is not read"}},
      {"byte order mark", "\xEF\xBB\xBF" + kPlainTable, kCp1252, {}},
      {"Windows-1252", "description,vendor,price\nCaf\xE9 386,2,1299.00\n,1,1250.50\nSecond,1,-5.00\n", kCp1252, {}},
      {"Latin-1", "description,vendor,price\nCaf\xE9 386,2,1299.00\n,1,1250.50\nSecond,1,-5.00\n", kLatin1, {}},
      {"dollar signs and thousands separators",
       "description,vendor,price\nCafé 386,2,\"$1,299.00\"\n,1,$1250.5\nSecond,1,-$5\n", kPlain, {}},
      {"decimal comma with blanks and no separators",
       "description;vendor;price\nCafé 386;2;1 299,00\n;1;1250,5\nSecond;1;$-5\n", kDecimalComma, {}},
      {"empty rows between and after", "description,vendor,price\nCafé 386,2,1299.00\n,,\n,1,1250.50\nSecond,1,-5.00\n,,\n\"\",,\n",
       kPlain, {}},
      {"repeated descriptions, grouped",
       "description,vendor,price\nCafé 386,2,1299.00\nCafé 386,1,1250.50\nSecond,1,-5.00\n", kGrouped, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Built built = BuildWith(c.table, c.options);
    EXPECT_EQ(built.files, plain.files);
    EXPECT_EQ(built.warnings, c.warnings);
  }
}

TEST(SpreadsheetFormsTest, RepeatedDescriptionsWithoutGroupingAreItemsAndOneWarning) {
  const Built built = BuildWith(
      "description,vendor,price\nA,1,1.00\nA,2,2.00\nA,1,3.00\nB,1,4.00\nB,2,5.00\n", kPlain);
  // Without grouping each row is an item of its own with one price, so the records run from 1 to 5
  // and each count is 1. Grouped, the same rows would be two items, A with three prices and B with
  // two.
  EXPECT_EQ(built.files.at("386.SVV"), "A|1~1\r\nA|2~1\r\nA|3~1\r\nB|4~1\r\nB|5~1\r\n");
  EXPECT_EQ(built.warnings, std::vector<std::string>{
                                "386.csv:3: warning: 3 items repeat the description of the item before them: use "
                                "--group-repeated if these are more prices of one item"});
}

TEST(SpreadsheetFormsTest, RefusedFormsSayWhyAndWhatToDo) {
  struct Case {
    std::string file;
    std::string content;
    BuildOptions options;
    // Starts with the file's name, so that it can be joined to the source folder as a path when
    // compared.
    std::string message;  // after the source folder
  };
  const std::string item = "description,vendor,price\n";
  // In quotes the price is at column 6 and without them at 5, as the place is that of the text.
  // $99,999,999.00 is 9,999,999,900 cents, above the 2,147,483,647 a signed 32-bit number holds.
  // The hint about the decimal comma comes with "1299,5", which would be a price under that
  // option, and not with "12,34.00", which would be none either way.
  const Case cases[] = {
      {"386.csv", "description;vendor\nA;1\n", kPlain,
       "386.csv:1: no column \"price\"; the header holds \"description\", \"vendor\" and needs description, "
       "vendor, price"},
      {"vendors.csv", "number;name;phone1;phone2\n1;A;;\n", kSemicolon,
       "XT.csv:1: no column \"description\"; the header holds \"description,vendor,price\" and needs "
       "description, vendor, price"},
      {"386.csv", "description,vendor,price\rA,1,1.00\rB,x,1.00\r", kPlain,
       "386.csv:3:3: the vendor number \"x\" is not a whole number from 1 to 9999"},
      {"386.csv", "description,vendor,price,Price\nA,1,1,1\n", kPlain, "386.csv:1: the column \"price\" is named twice"},
      {"386.csv", item + "Caf\xE9,1,1.00\n", kPlain,
       "386.csv:2:4: malformed UTF-8; if the table was saved as Windows-1252 or Latin-1, build with "
       "--encoding cp1252 or --encoding latin1"},
      {"386.csv", item + "A,1,1.00\nB\x81,1,1.00\n", kCp1252,
       "386.csv:3:2: the byte 129 is no character of Windows-1252; is the file saved in another encoding?"},
      {"386.csv", item + "It\xE2\x80\x99s,1,1.00\n", kPlain,
       "386.csv:2:3: the character \"\xE2\x80\x99\" (U+2019) is not in code page 437; write ' instead"},
      {"386.csv", item + "A \xE2\x80\x94 B,1,1.00\n", kPlain,
       "386.csv:2:3: the character \"\xE2\x80\x94\" (U+2014) is not in code page 437; write - instead"},
      {"386.csv", item + "A,1,\"1.299,00\"\n", kPlain,
       "386.csv:2:6: the price \"1.299,00\" is not dollars such as 1299.00, $1,299.00 or -5; for a "
       "decimal comma, build with --decimal-comma"},
      {"386.csv", item + "A,1,\"1299,5\"\n", kPlain,
       "386.csv:2:6: the price \"1299,5\" is not dollars: its thousands separators are not in groups of "
       "three; for a decimal comma, build with --decimal-comma"},
      {"386.csv", item + "A,1,\"12,34.00\"\n", kPlain,
       "386.csv:2:6: the price \"12,34.00\" is not dollars: its thousands separators are not in groups "
       "of three"},
      {"386.csv", "description;vendor;price\nA;1;1299.00\n", kDecimalComma,
       "386.csv:2:5: the price \"1299.00\" is not dollars: its thousands separators are not in groups "
       "of three; for a decimal point, build without --decimal-comma"},
      {"386.csv", "description;vendor;price\nA;1;1.299,005\n", kDecimalComma,
       "386.csv:2:5: the price \"1.299,005\" is not dollars with at most two decimals (prices are whole "
       "cents)"},
      {"386.csv", item + "A,1,\"$99,999,999.00\"\n", kPlain,
       "386.csv:2:6: the price \"$99,999,999.00\" is not dollars within the 32-bit range of cents a price "
       "record holds"},
      {"386.csv", item + "A,1,$\n", kPlain,
       "386.csv:2:5: the price \"$\" is not dollars such as 1299.00, $1,299.00 or -5"},
      {"386.csv", item + "A,1,\"(5.00)\"\n", kPlain,
       "386.csv:2:6: the price \"(5.00)\" is in parentheses, the accountants' form of a negative price: write it "
       "-5.00"},
      {"ZQMenu", "help\nBad \xE9\n", kCp1252,
       "ZQMenu:2:5: malformed UTF-8; save the file as UTF-8 (--encoding names the encoding of the tables "
       "only)"},
      {"ZQMenu", std::string("A\0B\n", 4), kPlain,
       "ZQMenu:1:2: the character \" \" is code 0 of code page 437, which the program shows as a blank: "
       "write a blank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    ScratchFolder source;
    // Starts from the full source, so that the changed file is the reason for the first fault. The
    // case with the semicolon option differs: it makes vendors.csv readable and the tables with
    // commas not, and XT.csv is the first of them to be reported.
    Files files = Source();
    files[c.file] = c.content;
    test::WriteFiles(source.path(), files);
    BuildReport report;
    BuildDataFiles(source.path(), c.options, &report);
    // Must be an ASSERT: calling front() on an empty vector is undefined, so the test has to stop
    // here if nothing was reported.
    ASSERT_FALSE(report.faults.shown().empty());
    // Compares the first fault and leaves later ones open, since a case can give several, as the
    // semicolon option does for the other tables.
    EXPECT_EQ(report.faults.shown().front(), (source.path() / c.message).string());
  }
}

}  // namespace
}  // namespace qf::data_tool
