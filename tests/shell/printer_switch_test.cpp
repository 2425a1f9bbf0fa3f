// F4's printer switch and the not-ready loop, driven on a Program over a scripted back end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/jumps.h"
#include "core/printer_output.h"
#include "shell/printer_command.h"
#include "support/fake_machine.h"
#include "support/temp_folder.h"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

const std::string kOnPrompt = "Output will be directed to your printer. F1=Help  ESC=cancel  Enter to proceed.";
const std::string kOffPrompt = "Printer output will now be discontinued. Press any key to continue.";
const std::string kNotReadyRow = "  Printer works better when turned on and on line.  Correct and touch enter";

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class PrinterSwitchTest : public ::testing::Test {
 protected:
  // Runs PrinterCommand with keys on a menu-like screen; the status row is recorded at every key
  // wait. The cursor starts at row 22, column 62, where the menu leaves it.
  void Run(const std::string& destination, std::vector<KeyString> keys, bool startOn = false,
           std::function<void(int wait)> atWait = {}) {
    backend_ = std::make_unique<FakeBackend>();
    machine_ = std::make_unique<Machine>(*backend_, destination);
    program_ = std::make_unique<Program>(*machine_);
    Program& p = *program_;
    p.colours[NormalFore] = 7;
    p.colours[NormalBack] = 1;
    p.colours[FrameFore] = 14;
    p.m.keyboard.Arm(2, [] { throw JumpToClosingStep{}; });
    if (startOn) {
      p.printerOn = true;
      p.m.printer.Open();
    }
    statusRows_.clear();
    backend_->atKeyWait = [this, atWait](Machine& m) {
      statusRows_.push_back(Trimmed(RowText(m.console, kScreenRows)));
      if (atWait) atWait(static_cast<int>(statusRows_.size()));
    };
    backend_->keys.assign(keys.begin(), keys.end());
    p.m.console.SetColour(7, 1);
    p.m.console.Locate(22, 62);
    jumped_ = false;
    try {
      PrinterCommand(p);
    } catch (const JumpToClosingStep&) {
      jumped_ = true;
    }
  }

  TempFolder folder_{"qf-printing"};
  const fs::path dir_ = folder_.path();
  std::unique_ptr<FakeBackend> backend_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Program> program_;
  std::vector<std::string> statusRows_;
  bool jumped_ = false;
};

TEST_F(PrinterSwitchTest, EnterWithAReadyPrinterSendsTheCondensedByteOnly) {
  const fs::path out = dir_ / "LPT1.PRN";
  Run(out.string(), {"\r"});
  const Program& p = *program_;
  EXPECT_TRUE(p.printerOn);
  EXPECT_TRUE(p.m.printer.IsOpen());
  EXPECT_EQ(ReadWholeFile(out), "\x0F");
  EXPECT_EQ(backend_->sounds, std::vector<std::string>{"tone 2000 0.3"});
  EXPECT_EQ(statusRows_, std::vector<std::string>{kOnPrompt});
  EXPECT_EQ(Trimmed(RowText(p.m.console, kScreenRows)), "");
  EXPECT_EQ(p.m.console.Row(), 22);
  EXPECT_EQ(p.m.console.Col(), 62);
  EXPECT_EQ(p.helpContext, kHelpPrinterPrompt);
  EXPECT_EQ(p.m.console.At(kScreenRows, 1).attr, 0x17);  // cleared in the normal colours
}

TEST_F(PrinterSwitchTest, EscCancelsAndOtherKeysShowThePromptAgain) {
  const fs::path out = dir_ / "LPT1.PRN";
  Run(out.string(), {"x", ExtendedKey(scan::F3), "\x1B"});
  const Program& p = *program_;
  EXPECT_FALSE(p.printerOn);
  EXPECT_FALSE(p.m.printer.IsOpen());
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(statusRows_, (std::vector<std::string>{kOnPrompt, kOnPrompt, kOnPrompt}));
  EXPECT_EQ(backend_->sounds, std::vector<std::string>{"tone 2000 0.3"});
  EXPECT_EQ(Trimmed(RowText(p.m.console, kScreenRows)), "");
}

TEST_F(PrinterSwitchTest, EscAtOncePutsTheCursorBackWhereItWas) {
  Run((dir_ / "LPT1.PRN").string(), {"\x1B"});
  EXPECT_FALSE(program_->printerOn);
  EXPECT_EQ(backend_->sounds, std::vector<std::string>{"tone 2000 0.3"});
  EXPECT_EQ(machine_->console.Row(), 22);
  EXPECT_EQ(machine_->console.Col(), 62);
}

TEST_F(PrinterSwitchTest, SwitchingOffTellsTheUserAndClosesTheChannel) {
  const fs::path out = dir_ / "LPT1.PRN";
  Run(out.string(), {"q"}, /*startOn=*/true, [this](int) {
    // The message stands at column 8 in the frame colour on black.
    EXPECT_EQ(machine_->console.At(kScreenRows, 8).ch, 'P');
    EXPECT_EQ(machine_->console.At(kScreenRows, 8).attr, 14);
  });
  const Program& p = *program_;
  EXPECT_FALSE(p.printerOn);
  EXPECT_FALSE(p.m.printer.IsOpen());
  EXPECT_EQ(statusRows_, std::vector<std::string>{"       " + kOffPrompt});
  EXPECT_TRUE(backend_->sounds.empty());
  EXPECT_EQ(Trimmed(RowText(p.m.console, kScreenRows)), "");
  EXPECT_EQ(p.m.console.Row(), 22);
  EXPECT_EQ(p.m.console.Col(), 62);
  EXPECT_FALSE(fs::exists(out));  // nothing is sent on the way out
}

// Destinations that cannot take the condensed byte: the bells and the message after each
// failed attempt, a retry after any key, and either the printer coming back or F2 out.
TEST_F(PrinterSwitchTest, ANotReadyPrinterIsRetriedAfterEachKeyUntilItTakesTheByte) {
  struct Case {
    const char* name;
    std::function<std::string(const fs::path&)> make;                 // the destination
    std::function<std::optional<std::string>(const fs::path&)> heal;  // makes it ready; what arrived
  };
  int reader = -1;
  const Case cases[] = {
      {"missing folder", [](const fs::path& d) { return (d / "later" / "LPT1.PRN").string(); },
       [](const fs::path& d) -> std::optional<std::string> {
         fs::create_directories(d / "later");
         return std::nullopt;
       }},
      {"fifo without reader",
       [](const fs::path& d) {
         const auto fifo = d / "fifo";
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         return fifo.string();
       },
       [&reader](const fs::path& d) -> std::optional<std::string> {
         reader = ::open((d / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
         return std::nullopt;
       }},
      {"full device", [](const fs::path&) { return std::string("/dev/full"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string dest = c.make(dir_);
    // Enter at the prompt; at the first message a key that still finds the printer off; at the
    // second the printer is back (or F2 for one that never comes back).
    std::vector<KeyString> keys{"\r", " ", c.heal ? KeyString("\r") : FunctionKey(2)};
    Run(dest, keys, false, [&](int wait) {
      if (wait == 3 && c.heal) c.heal(dir_);
    });
    const std::vector<std::string> expectedRows{kOnPrompt, kNotReadyRow, kNotReadyRow};
    EXPECT_EQ(statusRows_, expectedRows);
    const std::vector<std::string> tries{"tone 2000 0.3", "bell", "bell", "bell", "bell"};
    EXPECT_EQ(backend_->sounds, tries);
    EXPECT_TRUE(program_->printerOn);  // on from Enter; F2's closing step turns it off
    EXPECT_EQ(jumped_, !c.heal);
    if (c.heal) {
      EXPECT_EQ(Trimmed(RowText(machine_->console, kScreenRows)), "");
      if (reader >= 0) {
        char got[8] = {};
        EXPECT_EQ(::read(reader, got, sizeof got), 1);
        EXPECT_EQ(got[0], '\x0F');
        ::close(reader);
        reader = -1;
      } else {
        EXPECT_EQ(ReadWholeFile(dest), "\x0F");
      }
      EXPECT_EQ(machine_->console.Row(), 22);
      EXPECT_EQ(machine_->console.Col(), 62);
    }
    program_.reset();
    machine_.reset();
  }
}

}  // namespace
}  // namespace qf::test
