// The price list as the user drives it: sample page, search, paging from the file and from
// memory, its messages, choosing items, and leaving.
#include "query/price_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/list_fixture.h"

namespace qf::test {
namespace {

// Each test writes a small category of items and prices, plays a key script through the whole
// program and checks the screens it leaves. Every <DUMP> in a script adds one snapshot, so the
// indexes given to snapshots.at() follow the order of the dumps, and adding or removing one shifts
// those after it. Text and Attr take rows and columns counted from 1: list entries fill rows 4 to
// 23, twenty to a page, and row 25 carries the prompt, the messages and the typed choice. A run's
// status is asserted before its snapshots are read, so a failed run reports its own error.
const std::string kPrompt = "Enter number of your choice,  PgDn or PgUp.  Also see function keys at top";
// Covers columns 3 to 78, which leaves out the frame in columns 1 and 80.
const std::string kBlankListRow = std::string(76, ' ');

std::string Repeat(std::string_view keys, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += keys;
  return s;
}

// The entry number and description a list row shows, as "n description" with blanks trimmed.
std::string ListRow(const Snapshot& s, int row) {
  // The number has columns 3 to 7 and the description columns 8 to 62, the widths in which a list
  // line is laid out; the price further right is not part of the result.
  std::string number = Text(s, row, 3, 5);
  std::string description = Text(s, row, 8, 55);
  auto trim = [](std::string t) {
    // The right end goes first. On an all-blank field find_last_not_of gives npos, and npos + 1
    // wraps to 0, so the whole text is erased and the second erase has nothing to do. A blank row
    // therefore comes back as a single space.
    t.erase(t.find_last_not_of(' ') + 1);
    t.erase(0, t.find_first_not_of(' '));
    return t;
  };
  return trim(number) + " " + trim(description);
}

bool StatusShows(const Snapshot& s, const std::string& message) {
  // Looks for the message anywhere in row 25, so its position and padding are not checked, but
  // blanks inside the message must match exactly.
  return Text(s, 25).find(message) != std::string::npos;
}

// With 25 items the page is full and five are left over, so row 23 must hold item 20. The first
// snapshot has the search window open over the sample; the second follows an ENTER on the empty
// first field, which searches for everything.
TEST(PriceList, SamplePageBehindTheSearchWindowThenTheFirstPage) {
  const auto r = RunScenario(CategoryFixture(NumberedItems(25), NumberedPrices(25)), kToSearchWindow + "<DUMP><ENTER><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& sample = r.snapshots.at(0);
  EXPECT_EQ(Text(sample, 2, 29, 23), "Sample Data Shown Below");
  EXPECT_EQ(Attr(sample, 2, 29), ColourByte(kSlotColour[14], 0));
  EXPECT_EQ(ListRow(sample, 4), "1 Item 1");
  EXPECT_EQ(ListRow(sample, 23), "20 Item 20");
  // The sample's lines have the colour of slot 14 on background 0, while the real page below is
  // checked for slots 14 and 15, so the two pages can be told apart by attribute alone.
  EXPECT_EQ(Attr(sample, 4, 8), ColourByte(kSlotColour[14], 0));
  EXPECT_EQ(Text(sample, 6, 17, 1), "\xC9");  // the window over it

  const Snapshot& first = r.snapshots.at(1);
  EXPECT_EQ(Text(first, 1), " F1=HELP   F2=MENU   F3=SEARCH   F5=ORDER INFO.   F10=EXIT TO DOS               ");
  EXPECT_EQ(Text(first, 2), std::string(80, ' '));
  // The 75 columns from column 3 are 5 for the number, 55 for the description (6 letters and 49
  // blanks), 6 blanks and 9 for the price, ending in column 77.
  EXPECT_EQ(Text(first, 4, 3, 75), " 1   Item 1" + std::string(49, ' ') + std::string(6, ' ') + "     1.00");
  EXPECT_EQ(Text(first, 23, 3, 6), " 20  I");
  EXPECT_EQ(Attr(first, 4, 8), SlotColours(14, 15));
  EXPECT_TRUE(StatusShows(first, kPrompt));
}

TEST(PriceList, BackspaceOnTheSearchFieldsLastColumnTakesTheTextsLastLetter) {
  std::string keys = kToSearchWindow + "ABC";
  // The field covers columns 33 to 57. Three letters move the cursor from 33 to 36, and 21 steps
  // right bring it to 57, the last column, with only padding between it and the text.
  for (int i = 0; i < 21; ++i) keys += "<RIGHT>";
  keys += "<DUMP><BS><DUMP><BS><DUMP>";
  const auto r = RunScenario(CategoryFixture(NumberedItems(3), NumberedPrices(3)), keys);
  ASSERT_EQ(r.status, 0) << r.error;
  const std::string pads(25, '\xB1');
  const std::vector<std::string> fields = {"ABC" + pads.substr(3), "AB" + pads.substr(2), "A" + pads.substr(1)};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Snapshot& s = r.snapshots.at(i);
    EXPECT_EQ(Text(s, 11, 33, 25), fields[i]) << i;
    // The cursor stays on the field's last column.
    EXPECT_EQ(s.cursorRow, 11) << i;
    EXPECT_EQ(s.cursorCol, 57) << i;
  }
}

TEST(PriceList, TheFirstTypedKeyOfAShortPageChangesNoCellOfThePage) {
  const auto r = RunScenario(CategoryFixture(NumberedItems(8), NumberedPrices(8)), kToFirstPage + "<DUMP>1<DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  // The compared area ends at row 24, because the typed digit itself is meant to appear in row 25.
  EXPECT_TRUE(SameCells(r.snapshots.at(0), r.snapshots.at(1), {1, 1, 24, 80}));
  EXPECT_EQ(Text(r.snapshots.at(1), 25, 20, 1), "1");
}

// Typed in a key script as in the terminal, the letters of the data reach the search: capitals
// are made of a to z only, so "müller" finds Müller and "MÜLLER" does not.
TEST(PriceList, AccentedLettersAreTypedAndComparedExactly) {
  // The file holds code page 437 bytes, \x81 for ü and \x9A for Ü, while the typed terms below are
  // UTF-8 text of this source; a match needs the typed letter converted to the file's byte.
  const std::string list = "M\x81ller 386SX|1~1\r\nMiller 386SX|2~1\r\nM\x9Aller 286|3~1\r\n";
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"müller", {"1 M\x81ller 386SX"}},
      {"MÜLLER", {"1 M\x9Aller 286"}},
      {"ller 386", {"1 M\x81ller 386SX", "2 Miller 386SX"}},
  };
  for (const Case& c : cases) {
    // A typed term takes two ENTERs before the page appears, where an empty first field takes one.
    const auto r = RunScenario(CategoryFixture(list, NumberedPrices(3)), kToSearchWindow + c.typed + "<ENTER><ENTER><DUMP>");
    ASSERT_EQ(r.status, 0) << r.error;
    for (std::size_t n = 0; n < c.found.size(); ++n) EXPECT_EQ(ListRow(r.snapshots.at(0), 4 + static_cast<int>(n)), c.found[n]) << c.typed;
    // The row just below the last expected match must be blank, which shows that no further line
    // was found; for one match that is row 5.
    EXPECT_EQ(Text(r.snapshots.at(0), 4 + static_cast<int>(c.found.size()), 3, 76), kBlankListRow) << c.typed;
  }
}

TEST(PriceList, SevenLinesThenNoMoreMatchesAndBackAtTheBeginning) {
  // The waits let each timed message pass before the next dump or key. PgDn past the end gives two
  // messages in turn, and the second is seen only after the two-second wait.
  const std::string keys = kToFirstPage + "<DUMP><PGDN><DUMP><WAIT 2><DUMP><WAIT 1><PGUP><DUMP><WAIT 1><DUMP>";
  const auto r = RunScenario(CategoryFixture(NumberedItems(7), NumberedPrices(7)), keys);
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& first = r.snapshots.at(0);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(ListRow(first, 3 + n), std::to_string(n) + " Item " + std::to_string(n));
  for (int row = 11; row <= 23; ++row) EXPECT_EQ(Text(first, row, 3, 76), kBlankListRow) << row;

  const Snapshot& noMatch = r.snapshots.at(1);
  EXPECT_TRUE(StatusShows(noMatch, "No Matches on this search information.  Please try another"));
  EXPECT_EQ(noMatch.sounds, (std::vector<std::string>{"tone 2000 0.2", "tone 4000 0.3"}));
  const Snapshot& noMore = r.snapshots.at(2);
  EXPECT_TRUE(StatusShows(noMore, "No more matches"));
  // One tone here, after the two in the snapshot before: sounds holds what was played since the
  // previous dump, not since the start.
  EXPECT_EQ(noMore.sounds, std::vector<std::string>{"tone 2000 0.3"});
  // Rows 3 to 24 are the framed list; the key line, row 2 and the status row are left out since
  // the message changes the last of them.
  EXPECT_TRUE(SameCells(first, noMore, {3, 1, 24, 80}));
  const Snapshot& back = r.snapshots.at(3);
  EXPECT_TRUE(StatusShows(back, "We're back at the beginning now"));
  EXPECT_EQ(back.sounds, std::vector<std::string>{"tone 2000 0.3"});
  EXPECT_TRUE(SameCells(first, r.snapshots.at(4), {3, 1, 24, 80}));
}

TEST(PriceList, PagingFromTheFileAndFromMemory) {
  // The pages are 1 to 20, 21 to 40 and 41 to 45. The first two PgDn read new lines from the file;
  // the PgUp and the PgDn after it go over entries already read, and must give the same pages.
  const std::string keys = kToFirstPage + "<PGDN><DUMP><PGDN><DUMP><PGUP><DUMP><PGDN><DUMP>47<ENTER><DUMP>";
  const auto r = RunScenario(CategoryFixture(NumberedItems(45), NumberedPrices(45)), keys);
  ASSERT_EQ(r.status, 0) << r.error;
  const auto& s = r.snapshots;
  EXPECT_EQ(ListRow(s.at(0), 4), "21 Item 21");
  EXPECT_EQ(ListRow(s.at(0), 23), "40 Item 40");
  EXPECT_EQ(Text(s.at(0), 4, 69, 9), "    21.00");
  for (int snap : {1, 3}) {
    EXPECT_EQ(ListRow(s.at(snap), 4), "41 Item 41") << snap;
    EXPECT_EQ(ListRow(s.at(snap), 8), "45 Item 45") << snap;
    for (int row = 9; row <= 23; ++row) EXPECT_EQ(Text(s.at(snap), row, 3, 76), kBlankListRow) << snap << "," << row;
  }
  EXPECT_TRUE(SameCells(s.at(0), s.at(2), {3, 1, 24, 80}));
  // 47 lies beyond the last item, 45, so choosing it only sounds the tone and leaves the list
  // alone.
  EXPECT_EQ(s.at(4).sounds, std::vector<std::string>{"tone 2000 0.2"});
  EXPECT_TRUE(SameCells(s.at(3), s.at(4), {3, 1, 24, 80}));
}

TEST(PriceList, NewSearchAfterALongerOneShowsNothingOfTheOld) {
  std::string list = NumberedItems(27, "Alpha");
  // The Beta lines bring the unfiltered list to 60 entries, three full pages. Both PgDn before F3
  // therefore fill entries 28 to 60, which the shorter Alpha search must not show again.
  for (int n = 28; n <= 60; ++n) list += "Beta " + std::to_string(n) + "|1~1\r\n";
  const std::string keys =
      kToFirstPage + "<PGDN><PGDN><F3>alpha<ENTER><ENTER><DUMP><PGDN><DUMP><PGUP><PGDN><DUMP>30<ENTER><DUMP>";
  const auto r = RunScenario(CategoryFixture(list, NumberedPrices(27)), keys);
  ASSERT_EQ(r.status, 0) << r.error;
  const auto& s = r.snapshots;
  EXPECT_EQ(ListRow(s.at(0), 4), "1 Alpha 1");
  EXPECT_EQ(ListRow(s.at(0), 23), "20 Alpha 20");
  // Snapshot 1 is the second page as first read and snapshot 2 the same page after going up and
  // down again. Its 7 matches, 21 to 27, fill rows 4 to 10, so an old entry would show from row 11
  // on.
  for (int snap : {1, 2}) {
    EXPECT_EQ(ListRow(s.at(snap), 10), "27 Alpha 27") << snap;
    for (int row = 11; row <= 23; ++row) EXPECT_EQ(Text(s.at(snap), row, 3, 76), kBlankListRow) << snap << "," << row;
  }
  // Entry 30 existed in the earlier search only, so it can no longer be chosen.
  EXPECT_EQ(s.at(3).sounds, std::vector<std::string>{"tone 2000 0.2"});
}

TEST(PriceList, EnterRepeatsTheLastCommand) {
  // PgDn goes from items 1 to 20 on to 21 to 40, and the bare ENTER repeats it, giving 41 to 45.
  const std::string keys = kToFirstPage + "<PGDN><ENTER><DUMP>3<ENTER><DUMP><ESC><ENTER><DUMP>";
  const auto r = RunScenario(CategoryFixture(NumberedItems(45), NumberedPrices(45)), keys);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(ListRow(r.snapshots.at(0), 4), "41 Item 41");
  // 3 is not on this page; the tone, and after an item the choice is empty: the tone again.
  EXPECT_EQ(r.snapshots.at(1).sounds, std::vector<std::string>{"tone 2000 0.2"});
}

TEST(PriceList, ChoosingAnItemOnThePage) {
  struct Case {
    const char* typed;
    bool opens;
  };
  // Fractions round to the nearest item and halves to the even one, so 1.5 and 2.5 both open item
  // 2. Item 21 is in the list of 25 but not on this page, and is refused like 0 and a text without
  // a number.
  const Case cases[] = {{"2.5", true}, {"2", true}, {"20", true}, {"0", false}, {"21", false}, {"x", false}, {"1.5", true}};
  for (const Case& c : cases) {
    const auto r = RunScenario(CategoryFixture(NumberedItems(25), NumberedPrices(25)),
                               kToFirstPage + "<DUMP>" + c.typed + "<ENTER><DUMP><ENTER><DUMP>");
    ASSERT_EQ(r.status, 0) << r.error;
    const Snapshot& after = r.snapshots.at(1);
    if (c.opens) {
      const std::string band = Text(after, 6, 10, 62);
      const std::string want = std::string(c.typed) == "20" ? "Item 20" : "Item 2";
      // The blank after the name keeps "Item 2" from being found inside "Item 20".
      EXPECT_NE(band.find(want + " "), std::string::npos) << c.typed << ": " << band;
      // Closing the item with ENTER must bring back every cell it covered.
      EXPECT_TRUE(SameCells(r.snapshots.at(0), r.snapshots.at(2), {1, 1, 24, 80})) << c.typed;
    } else {
      EXPECT_EQ(after.sounds, std::vector<std::string>{"tone 2000 0.2"}) << c.typed;
      EXPECT_TRUE(SameCells(r.snapshots.at(0), after, {1, 1, 24, 80})) << c.typed;
    }
  }
}

TEST(PriceList, EscLeavesForTheMainMenu) {
  for (const std::string& keys : {kToFirstPage + "<ESC><DUMP>", kToSearchWindow + "<ESC><DUMP>"}) {
    const auto r = RunScenario(CategoryFixture(NumberedItems(3), NumberedPrices(3)), keys);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(Text(r.snapshots.at(0), 10, 33, 19), "A. XT  Compatibles ") << keys;
  }
}

TEST(PriceList, AnEmptyCategoryShowsAnEmptySamplePage) {
  // The message stands over the empty sample page at first; the search window opens only once the
  // message has had its time, hence the wait before the second dump.
  const auto r = RunScenario(CategoryFixture("", {}), kToSearchWindow + "<DUMP><WAIT 2><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& sample = r.snapshots.at(0);
  EXPECT_TRUE(StatusShows(sample, "No Matches on this search information.  Please try another"));
  EXPECT_EQ(Text(sample, 2, 29, 23), "Sample Data Shown Below");
  for (int row = 4; row <= 23; ++row) {
    EXPECT_EQ(Text(sample, row, 3, 76), kBlankListRow) << "row " << row;
    // Blank rows must still be painted in the sample colour, so an empty page is drawn rather than
    // skipped.
    EXPECT_EQ(Attr(sample, row, 3), ColourByte(kSlotColour[14], 0)) << "row " << row;
  }
  EXPECT_EQ(Text(r.snapshots.at(1), 6, 17, 1), "\xC9");  // then the search window over it
}

TEST(PriceList, SearchWithoutMatchesGoesBackToTheSamplePage) {
  const std::string keys = kToSearchWindow + "zzz<ENTER><ENTER><DUMP><WAIT 2><DUMP>";
  const auto r = RunScenario(CategoryFixture(NumberedItems(3), NumberedPrices(3)), keys);
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& noMatch = r.snapshots.at(0);
  EXPECT_TRUE(StatusShows(noMatch, "No Matches on this search information.  Please try another"));
  EXPECT_EQ(Text(noMatch, 6, 17, 1), "\xC9");  // nothing blanked: the window is still seen
  EXPECT_EQ(Text(noMatch, 11, 33, 3), "zzz");
  const Snapshot& again = r.snapshots.at(1);
  EXPECT_EQ(Text(again, 2, 29, 23), "Sample Data Shown Below");
  // The field is back to its padding characters: the failed term is not kept for the next search.
  EXPECT_EQ(Text(again, 11, 33, 3), "\xB1\xB1\xB1");
  EXPECT_EQ(ListRow(again, 4), "1 Item 1");
}

TEST(PriceList, PagingStopsAtTheEndOfTheTable) {
  // The first page and 39 more make 40 pages of 20, so the last one starts at 39 * 20 + 1 = 781
  // and ends at 800. The file has 805 items, so the limit met is the table's and not the end of
  // the file.
  const std::string keys = kToFirstPage + Repeat("<PGDN>", 39) + "<DUMP><PGDN><DUMP><WAIT 2><DUMP><PGUP><DUMP>";
  const auto r = RunScenario(CategoryFixture(NumberedItems(805), NumberedPrices(805)), keys);
  ASSERT_EQ(r.status, 0) << r.error;
  const auto& s = r.snapshots;
  EXPECT_EQ(ListRow(s.at(0), 4), "781 Item 781");
  EXPECT_EQ(ListRow(s.at(0), 23), "800 Item 800");
  EXPECT_EQ(Text(s.at(0), 23, 3, 5), " 800 ");
  EXPECT_TRUE(StatusShows(s.at(1), "The list ends at item 800.  Please narrow your search (F3)"));
  EXPECT_EQ(s.at(1).sounds, std::vector<std::string>{"tone 2000 0.3"});
  EXPECT_TRUE(SameCells(s.at(0), s.at(2), {1, 1, 24, 80}));
  EXPECT_TRUE(StatusShows(s.at(2), kPrompt));
  EXPECT_EQ(ListRow(s.at(3), 4), "761 Item 761");
}

TEST(PriceList, DamagedListAndPriceFilesKeepTheScreenWhole) {
  std::string list;
  list += "Good one|1~1\r\n";
  list += "\r\n";
  list += "no bar here\r\n";
  // The length is given because the text holds a NUL, at which a plain literal would end: 10 bytes
  // of name, 4 of bar and reference, 2 of line end.
  list += std::string("Nul\0inside|2~1\r\n", 16);
  list += std::string(10000, 'x') + "|1~1\r\n";
  list += "\xff\xfe\x01\x1b bytes|1~1\r\n";
  list += "Huge count|4~2147483647\r\n";
  // Twenty digits are more than a 64-bit integer holds, and the 400 digits further down exceed
  // even the range of a double, so both reach the number reading as overflow.
  list += "Huge first|99999999999999999999~1\r\n";
  list += "Negative|-5~3\r\n";
  list += "Big price|3~1\r\n";
  list += "Digits|" + std::string(400, '9') + "~" + std::string(400, '9') + "\r\n";
  list += "Last|2~1";  // no line end
  // The second value of a record is the price in cents. Only four records exist, so a reference
  // "4~2147483647" starts on the last one and asks for far more than there are.
  const auto files = CategoryFixture(list, {{1, 100}, {2, 200}, {1, INT_MAX}, {2, 400}});
  const auto r = RunScenario(files, kToFirstPage + "<DUMP>5<ENTER><DUMP><ENTER>9<ENTER><DUMP><ENTER><DUMP>");
  ASSERT_EQ(r.status, 0) << r.error;
  const Snapshot& page = r.snapshots.at(0);
  const char* want[] = {"1 Good one", "2 Nul", "3 xxxxxxxx", "4 \xff\xfe\x01\x1b bytes", "5 Huge count",
                        "6 Huge first", "7 Negative", "8 Big price", "9 Digits", "10 Last"};
  // Twelve lines give ten entries: the empty line and the one without a bar are not listed and
  // take no number. Only the start of each row is compared, as these C strings stop at a NUL; the
  // next check covers the bytes after it.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ListRow(page, 4 + i).substr(0, std::string(want[i]).size()), want[i]) << i;
  EXPECT_EQ(Text(page, 5, 8, 10), std::string("Nul\0inside", 10));
  EXPECT_EQ(Text(page, 6, 8, 55), std::string(55, 'x'));
  EXPECT_EQ(Text(page, 6, 69, 9), "     1.00");  // the cut description keeps its price
  // INT_MAX cents is 21474836.47, wider than the 9 columns, so a percent sign and the first 8
  // characters are shown.
  EXPECT_EQ(Text(page, 11, 69, 9), "%21474836");  // too wide: marked, the frame untouched
  for (int row = 14; row <= 23; ++row) EXPECT_EQ(Text(page, row, 3, 76), kBlankListRow) << row;
  EXPECT_EQ(Text(page, 2).substr(0, 29), "*************Error unpacking ");
  // The frame is checked on the first page and again after two items have been opened and closed
  // over it.
  for (const Snapshot* s : {&page, &r.snapshots.at(3)}) {
    EXPECT_EQ(Text(*s, 3), "\xDA" + std::string(78, '\xC4') + "\xBF");
    EXPECT_EQ(Text(*s, 24), "\xC0" + std::string(78, '\xC4') + "\xD9");
    for (int row = 4; row <= 23; ++row) EXPECT_EQ(Text(*s, row, 1, 1) + Text(*s, row, 80, 1), "\xB3\xB3") << row;
    EXPECT_TRUE(StatusShows(*s, kPrompt));
  }
  // The count that runs past the price file: its last record, one past the end, nothing more.
  const Snapshot& huge = r.snapshots.at(1);
  EXPECT_EQ(Text(huge, 12, 14, 8), "    4.00");
  EXPECT_EQ(Text(huge, 14, 14, 8), "    0.00");
  EXPECT_EQ(Text(huge, 16, 11, 60), std::string(60, ' '));
  EXPECT_EQ(Text(huge, 24, 26, 30), "<< Hit any key to continue. >>");
  // Row 2 now names the opened item, where on the list page it began with the same words.
  EXPECT_EQ(Text(huge, 2).substr(0, 40), "*************Error unpacking Huge count ");
  const Snapshot& digits = r.snapshots.at(2);
  // A reference whose digits overflow gives one line priced 0.00 and no second one, instead of a
  // long run of records.
  EXPECT_EQ(Text(digits, 12, 14, 8), "    0.00");
  EXPECT_EQ(Text(digits, 14, 11, 60), std::string(60, ' '));
}

}  // namespace
}  // namespace qf::test
