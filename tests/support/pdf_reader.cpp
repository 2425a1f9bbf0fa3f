/*
 * Runs pdfinfo, pdftotext, mutool and pdftoppm through the shell and turns what they print into
 * plain values that tests can compare. ReadPdf asks pdfinfo first and then has BandText read the
 * pages twice, once above and once below the height where the body lines end. Failures come back
 * as ok left false or as an empty result, not as exceptions. No state is kept between calls, so
 * each call starts its own tools.
 */
#include "support/pdf_reader.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace qf::test {

namespace {

// The standard output of a shell command, and whether it succeeded.
bool Output(const std::string& command, std::string& out) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  // fread gives 0 only at the end of the output or on an error, so the pipe is drained before
  // pclose waits for the command.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return ::pclose(pipe) == 0;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Gives the value of the first line that starts with name and a colon, without the padding:
// "Pages:    3" yields "3". A field that is absent yields an empty string, which atoi turns into 0
// pages.
std::string Field(const std::string& info, const std::string& name) {
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(name + ":")) {
      const auto value = line.find_first_not_of(' ', name.size() + 1);
      return value == std::string::npos ? std::string{} : line.substr(value);
    }
  }
  return {};
}

}  // namespace

std::string SquashedLine(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    // Drops a blank at the start or after another blank, so at most one is left at the end: "  a
    // b " becomes "a b".
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

namespace {

// Where the page's lines end: 36 pt of top margin and 56 lines of 12 pt on Letter and A4.
constexpr int kTextAreaBottom = 36 + 56 * 12;

// Every page's text in the band of the page, each page's lines in the form of SquashedLine.
std::vector<std::vector<std::string>> BandText(const std::string& path, int top, int height, bool& ok) {
  std::string text;
  // pdftotext crops in pixels at 72 dpi unless told otherwise, so top and height are points here.
  // The width of 10000 just exceeds the page.
  const std::string crop = " -x 0 -y " + std::to_string(top) + " -W 10000 -H " + std::to_string(height);
  ok = Output("pdftotext -layout -enc UTF-8" + crop + " " + Quoted(path) + " - 2>/dev/null", text);
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  const auto endLine = [&] {
    line = SquashedLine(line);
    if (!line.empty()) pages.back().push_back(line);
    line.clear();
  };
  for (const char c : text) {
    if (c == '\n') {
      endLine();
    } else if (c == '\f') {
      endLine();
      pages.emplace_back();
    } else {
      line += c;
    }
  }
  endLine();
  // A form feed closes each page, so the last one opens a page that does not exist. Only that one
  // is removed; a blank last page of the document stays.
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

}  // namespace

PdfContents ReadPdf(const std::string& path) {
  PdfContents pdf;
  std::string info;
  if (!Output("pdfinfo " + Quoted(path) + " 2>/dev/null", info)) return pdf;
  bool linesRead = false;
  bool footersRead = false;
  const auto body = BandText(path, 0, kTextAreaBottom, linesRead);
  const auto feet = BandText(path, kTextAreaBottom, 10000, footersRead);
  pdf.ok = linesRead && footersRead;
  pdf.pages = std::atoi(Field(info, "Pages").c_str());
  pdf.title = Field(info, "Title");
  pdf.creator = Field(info, "Creator");
  pdf.created = Field(info, "CreationDate");
  pdf.pageSize = Field(info, "Page size");
  for (const auto& page : body) pdf.lines.insert(pdf.lines.end(), page.begin(), page.end());
  // A page without a footer still adds an empty string, which keeps footers[i] on page i + 1.
  for (const auto& page : feet) {
    std::string footer;
    for (const std::string& line : page) footer += (footer.empty() ? "" : " ") + line;
    pdf.footers.push_back(footer);
  }
  return pdf;
}

std::vector<Bookmark> ReadOutline(const std::string& path) {
  std::string text;
  if (!Output("mutool show " + Quoted(path) + " outline 2>/dev/null", text)) return {};
  // Each entry: a bar and a tab, the title in quotes, a tab, "#page=N&..."
  std::vector<Bookmark> outline;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto open = line.find('"');
    // Searching from the end keeps quotes inside a title as part of it.
    const auto close = line.rfind('"');
    const auto page = line.find("#page=");
    if (open == std::string::npos || close <= open || page == std::string::npos) continue;
    outline.push_back({line.substr(open + 1, close - open - 1), std::atoi(line.c_str() + page + 6)});
  }
  return outline;
}

std::string RenderFirstPage(const std::string& pdf, const std::string& pngWithoutSuffix, int dpi) {
  std::string ignored;
  const std::string command = "pdftoppm -png -singlefile -f 1 -l 1 -r " + std::to_string(dpi) + " " + Quoted(pdf) + " " +
                              Quoted(pngWithoutSuffix) + " 2>/dev/null";
  // pdftoppm adds ".png" itself, and -singlefile keeps the page number out of the name.
  return Output(command, ignored) ? pngWithoutSuffix + ".png" : std::string{};
}

}  // namespace qf::test
