// quillfen-screenshot: draws the last snapshot of a quillfen --screen-out file as a PNG.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "console_font.h"
#include "png_file.h"
#include "screen_picture.h"
#include "snapshot_cells.h"

namespace {

// Gives back the exit status, so main can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "quillfen-screenshot: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the last screen snapshot of a quillfen --screen-out file as a PNG, 8 x 16 pixels a cell."};
  std::string snapshots, picture;
  // The built-in path holds unless --font replaces it.
  std::string fontPath = QUILLFEN_CONSOLE_FONT;
  app.add_option("SNAPSHOTS", snapshots, "JSON Lines file of screen snapshots")->required();
  app.add_option("PICTURE", picture, "PNG file to write")->required();
  app.add_option("--font", fontPath, "PSF1 console font of code page 437")->capture_default_str();
  // Returns from main by itself on a bad command line or a request for help.
  CLI11_PARSE(app, argc, argv);

  std::ifstream in(snapshots, std::ios::binary);
  if (!in) return Fail("cannot read " + snapshots);
  std::string line, last;
  while (std::getline(in, line)) {
    // Only the last line that is not empty is kept and parsed, so a fault in an earlier snapshot
    // does not matter.
    if (!line.empty()) last = line;
  }
  // The loop ends alike at the end of the file and on a read error; bad() tells them apart.
  if (in.bad()) return Fail("cannot read " + snapshots);
  if (last.empty()) return Fail(snapshots + " holds no snapshot");
  std::string error;
  const auto cells = qf::screenshot::ParseSnapshot(last, error);
  if (!cells) return Fail(snapshots + ": last snapshot: " + error);
  const auto font = qf::screenshot::LoadConsoleFont(fontPath, error);
  if (!font) return Fail(error);
  // The picture file is opened only now, so a bad snapshot or font leaves an existing picture
  // untouched.
  if (!qf::screenshot::WritePng(qf::screenshot::DrawScreen(*cells, *font), picture, error)) return Fail(error);
  return 0;
}
