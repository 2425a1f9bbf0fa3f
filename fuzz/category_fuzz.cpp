// The whole program over a 386 category whose list, price and vendor files hold any bytes, the
// rest as the sample has them: a search for every item, paging, an item's prices, a search for a
// term, and a printed report. A fatal error of the program is an answer; a crash, a cursor off
// the screen or a data file written is a finding.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/jumps.h"
#include "core/program_state.h"
#include "platform/machine/errors.h"
#include "shell/start_program.h"
#include "support/fake_machine.h"

namespace {

namespace fs = std::filesystem;

// The sample's files in a folder of the fuzzer's own, which is the current directory.
qf::test::TempFolder& Folder() {
  static qf::test::TempFolder folder("quillfen-fuzz-category");
  static const bool ready = [] {
    fs::copy(QUILLFEN_SAMPLE_DIR, folder.path());
    return ::chdir(folder.path().c_str()) == 0;
  }();
  if (!ready) std::abort();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string list = input.ConsumeRandomLengthString(8192);
  const std::string prices = input.ConsumeRandomLengthString(4096);
  const std::string vendors = input.ConsumeRemainingBytesAsString();
  Folder().Write("386.SVV", list);
  Folder().Write("386.RND", prices);
  Folder().Write("VENDORS.RE2", vendors);

  qf::test::FakeProgram fake("/dev/null");
  // Past the welcome screen and the help introduction; every item, two pages on and back, item
  // 1 and item 21; a new search for "MB"; then the same as a printed report; then F10.
  fake.Type("\r\rc\r\r");
  fake.Press(qf::scan::PgDn);
  fake.Press(qf::scan::PgDn);
  fake.Press(qf::scan::PgUp);
  fake.Type("1\r");
  fake.Key(qf::kEsc);
  fake.Type("21\r");
  fake.Key(qf::kEsc);
  fake.Press(qf::scan::F3);
  fake.Type("MB\r\r");
  fake.Type("2\r");
  fake.Key(qf::kEsc);
  fake.Key(qf::kEsc);
  fake.Key(qf::kEsc);
  fake.Press(qf::scan::F4);
  fake.Type("\rc\r\r");
  fake.Press(qf::scan::F10);
  try {
    qf::StartProgram(fake.p);
  } catch (const qf::ExitToSystem&) {
  } catch (const qf::RunEnded&) {
  } catch (const qf::ProgramError&) {
  }
  const qf::Console& con = fake.m.console;
  if (con.Row() < 1 || con.Row() > qf::kScreenRows || con.Col() < 1 || con.Col() > qf::kScreenCols) std::abort();
  fake.m.files.CloseAll();
  if (Folder().Read("386.SVV") != list || Folder().Read("386.RND") != prices || Folder().Read("VENDORS.RE2") != vendors) {
    std::abort();
  }
  return 0;
}
