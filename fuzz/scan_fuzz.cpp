// The scan of a list file of any bytes for up to three terms, page after page, against the plain
// rule written out here: the lines (LF or CR LF ends, Ctrl-Z ends the file, long lines cut), the
// lines kept (every term up to the first empty one in the upper-cased text before the first
// "|"), the entries they make, and one check point per line read.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/records.h"
#include "core/text.h"
#include "data/unpack.h"
#include "platform/files.h"
#include "query/item_scan.h"
#include "support/fake_machine.h"

namespace {

qf::test::TempFolder& Folder() {
  static qf::test::TempFolder folder("quillfen-fuzz-scan");
  return folder;
}

class CountingBackend : public qf::test::FakeBackend {
 public:
  void CheckPoint(qf::Machine&, qf::CheckKind kind) override {
    if (kind == qf::CheckKind::ScanLine) ++scanLines;
  }
  std::size_t scanLines = 0;
};

std::vector<std::string> PlainLines(const std::string& bytes) {
  std::vector<std::string> lines;
  const std::string text = bytes.substr(0, bytes.find('\x1a'));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > qf::Files::kMaxLineLength) line.resize(qf::Files::kMaxLineLength);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool PlainMatch(const std::array<std::string, 4>& terms, const std::string& line) {
  const std::size_t bar = line.find('|');
  if (bar == std::string::npos) return false;
  const std::string key = qf::UpperCaseAscii(line.substr(0, bar));
  for (int t = 1; t <= 3; ++t) {
    if (terms[t].empty() || terms[t] == "\r") return true;
    if (key.find(terms[t]) == std::string::npos) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::array<std::string, 4> terms;
  for (int t = 1; t <= 3; ++t) terms[t] = qf::UpperCaseAscii(input.ConsumeRandomLengthString(20));
  const std::string list = input.ConsumeRemainingBytesAsString();

  CountingBackend backend;
  qf::Machine m(backend, "/dev/null");
  qf::Program p{m};
  for (int slot = 1; slot <= qf::kColourSlots; ++slot) p.colours.slots[slot] = slot % 16;
  for (int t = 1; t <= 3; ++t) p.searchTerms[t] = terms[t];
  m.files.OpenRandom(qf::kPriceChannel, Folder().Write("XT.RND", std::string("\x01\x00\x00\x00\x10\x27\x00\x00", 8)),
                     qf::kPriceRecordLength);
  m.files.OpenInput(qf::kListChannel, Folder().Write("XT.SVV", list));
  int itemCount = 0;
  while (!m.files.Eof(qf::kListChannel)) qf::LoadMatchingItems(p, itemCount);

  const std::vector<std::string> lines = PlainLines(list);
  if (backend.scanLines != lines.size()) std::abort();
  // The entries again, in a program of their own: a record that cannot be read leaves the last
  // one read in the buffer, so they are made in the same order.
  qf::test::FakeProgram fresh("/dev/null");
  fresh.m.files.OpenRandom(qf::kPriceChannel, Folder().Path("XT.RND"), qf::kPriceRecordLength);
  int kept = 0;
  for (const std::string& line : lines) {
    if (!PlainMatch(terms, line)) continue;
    ++kept;
    std::string entry = line;
    qf::UnpackListEntry(fresh.p, entry);
    if (kept > qf::kItemTableSize) continue;
    entry.resize(qf::kItemEntryWidth, ' ');
    if (p.itemTable[static_cast<std::size_t>(kept)] != entry) std::abort();
  }
  if (kept != itemCount) std::abort();
  return 0;
}
