// Building a data directory: the layout of what it writes and the faults it refuses.
#include <gtest/gtest.h>

#include "build.h"
#include "core/records.h"
#include "data_tool/tool_fixture.h"

namespace qf::data_tool {
namespace {

using test::Files;
using test::ScratchFolder;

// Builds a source that is expected to be sound and returns the files by name. Errors fail the test
// with their texts but do not stop it, since a fatal assertion cannot be used in a function that
// returns a value. Warnings are not looked at.
Files Built(const std::filesystem::path& source) {
  Files files;
  BuildReport report;
  for (auto& [name, bytes] : BuildDataFiles(source, {}, &report)) files[name] = bytes;
  EXPECT_EQ(report.faults.errors(), 0) << testing::PrintToString(report.faults.shown());
  return files;
}

// Splits text in which each line, the last included, must end in CR LF. For "A\r\nB\r\n" the first
// end is 1 and start moves to 3, the second end is 4 and start moves to 6, the size, which ends
// the loop. Empty text gives no lines.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    // Without this break, npos + 2 would wrap round to 1 and the loop would go over the same text
    // again without end.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(BuildTest, NumbersEachCategorysRecordsInItemOrder) {
  ScratchFolder source;
  Files files = test::MinimalSource();
  // A row with an empty description is a further offer for the item above it. First has three
  // offers, Second one and Third two, which gives the references 1~3, 4~1 and 5~2: first record
  // number, then count.
  files["386.csv"] =
      "description,vendor,price\n"
      "First,2,1299.00\n,1,1250\n,2,1.5\n"
      "\"Second, with comma\",1,-0.05\n"
      "Third *,2,99999.99\n,1,0\n";
  test::WriteFiles(source.path(), files);
  const Files built = Built(source.path());

  EXPECT_EQ(built.at("386.SVV"), "First|1~3\r\nSecond, with comma|4~1\r\nThird *|5~2\r\n");
  const std::string& prices = built.at("386.RND");
  // Fatal, because the loop below cuts six records out of this string.
  ASSERT_EQ(prices.size(), 6u * kPriceRecordLength);
  // Vendor and price in whole cents, in the order of the source rows: 1299.00 is 129900, 1.5 is
  // 150 and -0.05 is -5. 99999.99 is the dearest price that fits; one cent more is refused in the
  // fault cases below.
  const std::pair<std::int32_t, std::int32_t> expected[] = {{2, 129900}, {1, 125000}, {2, 150},
                                                            {1, -5},     {2, 9999999}, {1, 0}};
  for (std::size_t i = 0; i < 6; ++i) {
    // Record numbers start at 1 but offsets at 0, so record i + 1 begins at i *
    // kPriceRecordLength.
    const PriceRecord record = DecodePriceRecord(prices.substr(i * kPriceRecordLength, kPriceRecordLength));
    EXPECT_EQ(record.vendor, expected[i].first) << i;
    EXPECT_EQ(record.price, expected[i].second) << i;
  }
  EXPECT_EQ(built.at("VENDORS.RE2").size(), 2u * kVendorRecordLength);
  // The second record is vendor 2. Its name of 13 characters is padded with 12 blanks to the
  // field's 25.
  EXPECT_EQ(DecodeVendorRecord(built.at("VENDORS.RE2").substr(kVendorRecordLength)).name, "Second Vendor            ");
}

TEST(BuildTest, LeavesVendorNumbersNotListedBlankAndConvertsTexts) {
  ScratchFolder source;
  Files files = test::MinimalSource();
  // The numbers are out of order and 3 is left out. A vendor's place in the file follows from its
  // number, so the highest number, 4, decides the length.
  files["vendors.csv"] = "number,name,phone1,phone2\n4,Fourth,(612) 555-0104,\n1,Café Müller,,\n2,Second,,\n";
  // Holds a byte order mark, a line ending in CR LF, one ending in LF and a last line with no end.
  // The mark must disappear and all three lines must end in CR LF.
  files["HelloPUB"] = "\xEF\xBB\xBF╔═╗ Café\r\n║ ½ ║\n╚═╝";
  test::WriteFiles(source.path(), files);
  const Files built = Built(source.path());

  const std::string& vendors = built.at("VENDORS.RE2");
  ASSERT_EQ(vendors.size(), 4u * kVendorRecordLength);
  // In code page 437 é is 82 and ü is 81 in hexadecimal, one byte each, so the name takes 11 bytes
  // and 14 blanks fill the field of 25.
  EXPECT_EQ(DecodeVendorRecord(vendors.substr(0, kVendorRecordLength)).name, "Caf\x82 M\x81ller" + std::string(14, ' '));
  // Vendor 3 sits at offset 2 * kVendorRecordLength and must equal a record encoded from three
  // empty fields.
  EXPECT_EQ(vendors.substr(2 * kVendorRecordLength, kVendorRecordLength), EncodeVendorRecord({"", "", ""}));
  EXPECT_EQ(DecodeVendorRecord(vendors.substr(3 * kVendorRecordLength)).phone1, "(612) 555-0104   ");
  EXPECT_EQ(built.at("HelloPUB"), "\xC9\xCD\xBB Caf\x82\r\n\xBA \xAB \xBA\r\n\xC8\xCD\xBC\r\n");
}

TEST(BuildTest, RefusesFaultsNamingTheirPlace) {
  const std::string item = "description,vendor,price\n";
  const std::string fiftySix(56, 'x');
  std::string twentyOneColours;
  for (int i = 0; i < 21; ++i) twentyOneColours += "7\n";
  struct Case {
    std::string file;
    std::string content;
    std::string message;  // what the error says after the source folder
  };
  const Case cases[] = {
      {"XT.csv", item + "\"Open,1,10.00\n",
       "XT.csv:2:1: a quoted field starting at line 2 column 1 is never closed: close it, or write the quote twice "
       "inside it"},
      {"XT.csv", item + "A,1\n", "XT.csv:2: 2 fields, 3 expected"},
      {"XT.csv", "desc,vendor,price\nA,1,1.00\n",
       "XT.csv:1: no column \"description\"; the header holds \"desc\", \"vendor\", \"price\" and needs "
       "description, vendor, price"},
      {"XT.csv", item + "A,1,10.005\n", "XT.csv:2:5: the price \"10.005\" is not dollars"},
      {"XT.csv", item + "A,1,21474837.00\n", "XT.csv:2:5: the price \"21474837.00\" is not dollars"},
      {"XT.csv", item + "A,1,100000.00\n", "XT.csv:2:5: the price \"100000.00\" is too wide"},
      {"XT.csv", item + "\n\nA,1,1.00\n" + fiftySix + ",1,1.00\n",
       "XT.csv:5:1: the description has 56 characters, more than the 55"},
      {"XT.csv", item + "A,3,1.00\n", "XT.csv:2:3: vendor 3 is not in vendors.csv"},
      {"XT.csv", item + "A,one,1.00\n", "XT.csv:2:3: the vendor number \"one\" is not a whole number"},
      {"XT.csv", item + ",1,1.00\n", "XT.csv:2:1: the first offer has no description"},
      {"XT.csv", item + "A|B,1,1.00\n", "XT.csv:2:2: the character \"|\" is code 124"},
      {"XT.csv", item + "\"Tab\tin\",1,1.00\n", "XT.csv:2:5: the character \"\xE2\x97\x8B\" is code 9 of code page 437, a control code"},
      {"XT.csv", item + "Caf\xC3\xA9\xE2\x82\xAC,1,1.00\n",
       "XT.csv:2:5: the character \"\xE2\x82\xAC\" (U+20AC) is not in code page 437"},
      {"XT.csv", item + "Bad \xFF,1,1.00\n", "XT.csv:2:5: malformed UTF-8"},
      {"vendors.csv", "number,name,phone1,phone2\n1,Twenty-six characters long,,\n",
       "vendors.csv:2:3: the vendor name has 26 characters, more than the 25"},
      {"vendors.csv", "number,name,phone1,phone2\n1,A,(612) 555-0101 ext 9,\n",
       "vendors.csv:2:5: the telephone number has 20 characters, more than the 17"},
      {"vendors.csv", "number,name,phone1,phone2\n1,A,,\n1,B,,\n", "vendors.csv:3:1: vendor 1 is listed twice"},
      {"vendors.csv", "number,name,phone1,phone2\n0,A,,\n", "vendors.csv:2:1: the vendor number \"0\""},
      {"ZQMenu", "Fine\nKeys \xE2\x86\x92 here\n", "ZQMenu:2:6: the character \"\xE2\x86\x92\" is code 26"},
      {"HelloPUB", "a\nb\n\xE2\x9C\x93\n", "HelloPUB:3:1: the character \"\xE2\x9C\x93\" (U+2713) is not in code page 437"},
      {"ZQPage1", std::string(70, 'w') + "\n", "ZQPage1:1: 70 characters, more than the 69"},
      {"ZQOrdPUB", std::string(81, 'w') + "\n", "ZQOrdPUB:1: 81 characters, more than the 80"},
      {"HelloPUB", std::string(25, '\n'), "HelloPUB: 25 lines, more than the 24"},
      {"ZQSearch", std::string(401, '\n'), "ZQSearch: 401 lines, more than the 400"},
      {"zqcolors", twentyOneColours, "zqcolors: 21 lines; the colour file needs 22"},
      {"zqcolors", "1\n2\n3\n16 bright\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n0\n7\n0\n7\n14\n1\n.\n",
       "zqcolors:4: the colour 16 is outside 0-15"},
  };
  for (const auto& c : cases) {
    // Some contents run to hundreds of characters, so the trace shows only the first 60.
    SCOPED_TRACE(c.file + ": " + c.content.substr(0, 60));
    ScratchFolder source;
    Files files = test::MinimalSource();
    files[c.file] = c.content;
    test::WriteFiles(source.path(), files);
    BuildReport report;
    // One error is enough to make the whole result empty: no partial set of files is handed on.
    EXPECT_EQ(BuildDataFiles(source.path(), {}, &report), FileSet{});
    ASSERT_FALSE(report.faults.shown().empty());
    // Joining the source path and the message gives "<source>/XT.csv:2: ...". Only the beginning
    // is compared, so a case may leave off the rest of the message, and faults after the first are
    // not checked.
    EXPECT_TRUE(report.faults.shown().front().starts_with((source.path() / c.message).string()))
        << report.faults.shown().front();
  }
}

TEST(SampleTest, HasEnoughToPageAndToShowEveryKindOfItem) {
  const Files built = Built(test::SampleSource());
  EXPECT_EQ(built.size(), 20u);
  EXPECT_GE(CrLfLines(built.at("386.SVV")).size(), 60u);
  EXPECT_EQ(built.at("VENDORS.RE2").size(), 12u * kVendorRecordLength);
  double mostPrices = 0;
  int dealersOnly = 0;
  for (const char* category : {"XT", "286", "386", "486", "OTHERS"}) {
    SCOPED_TRACE(category);
    // The record number at which the next item has to begin. It is a double because the counts of
    // an ItemLine are.
    double next = 1;
    for (const auto& line : CrLfLines(built.at(std::string(category) + ".SVV"))) {
      const ItemLine item = ParseItemLine(line);
      // The items must cover the price file without gap or overlap: after 1~3 the next one has to
      // start at 4.
      EXPECT_EQ(item.first, next) << line;
      EXPECT_GE(item.count, 2) << line;
      next = item.first + item.count;
      mostPrices = std::max(mostPrices, item.count);
      if (item.description.find('*') != std::string::npos) ++dealersOnly;
    }
    // After the last item, next is one past the last record, so next - 1 is the number of records
    // the file must hold.
    EXPECT_EQ(built.at(std::string(category) + ".RND").size(), static_cast<std::size_t>(next - 1) * kPriceRecordLength);
  }
  EXPECT_GT(mostPrices, 6);
  EXPECT_GE(dealersOnly, 3);
}

TEST(BuildTest, MissingSourceFileIsNamed) {
  ScratchFolder source;
  Files files = test::MinimalSource();
  files.erase("ZQPage2");
  test::WriteFiles(source.path(), files);
  BuildReport report;
  BuildDataFiles(source.path(), {}, &report);
  // Compared whole, so the missing file must be the only fault. It has no line number, as there is
  // no line to point at.
  EXPECT_EQ(report.faults.shown(), std::vector<std::string>{(source.path() / "ZQPage2").string() + ": missing"});
}

}  // namespace
}  // namespace qf::data_tool
