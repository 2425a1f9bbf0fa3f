// Reading a PDF back with poppler's command-line tools, as a user's viewer would show it.
#pragma once
#include <string>
#include <vector>

namespace qf::test {

struct PdfContents {
  bool ok = false;  // the tools read it
  int pages = 0;
  std::string title;
  std::string creator;
  std::string created;                  // the creation date as pdfinfo shows it
  std::string pageSize;                 // as pdfinfo gives it: "612 x 792 pts (letter)"
  std::vector<std::string> lines;       // the text laid out as on the page, runs of blanks as one, trimmed
  std::vector<std::string> footers;     // each page's footer below its lines, in the same form
};

PdfContents ReadPdf(const std::string& path);

struct Bookmark {
  std::string title;
  int page = 0;
  bool operator==(const Bookmark&) const = default;
};

// The document's outline as mupdf's mutool reads it; empty when it cannot be read.
std::vector<Bookmark> ReadOutline(const std::string& path);

// The same form as PdfContents::lines gives a line.
std::string SquashedLine(const std::string& utf8);

// Renders page 1 to a PNG at the resolution; returns the PNG's path, or empty on failure.
std::string RenderFirstPage(const std::string& pdf, const std::string& pngWithoutSuffix, int dpi);

}  // namespace qf::test
