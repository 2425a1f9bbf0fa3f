// The reading rules of list lines, price records, vendor records and colour lines.
#include <gtest/gtest.h>

#include <string>

#include "core/colour_scheme.h"
#include "core/records.h"

namespace qf {
namespace {

// A list line and the parts expected of it. Without a bar the whole line is the description and
// the reference is empty, but a count is still read: "No bar~3" gives 3.
struct ItemLineCase {
  std::string line;
  bool hasBar;
  std::string description;
  std::string reference;
  double first;
  double count;
};

// The first bar splits the line, so "Two|5|9~2" keeps "5|9~2" as its reference. Each number is
// read from the start of its text up to the first character that does not belong to it: "120~4 and
// more" gives 120 and 4, and "abc" gives 0.
TEST(ItemLineTest, ReadsDescriptionAndBothNumbers) {
  const ItemLineCase cases[] = {
      {"Modem 2400 baud|12~1", true, "Modem 2400 baud", "12~1", 12, 1},
      {"Modem|12~1", true, "Modem", "12~1", 12, 1},
      {"Printer 9-pin|120~4 and more", true, "Printer 9-pin", "120~4 and more", 120, 4},
      {"Gap| \t 7~ 3", true, "Gap", " \t 7~ 3", 7, 3},
      {"Text|abc~2", true, "Text", "abc~2", 0, 2},
      {"Two|5|9~2", true, "Two", "5|9~2", 5, 2},
      {"No count|5", true, "No count", "5", 5, 0},
      // A "~" in the description is its text: the count follows the reference's, as unpacking reads it.
      {"Tilde~first|8~2", true, "Tilde~first", "8~2", 8, 2},
      {"No bar~3", false, "No bar~3", "", 0, 3},
      {"No bar at all", false, "No bar at all", "", 0, 0},
      {"", false, "", "", 0, 0},
      {"|1~1", true, "", "1~1", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ItemLine item = ParseItemLine(c.line);
    EXPECT_EQ(item.hasBar, c.hasBar);
    EXPECT_EQ(item.description, c.description);
    EXPECT_EQ(item.reference, c.reference);
    // The numbers are small and whole, hence exact in a double, so plain equality will do.
    EXPECT_EQ(item.first, c.first);
    EXPECT_EQ(item.count, c.count);
  }
}

// A record is two signed 32-bit integers, low byte first: FA 00 00 00 is 250 and 39 FF FF FF is
// -199. Missing bytes count as zero, so 02 01 alone is vendor 2 + 1 * 256 = 258 with price 0.
TEST(PriceRecordTest, ReadsLittleEndianFieldsAndZerosPastTheEnd) {
  struct Case {
    std::string bytes;
    std::int32_t vendor;
    std::int32_t price;
  };
  // The lengths are spelled out because the literals hold zero bytes, at which a string built
  // without a length would end.
  const Case cases[] = {
      {std::string("\x03\x00\x00\x00\xFA\x00\x00\x00", 8), 3, 250},
      {std::string("\x01\x00\x00\x00\x39\xFF\xFF\xFF", 8), 1, -199},
      {std::string("\xFF\xFF\xFF\x7F\x00\x00\x00\x80", 8), 2147483647, -2147483647 - 1},
      {std::string("\x02\x01", 2), 258, 0},  // a last record cut short
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    const PriceRecord record = DecodePriceRecord(c.bytes);
    EXPECT_EQ(record.vendor, c.vendor);
    EXPECT_EQ(record.price, c.price);
    // A decoded record does not tell how many bytes it came from, so only full records can be
    // compared after encoding.
    if (c.bytes.size() == kPriceRecordLength) {
      EXPECT_EQ(EncodePriceRecord(record), c.bytes);
    }
  }
}

// The layout is 4 zero bytes, a name of 25, two phone numbers of 17 each and 5 zero bytes, 68 in
// all. Short texts are filled with blanks on the right.
TEST(VendorRecordTest, FieldsSitAtTheirOffsetsAndKeepTheirBlanks) {
  const VendorRecord written{"Bayside Micro Outlet", "(415) 555-0142", "(800) 555-0107"};
  const std::string bytes = EncodeVendorRecord(written);
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kVendorRecordLength));
  EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes.substr(4, 25), "Bayside Micro Outlet     ");
  EXPECT_EQ(bytes.substr(29, 17), "(415) 555-0142   ");
  EXPECT_EQ(bytes.substr(46, 17), "(800) 555-0107   ");
  EXPECT_EQ(bytes.substr(63), std::string(5, '\0'));

  // Decoding does not trim: a caller that wants the bare name must remove the blanks itself.
  const VendorRecord read = DecodeVendorRecord(bytes);
  EXPECT_EQ(read.name, "Bayside Micro Outlet     ");
  EXPECT_EQ(read.phone2, "(800) 555-0107   ");

  // Fields read from nothing keep their full width but hold zero bytes, not blanks, so trimming
  // blanks would not empty them.
  const VendorRecord pastEnd = DecodeVendorRecord("");
  EXPECT_EQ(pastEnd.name, std::string(25, '\0'));
  EXPECT_EQ(pastEnd.phone1, std::string(17, '\0'));
}

// Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Text without a leading number
// gives 0, and 99999 is held at 32767.
TEST(ColourLineTest, TakesTheRoundedNumberAtTheStart) {
  const std::pair<std::string, int> cases[] = {
      {"1  blue", 1}, {"letters only", 0}, {" 7.6", 8}, {"2.5", 2}, {"3.5", 4},
      {"", 0},        {"15 NormalFore", 15}, {"-1", -1}, {"99999", 32767},
  };
  for (const auto& [line, value] : cases) EXPECT_EQ(ColourLineValue(line), value) << line;
}

}  // namespace
}  // namespace qf
