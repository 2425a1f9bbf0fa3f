// A list line over price and vendor files of any bytes, unpacked as the price list and the item
// detail do it: into an entry, cut to its width, then into every price and vendor; and any text
// taken as an entry. Nothing may crash, and what is read stays within the price file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/program_state.h"
#include "core/records.h"
#include "data/unpack.h"
#include "support/fake_machine.h"

namespace {

qf::test::TempFolder& Folder() {
  static qf::test::TempFolder folder("quillfen-fuzz-unpack");
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool printing = input.ConsumeBool();
  std::string line = input.ConsumeRandomLengthString(512);
  std::string anyEntry = input.ConsumeRandomLengthString(512);
  const std::string prices = input.ConsumeRandomLengthString(4096);
  const std::string vendors = input.ConsumeRemainingBytesAsString();

  qf::test::FakeProgram fake("/dev/null");
  fake.m.files.OpenRandom(qf::kPriceChannel, Folder().Write("XT.RND", prices), qf::kPriceRecordLength);
  fake.m.files.OpenRandom(qf::kVendorChannel, Folder().Write("VENDORS.RE2", vendors), qf::kVendorRecordLength);
  if (printing) {
    fake.p.printerOn = true;
    fake.m.printer.Open();
  }
  const std::size_t records = prices.size() / qf::kPriceRecordLength + 2;
  const std::size_t bound = 1024 + 256 * records;

  qf::UnpackListEntry(fake.p, line);
  if (line.size() > bound) std::abort();
  line.resize(qf::kItemEntryWidth, ' ');
  qf::UnpackItemDetail(fake.p, line);
  if (line.size() > bound) std::abort();
  qf::UnpackItemDetail(fake.p, anyEntry);
  if (anyEntry.size() > bound) std::abort();
  return 0;
}
