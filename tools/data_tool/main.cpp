// quillfen-data: builds, checks and exports Quillfen data directories.
#include <CLI/CLI.hpp>

#include <iostream>

#include "build.h"
#include "check.h"
#include "export.h"
#include "platform/errors.h"
#include "replace_directory.h"
#include "tool_error.h"

namespace fs = std::filesystem;
using namespace qf::data_tool;

namespace {

constexpr int kDefects = 1;
constexpr int kUsage = 2;

int Fail(const std::string& message, int status = kDefects) {
  std::cerr << "quillfen-data: " << message << '\n';
  return status;
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// The source's text files have the data files' names: one folder for both would lose one of them.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds, checks and exports the data directory that Quillfen runs in."};
  app.require_subcommand(1);
  std::string source, dir;

  auto* build = app.add_subcommand("build", "Write a complete data directory DIR from the readable source in SOURCE.");
  build->add_option("SOURCE", source, "folder of the readable source (CSV tables and UTF-8 texts)")->required();
  build->add_option("DIR", dir, "data directory to write; replaced as a whole when it exists")->required();
  build->footer("Exit status: 0 built, 1 a fault in the source (named by file, line and column), 2 usage error.");

  auto* check = app.add_subcommand("check", "Report every defect of the data directory DIR, one line each.");
  check->add_option("DIR", dir, "data directory to read")->required();
  check->footer("Exit status: 0 no defect, 1 defects found, 2 usage error.");

  auto* exportCommand =
      app.add_subcommand("export", "Write the readable source of the data directory DIR into SOURCE.");
  exportCommand->add_option("DIR", dir, "data directory to read")->required();
  exportCommand->add_option("SOURCE", source, "folder to write the source into; replaced when it exists")->required();
  exportCommand->footer(
      "Lists what the source could not keep. Exit status: 0 all kept, 1 something not kept or not written, "
      "2 usage error.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kUsage;
  }

  try {
    if (build->parsed()) {
      if (!IsFolder(source)) return Fail(source + ": not a folder", kUsage);
      if (SameFolder(source, dir)) return Fail("SOURCE and DIR must be different folders", kUsage);
      ReplaceDirectory(dir, BuildDataFiles(source));
      return 0;
    }
    if (!IsFolder(dir)) return Fail(dir + ": not a folder", kUsage);
    if (check->parsed()) {
      const auto findings = CheckDataDirectory(dir);
      for (const auto& line : findings) std::cout << line << '\n';
      return findings.empty() ? 0 : kDefects;
    }
    if (SameFolder(source, dir)) return Fail("DIR and SOURCE must be different folders", kUsage);
    const auto notes = ExportDataDirectory(dir, source);
    for (const auto& line : notes) std::cout << line << '\n';
    return notes.empty() ? 0 : kDefects;
  } catch (const ToolError& e) {
    return Fail(e.what());
  } catch (const qf::ProgramError& e) {
    return Fail(e.file() + ": " + qf::ErrorName(e.code()));
  } catch (const fs::filesystem_error& e) {
    return Fail(e.what());
  }
}
