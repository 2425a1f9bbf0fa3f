// One of the program's text files (the colour file, a screen file or a help file) of any bytes,
// the others as the sample has them: the scheme loaded, the welcome screen shown, the help window
// opened and scrolled by keys of the input, then left. A fatal error of the program is an
// answer; a crash, a cursor off the screen or a help window that does not put the screen back is
// a finding.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/program_state.h"
#include "platform/machine/errors.h"
#include "screen/colour_file.h"
#include "screen/help_window.h"
#include "screen/screen_file.h"
#include "support/fake_machine.h"

namespace {

const char* const kFiles[] = {"zqcolors", "HelloPUB", "ZQMenu"};

qf::test::TempFolder& Folder() {
  // The program opens its files in the current directory.
  static qf::test::TempFolder folder("quillfen-fuzz-text");
  static const bool entered = ::chdir(folder.path().c_str()) == 0;
  if (!entered) std::abort();
  return folder;
}

// Plain files of each kind, for the ones the input does not give.
void WritePlainFiles() {
  std::string colours;
  for (int slot = 1; slot <= 22; ++slot) colours += std::to_string(slot % 16) + "\r\n";
  Folder().Write("zqcolors", colours);
  Folder().Write("HelloPUB", "Welcome\r\n\r\n   to the price list\r\n");
  std::string help;
  for (int n = 1; n <= 40; ++n) help += "Help line " + std::to_string(n) + "\r\n";
  Folder().Write("ZQMenu", help);
}

const qf::KeyString kKeys[] = {qf::ExtendedKey(qf::scan::Down), qf::ExtendedKey(qf::scan::Up),
                               qf::ExtendedKey(qf::scan::PgDn), qf::ExtendedKey(qf::scan::PgUp),
                               qf::ExtendedKey(qf::scan::Home), qf::ExtendedKey(qf::scan::End),
                               qf::KeyString(1, qf::kEnter),    qf::KeyString(1, 'x')};

bool CursorOnScreen(const qf::Console& con) {
  return con.Row() >= 1 && con.Row() <= qf::kScreenRows && con.Col() >= 1 && con.Col() <= qf::kScreenCols;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  WritePlainFiles();
  const char* fuzzed = kFiles[input.ConsumeIntegralInRange<std::size_t>(0, 2)];
  qf::test::FakeProgram fake("/dev/null");
  for (int n = input.ConsumeIntegralInRange(0, 12); n > 0; --n) {
    fake.backend.keys.push_back(kKeys[input.ConsumeIntegralInRange<std::size_t>(0, 7)]);
  }
  fake.backend.keys.push_back(qf::KeyString(1, qf::kEsc));
  Folder().Write(fuzzed, input.ConsumeRemainingBytesAsString());
  qf::Console& con = fake.m.console;
  try {
    qf::LoadColourScheme(fake.p);
    qf::ShowScreenFile(fake.p, "HelloPUB");
    if (!CursorOnScreen(con)) std::abort();
    const qf::CellGrid before = con.Cells();
    qf::ShowHelpWindow(fake.p, "ZQMenu", 5, 5, 25, 75);
    if (!CursorOnScreen(con) || con.Cells() != before) std::abort();
  } catch (const qf::ProgramError&) {
  } catch (const qf::RunEnded&) {
  }
  return 0;
}
