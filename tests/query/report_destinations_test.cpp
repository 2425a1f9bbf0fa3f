// A report as each file destination makes it: a PDF with every line of the report and a PDF page
// for every paper page, or UTF-8 text, byte for byte; an abandoned PDF report leaves no file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/list_fixture.h"
#include "support/pdf_reader.h"
#include "support/report_fixture.h"
#include "support/temp_folder.h"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

std::string ReportKeys(const std::string& searchKeys) { return std::string(kToMainMenu) + "<F4><ENTER>a" + searchKeys; }

struct Report {
  FixtureFiles files;
  std::string search;                        // keys from the search window's first field
  std::vector<std::vector<std::string>> pages;  // the lines of each paper page
};

// count items of one price each, with an item of extra prices after item bigAfter (0: none).
Report NumberedReport(int count, int bigAfter = 0, int bigPrices = 0) {
  Report r;
  std::string list;
  std::vector<PriceRecord> prices;
  r.pages.push_back({"Reporting on all."});
  int onPage = 0;
  const auto add = [&](const std::string& name, int first, int n) {
    if (onPage >= 52) {
      r.pages.emplace_back();
      onPage = 0;
    }
    list += name + "|" + std::to_string(first) + "~" + std::to_string(n) + "\r\n";
    for (int i = 0; i < n; ++i) {
      prices.push_back({1, (first + i) * 100});
      r.pages.back().push_back(AcmeOfferLine(i == 0 ? name : "", Dollars(first + i)));
    }
    onPage += n;
  };
  for (int n = 1; n <= count; ++n) {
    add("Item " + std::to_string(n), static_cast<int>(prices.size()) + 1, 1);
    if (n == bigAfter) add("Big item", static_cast<int>(prices.size()) + 1, bigPrices);
  }
  r.files = CategoryFixture(list, prices, {kAcme});
  r.search = "<ENTER>";
  return r;
}

std::vector<std::string> SquashedLines(const Report& r) {
  std::vector<std::string> lines;
  for (const auto& page : r.pages) {
    for (const auto& line : page) lines.push_back(SquashedLine(line));
  }
  return lines;
}

// The footer of each page of a report of pages PDF pages: the category, the page, the day.
std::vector<std::string> Footers(const std::string& category, int pages) {
  std::vector<std::string> footers;
  for (int n = 1; n <= pages; ++n) {
    footers.push_back(category + " page " + std::to_string(n) + " of " + std::to_string(pages) + " 2027-01-02");
  }
  return footers;
}

bool HasPdfTools() { return std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") == 0; }

class PdfReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasPdfTools()) GTEST_SKIP() << "poppler-utils is not installed";
    ::setenv("PAPERSIZE", "a4", 1);
    ::setenv("SOURCE_DATE_EPOCH", "1798848000", 1);  // 2027-01-02 00:00 UTC
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) ::unsetenv(name);
  }
  void TearDown() override {
    ::unsetenv("PAPERSIZE");
    ::unsetenv("SOURCE_DATE_EPOCH");
  }

  // Runs the report into a PDF of the folder and reads it back.
  PdfContents Print(const Report& report) {
    ScenarioOptions options;
    options.printer = "pdf:" + folder_.Path("report.pdf");
    const auto r = RunScenario(report.files, ReportKeys(report.search), options);
    EXPECT_EQ(r.status, 0) << r.error;
    return ReadPdf(folder_.Path("report.pdf"));
  }

  TempFolder folder_{"qf-pdf"};
};

TEST_F(PdfReportTest, EveryLineIsThereInOrderWithAPdfPageForEveryPaperPage) {
  struct Case {
    const char* name;
    Report report;
    int pdfPages;
  };
  Report empty = NumberedReport(3);
  empty.search = "zzz<ENTER><ENTER>";
  empty.pages = {{"Reporting on selections: ZZZ"}};
  const Case cases[] = {
      {"one page", NumberedReport(3), 1},
      {"three pages", NumberedReport(130), 3},
      // 51 items and one of 12 prices make a paper page of 63 lines and the header: 2 PDF pages.
      {"a page made long by an item of many prices", NumberedReport(60, 51, 12), 3},
      {"an empty search", empty, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PdfContents pdf = Print(c.report);
    ASSERT_TRUE(pdf.ok);
    EXPECT_EQ(pdf.lines, SquashedLines(c.report));
    EXPECT_GE(pdf.pages, static_cast<int>(c.report.pages.size()));
    EXPECT_EQ(pdf.pages, c.pdfPages);
    EXPECT_EQ(pdf.title, c.report.pages[0][0]);
    EXPECT_EQ(pdf.creator, "Quillfen");
    EXPECT_FALSE(pdf.created.empty());
    EXPECT_EQ(pdf.pageSize, "595.276 x 841.89 pts (A4)");
    EXPECT_EQ(pdf.footers, Footers("XT", c.pdfPages));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), {}), 1) << "no temporary file is left";
}

// The reports of a session follow each other in the one PDF, each from a new page with its own
// page count and bookmark; after each report the file holds every one finished so far, and one
// abandoned between them adds nothing.
TEST_F(PdfReportTest, EveryReportOfTheSessionIsKeptEachFromANewPage) {
  const Report all = NumberedReport(60);
  Report some = all;
  some.search = "item 5<ENTER><ENTER>";
  some.pages = {{"Reporting on selections: ITEM 5"}};
  for (const int n : {5, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59}) {
    some.pages[0].push_back(AcmeOfferLine("Item " + std::to_string(n), Dollars(n)));
  }
  ScenarioOptions options;
  options.printer = "pdf:report.pdf";
  std::vector<int> pagesAfterEach;
  options.onSnapshot = [&](const Snapshot&) { pagesAfterEach.push_back(ReadPdf("report.pdf").pages); };
  const std::string keys = ReportKeys(all.search) + "<DUMP>" + "<F4><ENTER>a<ENTER><AFTER 12><F2><DUMP>" +
                           "<F4><ENTER>a" + some.search + "<DUMP>";
  ScenarioResult r;
  std::vector<Bookmark> outline;
  options.afterRun = [&](const fs::path& dir) {
    fs::copy_file(dir / "report.pdf", folder_ / "report.pdf");
    outline = ReadOutline((dir / "report.pdf").string());
  };
  r = RunScenario(all.files, keys, options);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(pagesAfterEach, (std::vector<int>{2, 2, 3, 3}));
  const PdfContents pdf = ReadPdf(folder_.Path("report.pdf"));
  ASSERT_TRUE(pdf.ok);
  std::vector<std::string> lines = SquashedLines(all);
  for (const std::string& line : SquashedLines(some)) lines.push_back(line);
  EXPECT_EQ(pdf.lines, lines);
  std::vector<std::string> footers = Footers("XT", 2);
  footers.push_back(Footers("XT", 1).front());
  EXPECT_EQ(pdf.footers, footers);
  EXPECT_EQ(pdf.title, "Reporting on all.");
  if (std::system("command -v mutool >/dev/null") == 0) {
    EXPECT_EQ(outline, (std::vector<Bookmark>{{"Reporting on all. (XT)", 1}, {"Reporting on selections: ITEM 5 (XT)", 3}}));
  }
}

TEST_F(PdfReportTest, ThePaperIsLetterOrA4AsTheSystemSays) {
  for (const auto& [papersize, expected] : {std::pair{"letter", "612 x 792 pts (letter)"}, std::pair{"a4", "595.276 x 841.89 pts (A4)"}}) {
    ::setenv("PAPERSIZE", papersize, 1);
    EXPECT_EQ(Print(NumberedReport(1)).pageSize, expected) << papersize;
  }
}

// A report that ends on a page end has an empty last paper page, and the PDF has it too.
TEST_F(PdfReportTest, AReportEndingOnAPageEndHasItsEmptyLastPage) {
  Report report = NumberedReport(52);
  report.files["XT.SVV"] += "No match here\r\n";  // not an item line: the scan reads on, and the page ends
  EXPECT_EQ(Print(report).pages, 2);
}

TEST_F(PdfReportTest, AnAbandonedReportWritesNoneAndLeavesAnEarlierFileAsItWas) {
  const Report report = NumberedReport(40);
  for (const char* way : {"<ENTER><AFTER 12><F2>", "<ESC>", "<ENTER><AFTER 12><F10>"}) {
    SCOPED_TRACE(way);
    folder_.Write("report.pdf", "earlier");
    ScenarioOptions options;
    options.printer = "pdf:" + folder_.Path("report.pdf");
    const auto r = RunScenario(report.files, ReportKeys(way), options);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(folder_.Read("report.pdf"), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), {}), 1);
  }
}

// One page rendered as a picture, to look at: the condensed columns on A4.
TEST_F(PdfReportTest, APageRendersAsAPicture) {
  if (std::system("command -v pdftoppm >/dev/null") != 0) GTEST_SKIP() << "pdftoppm is not installed";
  Report report = NumberedReport(60);
  report.files["XT.SVV"] = "Caf\x82 cr\x8Ame \xC9\xCD\xBB \x01\x02\x03|1~1\r\n" + report.files["XT.SVV"].substr(report.files["XT.SVV"].find('\n') + 1);
  (void)Print(report);
  const std::string png = RenderFirstPage(folder_.Path("report.pdf"), folder_.Path("page"), 60);
  ASSERT_FALSE(png.empty());
  EXPECT_GT(fs::file_size(png), 1000u);
  if (const char* keep = std::getenv("QUILLFEN_KEEP_PAGE")) fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
}

// quillfen itself, on a system whose fonts will not do: the printer is not ready, and says why.
TEST(PdfWithoutFont, IsAPrinterThatIsNotReadyWithThatReason) {
  TempFolder folder("qf-no-font");
  for (const auto& [name, bytes] : NumberedReport(3).files) folder.Write(name, bytes);
  folder.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  folder.Write("keys", std::string(kToMainMenu) + "<F4><ENTER><DUMP><F2><F10>");
  const std::string command = "cd '" + folder.path().string() + "' && FONTCONFIG_FILE='" + folder.Path("fonts.conf") +
                              "' '" QUILLFEN_BINARY "' --keys keys --screen-out out --printer pdf:report.pdf 2>err";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(folder.Read("out").find("Printer works better when turned on and on line."), std::string::npos);
  EXPECT_EQ(folder.Read("err"),
            "quillfen: printer pdf:report.pdf: no monospaced font with every code page 437 character is installed\n");
  EXPECT_FALSE(fs::exists(folder.path() / "report.pdf"));
}

TEST(TextReport, IsUtf8ByteForByteWithControlBytesAsTheirGlyphs) {
  const std::string list = "Caf\x82 cr\x8Ame|1~1\r\n" + std::string("Bad\x00\x0C\x0F" "name|2~1\r\n", 16);
  const auto files = CategoryFixture(list, {{1, 100}, {1, 200}}, {kAcme});
  ScenarioOptions options;
  options.printer = "text:report.txt";
  const auto r = RunScenario(files, ReportKeys("<ENTER>"), options);
  ASSERT_EQ(r.status, 0) << r.error;
  const auto line = [](const std::string& utf8Lead, std::size_t codePageWidth, int dollars) {
    return utf8Lead + AcmeOfferLine(std::string(codePageWidth, 'x'), Dollars(dollars)).substr(codePageWidth) + "\n";
  };
  const std::string expected = "Reporting on all.\n" + line("Caf\u00e9 cr\u00e8me", 10, 1) +
                               line("Bad \u2640\u263cname", 10, 2);
  EXPECT_EQ(r.printed, expected);
}

// Each report in a text file starts on a new page: a form feed before it when the file holds
// text already, from this run or an earlier one; the printer's own bytes stay as printed.
TEST(TextReport, AReportAddedToAFileThatHoldsTextStartsOnANewPage) {
  const auto files = CategoryFixture(NumberedItems(2), NumberedPrices(2), {kAcme});
  const std::string report = "Reporting on all.\n" + AcmeOfferLine("Item 1", "1.00") + "\n" + AcmeOfferLine("Item 2", "2.00") + "\n";
  const std::string twoReports = ReportKeys("<ENTER>") + "<F4><ENTER>a<ENTER>";
  struct Case {
    const char* name;
    const char* earlier;  // the file before the run; null: none
    std::string keys, printed;
  };
  const Case cases[] = {
      {"one report, new file", nullptr, ReportKeys("<ENTER>"), report},
      {"two reports, new file", nullptr, twoReports, report + "\f" + report},
      {"one report after earlier text", "earlier\n", ReportKeys("<ENTER>"), "earlier\n\f" + report},
      {"an empty file", "", ReportKeys("<ENTER>"), report},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureFiles run = files;
    if (c.earlier != nullptr) run["report.txt"] = c.earlier;
    ScenarioOptions options;
    options.printer = "text:report.txt";
    const auto r = RunScenario(run, c.keys, options);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(r.printed, c.printed);
  }
  const std::string printerBytes = "\x0FReporting on all.\r\n" + AcmeOfferLine("Item 1", "1.00") + "\r\n" +
                                   AcmeOfferLine("Item 2", "2.00") + "\r\n";
  EXPECT_EQ(RunScenario(files, twoReports).printed, printerBytes + printerBytes);
}

}  // namespace
}  // namespace qf::test
