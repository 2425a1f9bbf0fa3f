/*
 * Runs poppler's pdfinfo and pdftotext through the shell and sorts their output into a
 * PdfContents, or has pdftoppm draw page 1. Each command goes through one helper that collects
 * standard output and reports success by exit status, so a missing tool and an unreadable PDF both
 * come back as a plain failure.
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
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // The status is 0 only when the command exited with 0; a tool the shell cannot find gives 127
  // and so counts as a failure.
  return ::pclose(pipe) == 0;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The colon is part of the match, so "Pages" does not stop at "Page size:". For "Pages:   3" the
// search for the value starts at index 6 and returns "3"; an absent name gives an empty string.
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
    // Drops a blank at the start or after another blank, so "  a   b " becomes "a b " and the loop
    // below trims the end.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

PdfContents ReadPdf(const std::string& path) {
  PdfContents pdf;
  std::string info;
  std::string text;
  if (!Output("pdfinfo " + Quoted(path) + " 2>/dev/null", info) ||
      !Output("pdftotext -layout -enc UTF-8 " + Quoted(path) + " - 2>/dev/null", text)) {
    return pdf;
  }
  pdf.ok = true;
  pdf.pages = std::atoi(Field(info, "Pages").c_str());
  pdf.title = Field(info, "Title");
  pdf.creator = Field(info, "Creator");
  pdf.created = Field(info, "CreationDate");
  pdf.pageSize = Field(info, "Page size");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    for (char& c : line) {
      // pdftotext ends a page with a form feed, which lands at the start of the next page's first
      // line; as a blank it is squashed away.
      if (c == '\f') c = ' ';
    }
    line = SquashedLine(line);
    if (!line.empty()) pdf.lines.push_back(line);
  }
  return pdf;
}

std::string RenderFirstPage(const std::string& pdf, const std::string& pngWithoutSuffix, int dpi) {
  std::string ignored;
  // With -singlefile the tool adds only ".png", no page number, which is why the returned name can
  // be built here.
  const std::string command = "pdftoppm -png -singlefile -f 1 -l 1 -r " + std::to_string(dpi) + " " + Quoted(pdf) + " " +
                              Quoted(pngWithoutSuffix) + " 2>/dev/null";
  return Output(command, ignored) ? pngWithoutSuffix + ".png" : std::string{};
}

}  // namespace qf::test
