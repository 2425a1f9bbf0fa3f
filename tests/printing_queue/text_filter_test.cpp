// The print system's own text filter, where it is installed, lays a job of lp out as the report
// needs: 134 columns on one line on Letter and on A4, and a new page at each form feed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/cups_destination.h"
#include "support/pdf_reader.h"
#include "support/temp_folder.h"

namespace qf::test {
namespace {

constexpr const char* kTextFilter = "/usr/lib/cups/filter/texttopdf";
// A PPD that offers both papers, so that the filter lays out the page size asked for.
constexpr const char* kPdfPrinterPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

TEST(TextFilter, TheJobOptionsFit134ColumnsOnLetterAndA4) {
  if (!std::filesystem::exists(kTextFilter) || !std::filesystem::exists(kPdfPrinterPpd) ||
      std::system("command -v pdftotext >/dev/null") != 0) {
    GTEST_SKIP() << "the print system's text filter or poppler-utils is not installed";
  }
  std::string widest;
  for (int i = 0; i < 134; ++i) widest += static_cast<char>('A' + i % 26);
  TempFolder folder("qf-text-filter");
  folder.Write("job.txt", "Reporting on all.\n" + widest + "\n\fSecond page\n");
  std::string options;
  for (const auto& [option, value] : kTextJobOptions) options += std::string(option) + "=" + value + " ";
  for (const auto& [paper, size] : {std::pair{"A4", "595 x 842 pts (A4)"}, std::pair{"Letter", "612 x 792 pts (letter)"}}) {
    SCOPED_TRACE(paper);
    // ASCII only, so that pdftotext can read the text back: with CHARSET=utf-8, as the print
    // server runs it, the filter embeds a font that pdftotext cannot map back to characters.
    const std::string command = "cd '" + folder.path().string() + "' && PPD=" + kPdfPrinterPpd + " " + kTextFilter +
                                " 1 user title 1 '" + options + "PageSize=" + paper + "' job.txt >job.pdf 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const PdfContents pdf = ReadPdf(folder.Path("job.pdf"));
    EXPECT_EQ(pdf.pageSize, size);
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_EQ(pdf.lines, (std::vector<std::string>{"Reporting on all.", widest, "Second page"}));
  }
}

}  // namespace
}  // namespace qf::test
