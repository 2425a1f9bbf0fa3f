// Reports through a real print server: one job per finished report, as UTF-8 text in condensed
// pitch or as the printer's exact bytes; queues that are missing or stopped or a server that is
// not there behave as a printer that is not ready, and what is dropped never prints.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/jumps.h"
#include "core/printer_output.h"
#include "platform/text/cp437.h"
#include "platform/printer/cups_destination.h"
#include "printing_queue/print_server.h"
#include "shell/printer_command.h"
#include "support/fake_machine.h"
#include "support/list_fixture.h"
#include "support/pdf_reader.h"
#include "support/report_fixture.h"
#include "support/temp_folder.h"

namespace qf::test {
namespace {

const std::string kNotReady = "Printer works better when turned on and on line.  Correct and touch enter";
constexpr const char* kQueue = "quillfen";

FixtureFiles Category() {
  return CategoryFixture("AB and CD caf\x82|1~1\r\nAB only|2~1\r\nCD and AB|3~1\r\n", {{1, 100}, {1, 250}, {1, 1999}},
                         {kAcme});
}

const std::string kHeader = "Reporting on selections: AB CD" + std::string(12, ' ');
// The report as the printer's own bytes, and as the UTF-8 text of the queues that print text.
const std::string kSelectionReport = "\x0F" + kHeader + "\r\n" + AcmeOfferLine("AB and CD caf\x82", "1.00") + "\r\n" +
                                     AcmeOfferLine("CD and AB", "19.99") + "\r\n";
const std::string kSelectionText = kHeader + "\n" + cp437::ToUtf8(AcmeOfferLine("AB and CD caf\x82", "1.00")) + "\n" +
                                   AcmeOfferLine("CD and AB", "19.99") + "\n";

std::string ReportKeys(const std::string& searchKeys) { return std::string(kToMainMenu) + "<F4><ENTER>a" + searchKeys; }

bool HasNotReady(const Snapshot& s) { return Text(s, 25).find(kNotReady) != std::string::npos; }

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // lpadmin refuses a user who is not root, even on a print server of the user's own.
    if (::geteuid() != 0 && !server_.Ok()) GTEST_SKIP() << "not root: cupsd would not start for this user";
    ASSERT_TRUE(server_.Ok()) << "cupsd did not start in " << server_.Folder();
    cupsSetServer(server_.Socket().c_str());
    ASSERT_GT(listener_.Port(), 0);
    const bool added = server_.AddRawQueue(kQueue, listener_.Port());
    if (::geteuid() != 0 && !added) GTEST_SKIP() << "not root: lpadmin refused to add a queue";
    ASSERT_TRUE(added);
    ASSERT_TRUE(server_.SetDefault(kQueue));
  }

  ScenarioResult Run(const std::string& keys, const std::string& printer) {
    ScenarioOptions options;
    options.printer = printer;
    return RunScenario(Category(), keys, options);
  }

  PrintServer server_;
  Listener listener_;
};

// lp sends text that any queue prints, in the condensed pitch; lp-raw the printer's own bytes.
TEST_F(QueueTest, TheDefaultQueueGetsTheReportAsOneJobTitledAfterItsHeader) {
  struct Case {
    const char* printer;
    const std::string& bytes;
    const char* format;
  };
  const Case cases[] = {{"lp", kSelectionText, "text/plain"}, {"lp-raw", kSelectionReport, "application/vnd.cups-raw"}};
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.printer);
    const auto r = Run(ReportKeys("ab<ENTER>cd<ENTER><ENTER>"), c.printer);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(listener_.Delivery(n), c.bytes);
    const auto jobs = server_.Jobs(kQueue);
    ASSERT_EQ(jobs.size(), n + 1);
    EXPECT_EQ(jobs[n].title, "Reporting on selections: AB CD");
    const auto& options = jobs[n].attributes;
    EXPECT_EQ(options.count("document-format") ? options.at("document-format") : options.at("document-format-supplied"),
              c.format);
    const bool text = std::string_view(c.printer) == "lp";
    for (const auto& [option, value] : kTextJobOptions) {
      if (text) {
        EXPECT_EQ(options.count(option) ? options.at(option) : "(none)", value) << option;
      } else {
        EXPECT_EQ(options.count(option), 0u) << option;
      }
    }
  }
  EXPECT_NE(kSelectionText.find("caf\u00e9"), std::string::npos);
}

TEST_F(QueueTest, ANamedQueueGetsTheJobAndTheDefaultNone) {
  Listener other;
  ASSERT_TRUE(server_.AddRawQueue("second", other.Port()));
  const auto r = Run(ReportKeys("ab<ENTER>cd<ENTER><ENTER>"), "lp:second");
  ASSERT_EQ(r.status, 0) << r.error;
  // The menu's bottom row says where the job went.
  EXPECT_NE(Text(r.Final(), 25).find("Sent 1 page to lp:second"), std::string::npos) << Text(r.Final(), 25);
  const auto raw = Run(ReportKeys("ab<ENTER>cd<ENTER><ENTER>"), "lp-raw:second");
  ASSERT_EQ(raw.status, 0) << raw.error;
  EXPECT_EQ(other.Delivery(0), kSelectionText);
  EXPECT_EQ(other.Delivery(1), kSelectionReport);
  EXPECT_EQ(server_.Jobs("second").size(), 2u);
  EXPECT_TRUE(server_.Jobs(kQueue).empty());
}

// A queue that does not exist, a stopped queue, one that refuses jobs and no print server: the
// printer is not ready at F4, the message comes again after each key, and F2 leaves with nothing
// printed.
TEST_F(QueueTest, QueuesThatCannotPrintAreAPrinterThatIsNotReady) {
  struct Case {
    const char* name;
    const char* printer;
    std::function<bool(PrintServer&)> before;
    std::function<bool(PrintServer&)> after;
  };
  const auto useNoServer = [](PrintServer& s) {
    cupsSetServer((s.Folder() / "none.sock").c_str());
    return true;
  };
  const auto useServer = [](PrintServer& s) {
    cupsSetServer(s.Socket().c_str());
    return true;
  };
  const Case cases[] = {
      {"no such queue", "lp:nosuch", nullptr, nullptr},
      {"stopped queue", "lp", [](PrintServer& s) { return s.Stop(kQueue); }, [](PrintServer& s) { return s.Resume(kQueue); }},
      {"queue refusing jobs", "lp", [](PrintServer& s) { return s.Reject(kQueue); },
       [](PrintServer& s) { return s.Accept(kQueue); }},
      {"no print server", "lp", useNoServer, useServer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before) {
      ASSERT_TRUE(c.before(server_));
    }
    const auto r = Run(std::string(kToMainMenu) + "<DUMP><F4><ENTER><DUMP><ENTER><DUMP><F2><DUMP>", c.printer);
    if (c.after) {
      ASSERT_TRUE(c.after(server_));
    }
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(r.snapshots.at(1).sounds, (std::vector<std::string>{"tone 2000 0.3", "bell", "bell"}));
    EXPECT_TRUE(HasNotReady(r.snapshots.at(1)));
    EXPECT_EQ(r.snapshots.at(2).sounds, (std::vector<std::string>{"bell", "bell"}));
    EXPECT_TRUE(HasNotReady(r.snapshots.at(2)));
    EXPECT_NE(Text(r.snapshots.at(3), 10).find("A. XT  Compatibles"), std::string::npos);
    EXPECT_TRUE(server_.Jobs(kQueue).empty());
  }
}

// The job waits in a file in TMPDIR: where that folder is missing, the printer is not ready and
// says so.
TEST_F(QueueTest, TheJobWaitsInTmpdir) {
  const TempFolder tmpdir("qf-tmpdir");
  ScenarioOptions options;
  options.printer = "lp";
  Program* program = nullptr;
  options.beforeStart = [&](Program& p) {
    program = &p;
    ::setenv("TMPDIR", (tmpdir / "missing").c_str(), 1);
  };
  std::string reason;
  options.onSnapshot = [&](const Snapshot&) {
    if (reason.empty()) reason = program->m.printer.NotReadyReason();
  };
  const auto r = RunScenario(Category(), std::string(kToMainMenu) + "<F4><ENTER><DUMP><F2>", options);
  ::unsetenv("TMPDIR");
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(HasNotReady(r.snapshots.at(0)));
  EXPECT_EQ(reason, "lp: cannot keep the job in a temporary file: No such file or directory");
  EXPECT_TRUE(server_.Jobs(kQueue).empty());
}

// A queue of a printer that needs PDF runs the job through the print system's text filter: with
// the job's options 134 columns stay one line on A4 and on Letter, and a form feed starts a page.
TEST_F(QueueTest, TextJobsKeep134ColumnsOnALineThroughThePrintSystemsTextFilter) {
  constexpr const char* kPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
  if (!std::filesystem::exists(kPpd) || !std::filesystem::exists("/usr/lib/cups/filter/texttopdf") ||
      std::system("command -v pdftotext >/dev/null") != 0) {
    GTEST_SKIP() << "the print system's text filter or poppler-utils is not installed";
  }
  std::string widest;
  for (int i = 0; i < 134; ++i) widest += static_cast<char>('A' + i % 26);
  TempFolder folder("qf-text-filter");
  for (const auto& [paper, size] : {std::pair{"A4", "595 x 842 pts (A4)"}, std::pair{"Letter", "612 x 792 pts (letter)"}}) {
    SCOPED_TRACE(paper);
    Listener printer;
    const std::string queue = std::string("pdf-") + paper;
    ASSERT_TRUE(server_.AddPdfPrinterQueue(queue, printer.Port(), kPpd, paper));
    const auto job = MakeQueueDestination(queue, ByteForm::Utf8Text);
    for (const std::string& line : {std::string("Header"), widest}) {
      ASSERT_TRUE(job->Send(line) && job->Send(PrinterEvent::LineEnd)) << job->Reason();
    }
    ASSERT_TRUE(job->Send(PrinterEvent::PageEnd) && job->Send("Second") && job->Send(PrinterEvent::LineEnd));
    ASSERT_TRUE(job->FinishJob("Header")) << job->Reason();
    const auto delivered = printer.Delivery(0, 60);
    ASSERT_TRUE(delivered.has_value());
    // The printer's job language comes first, then the PDF.
    const auto pdfStart = delivered->find("%PDF-");
    ASSERT_NE(pdfStart, std::string::npos);
    folder.Write("job.pdf", delivered->substr(pdfStart));
    const PdfContents pdf = ReadPdf(folder.Path("job.pdf"));
    EXPECT_EQ(pdf.pageSize, size);
    EXPECT_EQ(pdf.pages, 2);
    // The filter's font maps back to other characters, one for each: lines and widths are what
    // can be read.
    ASSERT_EQ(pdf.lines.size(), 3u);
    EXPECT_EQ(pdf.lines[1].size(), widest.size());
  }
}

// quillfen itself: each reason the printer was not ready is written once at the end, however often
// it came, after the user gave up with F2.
TEST_F(QueueTest, WhyThePrinterWasNotReadyIsOnStandardErrorOnceAtTheEnd) {
  struct Case {
    const char* name;
    const char* printer;
    std::string environment;
    std::string expected;
  };
  const Case cases[] = {
      {"missing folder", "no-folder/LPT1.PRN", "", "quillfen: printer no-folder/LPT1.PRN: No such file or directory\n"},
      {"stopped queue", "lp:quillfen", "", "quillfen: printer lp:quillfen: queue stopped\n"},
      {"no print server", "lp", "CUPS_SERVER=" + server_.Folder().string() + "/none.sock ",
       "quillfen: printer lp: no print server at " + server_.Folder().string() + "/none.sock\n"},
  };
  TempFolder folder("qf-reasons");
  for (const auto& [name, bytes] : Category()) folder.Write(name, bytes);
  folder.Write("keys", std::string(kToMainMenu) + "<F4><ENTER><ENTER><ENTER><F2><F10>");
  ASSERT_TRUE(server_.Stop(kQueue));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string command = "cd '" + folder.path().string() + "' && " + c.environment + "'" QUILLFEN_BINARY
                                "' --keys keys --printer " + c.printer + " >out 2>err";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(folder.Read("err"), c.expected);
  }
  ASSERT_TRUE(server_.Resume(kQueue));
}

TEST_F(QueueTest, F2InTheMiddleOfAReportDropsTheJob) {
  auto files = CategoryFixture(NumberedItems(40), NumberedPrices(40), {kAcme});
  ScenarioOptions options;
  options.printer = "lp";
  const auto r = RunScenario(files, ReportKeys("<ENTER><AFTER 12><F2><DUMP>"), options);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_NE(Text(r.snapshots.at(0), 10).find("A. XT  Compatibles"), std::string::npos);
  EXPECT_NE(Text(r.snapshots.at(0), 25).find("Report stopped: nothing sent to lp"), std::string::npos)
      << Text(r.snapshots.at(0), 25);
  EXPECT_TRUE(server_.Jobs(kQueue).empty());
  EXPECT_EQ(listener_.Deliveries(), 0u);
}

// The printing procedures over a scripted back end, so that the queue can change while the
// program waits for a key.
class QueueRetryTest : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    if (IsSkipped()) return;
    machine_ = std::make_unique<Machine>(backend_, "lp-raw");
    program_ = std::make_unique<Program>(*machine_);
    program_->m.keyboard.Arm(2, [] { throw JumpToClosingStep{}; });
    backend_.atKeyWait = [this](Machine& m) {
      if (RowText(m.console, kScreenRows).find(kNotReady) != std::string::npos) ++messages_;
      if (atWait_) atWait_(backend_.keyWaits);
    };
  }

  // The switch, two lines and the end of the report.
  void PrintReport() {
    PrinterCommand(*program_);
    if (beforeLines_) beforeLines_();
    PrintText(*program_, "Reporting on all.", true);
    PrintText(*program_, "Item", true);
    FinishPrintedReport(*program_, "Reporting on all.");
  }

  FakeBackend backend_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Program> program_;
  std::function<void(int)> atWait_;
  std::function<void()> beforeLines_;
  int messages_ = 0;
};

TEST_F(QueueRetryTest, AStoppedQueueIsAskedAgainAfterTheKeyAndPrintsOnceResumed) {
  ASSERT_TRUE(server_.Stop(kQueue));
  backend_.keys = {"\r", " ", "\r"};
  atWait_ = [this](int wait) {
    if (wait == 3) {
      EXPECT_TRUE(server_.Resume(kQueue));
    }
  };
  PrintReport();
  EXPECT_EQ(messages_, 2);
  EXPECT_EQ(listener_.Delivery(0), "\x0FReporting on all.\r\nItem\r\n");
  EXPECT_EQ(server_.Jobs(kQueue).size(), 1u);
}

TEST_F(QueueRetryTest, ASubmissionThatFailsIsRetriedAfterAKey) {
  backend_.keys = {"\r", "\r"};
  beforeLines_ = [this] { ASSERT_TRUE(server_.Stop(kQueue)); };
  atWait_ = [this](int wait) {
    if (wait == 2) {
      EXPECT_TRUE(server_.Resume(kQueue));
    }
  };
  PrintReport();
  EXPECT_EQ(messages_, 1);
  EXPECT_EQ(backend_.sounds, (std::vector<std::string>{"tone 2000 0.3", "bell", "bell"}));
  EXPECT_EQ(listener_.Delivery(0), "\x0FReporting on all.\r\nItem\r\n");
  EXPECT_EQ(server_.Jobs(kQueue).size(), 1u);
}

// Whatever way the program leaves the message of a failed submission, the channel closes and
// the report is dropped.
TEST_F(QueueRetryTest, LeavingAtAFailedSubmissionDropsTheReport) {
  program_->m.keyboard.Arm(10, [] { throw ExitToSystem{}; });
  beforeLines_ = [this] { ASSERT_TRUE(server_.Stop(kQueue)); };
  const std::vector<std::vector<KeyString>> ways{{"\r", FunctionKey(2)}, {"\r", FunctionKey(10)}, {"\r"}};
  for (const auto& keys : ways) {
    SCOPED_TRACE(keys.size() == 1 ? "keys used up" : "F" + std::to_string(KeyCode(keys.back()) - scan::F1 + 1));
    backend_.keys.assign(keys.begin(), keys.end());
    messages_ = 0;
    bool left = false;
    try {
      PrintReport();
    } catch (const JumpToClosingStep&) {
      left = true;
    } catch (const ExitToSystem&) {
      left = true;
    } catch (const RunEnded&) {
      left = true;
    }
    EXPECT_TRUE(left);
    program_->m.printer.Close();  // the closing step of the pass, or the end of the run
    program_->printerOn = false;
    ASSERT_TRUE(server_.Resume(kQueue));
    EXPECT_EQ(messages_, 1);
    EXPECT_TRUE(server_.Jobs(kQueue).empty());
  }
}

}  // namespace
}  // namespace qf::test
