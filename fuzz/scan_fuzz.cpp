// The scan of a list file of any bytes for up to three terms, page after page, on every path of
// its vector search and with 2, 4 or 8 threads over chunks of a fuzzed size, against the plain
// reading of its rule: the lines kept, the entries they make, and one check point per line read.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdlib.h>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/records.h"
#include "core/text.h"
#include "data/unpack.h"
#include "platform/machine/files.h"
#include "query/item_scan.h"
#include "query/matching_items.h"
#include "query/term_prefilter.h"
#include "support/fake_machine.h"
#include "support/plain_scan.h"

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

// The scan on one path: how many items it kept, the check points it passed, its item table.
struct ScanResult {
  int itemCount = 0;
  std::size_t scanLines = 0;
  std::vector<std::string> itemTable;
};

ScanResult Scan(const std::array<std::string, 4>& terms, const qf::ScanThreading& threading) {
  CountingBackend backend;
  qf::Machine m(backend, "/dev/null");
  qf::Program p{m};
  for (int slot = 1; slot <= qf::kColourSlots; ++slot) p.colours.slots[slot] = slot % 16;
  p.searchTerms = terms;
  m.files.OpenRandom(qf::kPriceChannel, Folder().Path("XT.RND"), qf::kPriceRecordLength);
  m.files.OpenInput(qf::kListChannel, Folder().Path("XT.SVV"));
  ScanResult result;
  while (!m.files.Eof(qf::kListChannel)) {
    qf::ListScan lines(p, threading);
    qf::LoadMatchingItems(p, lines, result.itemCount);
  }
  result.scanLines = backend.scanLines;
  result.itemTable = p.itemTable;
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::array<std::string, 4> terms;
  for (int t = 1; t <= 3; ++t) terms[t] = qf::UpperCaseAscii(input.ConsumeRandomLengthString(20));
  const auto chunkBytes = input.ConsumeIntegralInRange<std::int64_t>(1, 512);
  const int threads = 1 << input.ConsumeIntegralInRange(1, 3);
  const auto inOrderBytes = input.ConsumeIntegralInRange<std::int64_t>(0, 256);
  const std::string list = input.ConsumeRemainingBytesAsString();
  Folder().Write("XT.RND", std::string("\x01\x00\x00\x00\x10\x27\x00\x00", 8));
  Folder().Write("XT.SVV", list);

  // The plain rule's lines and entries, made in order in a program of their own: a record that
  // cannot be read leaves the last one read in the buffer.
  qf::test::FakeProgram fresh("/dev/null");
  fresh.m.files.OpenRandom(qf::kPriceChannel, Folder().Path("XT.RND"), qf::kPriceRecordLength);
  qf::test::PlainReader reader{list};
  std::size_t lines = 0;
  std::vector<std::string> entries;
  while (!reader.AtEnd()) {
    const std::string line = reader.Line();
    ++lines;
    if (!qf::test::PlainMatches(terms, line)) continue;
    std::string entry = line;
    qf::UnpackListEntry(fresh.p, entry);
    entry.resize(qf::kItemEntryWidth, ' ');
    entries.push_back(entry);
  }

  const auto expectSame = [&](const ScanResult& scan) {
    if (scan.scanLines != lines || static_cast<std::size_t>(scan.itemCount) != entries.size()) std::abort();
    for (std::size_t n = 0; n < entries.size() && n < qf::kItemTableSize; ++n) {
      if (scan.itemTable[n + 1] != entries[n]) std::abort();
    }
  };
  for (const char* path : {"portable", "sse2", "avx2", "avx512bw"}) {
    ::setenv("QUILLFEN_SCAN_PATH", path, 1);
    expectSame(Scan(terms, {1, chunkBytes, 0, 0}));
  }
  ::unsetenv("QUILLFEN_SCAN_PATH");
  expectSame(Scan(terms, {threads, chunkBytes, 0, inOrderBytes}));
  return 0;
}
