// quillfen-data: builds, checks and exports Quillfen data directories.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include "build.h"
#include "build_target.h"
#include "check.h"
#include "command_line/parse_command_line.h"
#include "command_line/usage_error.h"
#include "export.h"
#include "platform/machine/errors.h"
#include "replace_directory.h"
#include "source_encoding.h"
#include "tool_error.h"

namespace fs = std::filesystem;
using namespace qf::data_tool;

namespace {

// Also the status of other failures that are not usage errors, as the default of Fail shows.
constexpr int kDefects = 1;
constexpr int kUsage = qf::kUsageStatus;

// Returns the status it is given, so a caller can report and leave in one statement.
int Fail(const std::string& message, int status = kDefects) {
  std::cerr << "quillfen-data: " << message << '\n';
  return status;
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  // With the error_code form, a path that cannot be examined counts as no folder instead of
  // throwing.
  return fs::is_directory(path, error);
}

// The source's text files have the data files' names: one folder for both would lose one of them.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // Compares the files themselves and not the spelling, so "data", "./data" and a link to it are
  // the same. A DIR that does not exist yet gives an error and false, which is right for a new
  // folder.
  return fs::equivalent(a, b, error);
}

// A folder that is replaced as a whole must not hold the shell's current directory, which would
// be left in a deleted folder.
bool HoldsCurrentDirectory(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return false;
  // Links are resolved first, so that the path parts can be compared with those of the current
  // directory.
  const fs::path outer = fs::canonical(folder, error);
  const fs::path here = fs::current_path(error);
  if (error) return false;
  // True when every part of outer begins here: /a/b holds /a/b and /a/b/c, but not /a/bc, because
  // whole parts are compared and not characters.
  return std::mismatch(outer.begin(), outer.end(), here.begin(), here.end()).first == outer.end();
}

// A tab is hard to type in a shell, so its name and the two characters \t are taken as well.
// Anything else gives nullopt, which the caller turns into a usage error.
std::optional<char> SeparatorNamed(const std::string& name) {
  if (name == "," || name == ";" || name == "\t") return name[0];
  if (name == "tab" || name == "TAB" || name == "\\t") return '\t';
  return std::nullopt;
}

int Usage(const qf::UsageError& error) { return qf::ReportUsageError("quillfen-data", error); }

// Parses the command line, then runs the one command given and returns the exit status. Checks of
// the arguments come before any work, and a folder is replaced only after its new content is
// complete in memory. Exceptions other than those of parsing are left to RunReported.
int Run(int argc, char** argv) {
  CLI::App app{"Builds, checks and exports the data directory that Quillfen runs in."};
  app.name("quillfen-data");
  // Exactly one command must be given; the code after parsing relies on it when it takes "neither
  // build nor check" to mean export.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("quillfen-data ") + QUILLFEN_VERSION);
  app.footer("quillfen-data COMMAND --help describes a command; man quillfen-data tells the rest.");
  // The options are bound to these variables by reference, so they must outlive the parsing. The
  // commands share source, dir and force, which works because one command runs at a time.
  std::string source, dir, separator, encoding = "utf-8";
  BuildOptions options;
  bool strict = false;
  bool force = false;

  auto* build = app.add_subcommand("build", "Write a complete data directory DIR from the readable source in SOURCE.");
  build->add_option("SOURCE", source, "folder of the readable source (CSV tables and texts)")->required();
  build->add_option("DIR", dir,
                    "data directory to write: a new folder, or a data directory to rewrite (its other files kept)")
      ->required();
  build->add_option("--separator", separator, "field separator of the tables: , ; or tab (default: found from the header)");
  build->add_option("--encoding", encoding, "encoding of the tables: utf-8 (default), cp1252 or latin1; the texts are UTF-8");
  build->add_flag("--decimal-comma", options.decimalComma, "prices are written 1.299,00 or 1299,00");
  build->add_flag("--group-repeated", options.groupRepeated,
                  "a row repeating the description of the item above is another price of that item");
  build->add_flag("--strict", strict, "treat warnings as errors");
  build->add_flag("--force", force, "write DIR even when it belongs to an installed package");
  build->footer(
      "Prints one line on success. Every fault goes to standard error as FILE:LINE:COLUMN: ..., the first 50,\n"
      "then a summary; warnings as FILE:LINE: warning: ... An existing DIR that holds other files and no data\n"
      "file is refused, and so is a folder of an installed package unless --force is given.\n"
      "Exit status: 0 built, 1 faults in the source or DIR refused, 2 usage error.");

  auto* check = app.add_subcommand("check", "Report every defect of the data directory DIR, one line each.");
  check->add_option("DIR", dir, "data directory to read")->required();
  check->footer(
      "Defects go to standard output as FILE:LINE: ... or FILE: record N: ..., the first 50, then a summary to\n"
      "standard error. Exit status: 0 no defect, 1 defects found, 2 usage error.");

  auto* exportCommand =
      app.add_subcommand("export", "Write the readable source of the data directory DIR into SOURCE.");
  exportCommand->add_option("DIR", dir, "data directory to read")->required();
  exportCommand->add_option("SOURCE", source, "folder to write the source into; other files in it are kept")->required();
  exportCommand->add_flag("--force", force, "replace source files that differ from the export (edits)");
  exportCommand->footer(
      "Lists what the source could not keep. A file in SOURCE that differs from the export stops it unless\n"
      "--force is given. Exit status: 0 exported, 1 DIR has defects (as check reports them), its source does\n"
      "not build, or nothing was written, 2 usage error.");

  // CLI11 signals --help and --version by exceptions; app.exit prints the text and gives the
  // status.
  try {
    qf::ParseCommandLine(app, argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const qf::UsageError& e) {
    return Usage(e);
  }

  const bool needsSource = !check->parsed();
  // A required argument is satisfied by an empty string, such as a quoted shell variable that is
  // unset, so emptiness is tested here. check has no SOURCE, hence needsSource.
  if (dir.empty() || (needsSource && source.empty())) {
    const std::string command = build->parsed() ? "build" : check->parsed() ? "check" : "export";
    return Usage(qf::UsageError(std::string("an empty name is no folder: give ") +
                                    (needsSource ? "SOURCE and DIR" : "DIR") + " a name",
                                command));
  }
  if (build->parsed()) {
    // Without --separator the option is left unset, and the separator is found from the header.
    if (!separator.empty()) {
      options.separator = SeparatorNamed(separator);
      if (!options.separator) return Usage(qf::InvalidArgument(separator, "--separator", {",", ";", "tab"}, "build"));
    }
    const auto named = EncodingNamed(encoding);
    if (!named) return Usage(qf::InvalidArgument(encoding, "--encoding", {"utf-8", "cp1252", "latin1"}, "build"));
    options.encoding = *named;
    if (!IsFolder(source)) return Fail(source + ": not a folder", kUsage);
    // Needs to precede the build: writing DIR would otherwise replace the folder being read.
    if (SameFolder(source, dir)) return Usage(qf::UsageError("SOURCE and DIR must be different folders", "build"));
    if (const auto refused = RefusedBuildTarget(dir, force)) return Fail(*refused);
    if (HoldsCurrentDirectory(dir)) {
      return Fail(dir + " holds the current directory, which build would leave deleted: run it from outside " + dir,
                  kUsage);
    }
    BuildReport report;
    const FileSet files = BuildDataFiles(source, options, &report);
    const Faults& faults = report.faults;
    // Faults go to standard error, also when the build succeeds, so standard output holds just the
    // success line.
    for (const auto& line : faults.shown()) std::cerr << line << '\n';
    // With --strict, 0 errors and 2 warnings fail too, and the message then says why, as its
    // summary alone would show no errors.
    if (faults.errors() > 0 || (strict && faults.warnings() > 0)) {
      return Fail(faults.Summary() + (faults.errors() == 0 ? ", and --strict makes warnings errors" : "") + "; " +
                  dir + " left as it was");
    }
    // The first step that changes DIR; the returns above leave it untouched.
    ReplaceDirectory(dir, files);
    const int warnings = faults.warnings();
    std::cout << "built " << dir << ": " << Counted(report.items, "item", "items") << " with "
              << Counted(report.prices, "price", "prices") << ", " << Counted(report.vendors, "vendor", "vendors")
              << ", " << (warnings == 0 ? std::string("no warnings") : Counted(warnings, "warning", "warnings"))
              << '\n';
    return 0;
  }
  // From here on the command is check or export, and both read an existing DIR.
  if (!IsFolder(dir)) return Fail(dir + ": not a folder", kUsage);
  if (check->parsed()) {
    const CheckReport report = CheckDataDirectory(dir);
    // The defects are what check was asked for, so they go to standard output; the summary goes to
    // standard error through Fail.
    for (const auto& line : report.defects.shown()) std::cout << line << '\n';
    if (report.defects.errors() > 0) return Fail(dir + ": " + report.defects.DefectSummary());
    std::cout << dir << ": no defects (" << Counted(report.items, "item", "items") << ", "
              << Counted(report.vendors, "vendor", "vendors") << ")\n";
    return 0;
  }
  if (SameFolder(source, dir)) return Usage(qf::UsageError("DIR and SOURCE must be different folders", "export"));
  // The source folder is replaced as a whole, like DIR in a build, so the same rule holds for it.
  if (HoldsCurrentDirectory(source)) {
    return Fail(source + " holds the current directory, which export would leave deleted: run it from outside " +
                    source,
                kUsage);
  }
  const ExportReport report = ExportDataDirectory(dir, source, force);
  for (const auto& line : report.notes) std::cout << line << '\n';
  // Notes alone do not change the status; a lossy export of a directory without defects still
  // gives 0.
  return report.defective ? kDefects : 0;
}

// Every failure ends with a message and the status the help gives, never with an abort.
int RunReported(int argc, char** argv) {
  // The order of the handlers matters: filesystem_error and bad_alloc derive from std::exception
  // and would be caught by its handler if that came first.
  try {
    return Run(argc, argv);
  } catch (const ToolError& e) {
    return Fail(e.what());
  } catch (const qf::ProgramError& e) {
    return Fail(e.file() + ": " + qf::ErrorName(e.code()));
  } catch (const fs::filesystem_error& e) {
    return Fail(e.what());
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  } catch (const std::exception& e) {
    return Fail(std::string("unexpected failure: ") + e.what());
  } catch (...) {
    return Fail("unexpected failure");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The status is kept back until both streams are flushed, because buffered output can still fail
  // after Run has returned.
  int status = RunReported(argc, argv);
  // A report that did not arrive is no success: a full disk or a closed pipe is a failure too.
  errno = 0;
  std::cout.flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
    // Saved at once, since writing the message may change errno. If it is 0, the failure happened
    // earlier and its cause is no longer known.
    const int error = errno;
    Fail(std::string("standard output: ") + (error ? std::strerror(error) : "write error"));
    // An earlier failure keeps its status: 2 stays 2, and 0 becomes 1.
    status = status == 0 ? kDefects : status;
  }
  // No message here, as the stream that would carry it is the one that failed.
  if (std::fflush(stderr) != 0 || std::ferror(stderr) || !std::cerr) status = status == 0 ? kDefects : status;
  return status;
}
