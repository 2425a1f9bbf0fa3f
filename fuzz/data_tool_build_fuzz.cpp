// The data tool over a source folder in which one CSV table holds any bytes: the table is read,
// the folder built; what builds must check clean, export without a loss and build again into
// the same bytes. A refusal (ToolError) is an answer; anything else is a finding.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "build.h"
#include "check.h"
#include "csv_table.h"
#include "export.h"
#include "support/temp_folder.h"
#include "tool_error.h"

namespace {

namespace fs = std::filesystem;
namespace tool = qf::data_tool;

const char* const kTables[] = {"vendors.csv", "386.csv", "XT.csv"};

qf::test::TempFolder& Folder() {
  static qf::test::TempFolder folder("quillfen-fuzz-data-tool");
  return folder;
}

void WriteFiles(const fs::path& dir, const tool::FileSet& files) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const fs::path source = Folder() / "source";
  if (!fs::exists(source)) fs::copy(QUILLFEN_SOURCE_DIR "/sample", source);
  const std::string table = kTables[input.ConsumeIntegralInRange<std::size_t>(0, 2)];
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  const std::string original = Folder().Read("source/" + table);
  Folder().Write("source/" + table, bytes);
  try {
    tool::ReadCsv(bytes, table);
  } catch (const tool::ToolError&) {
  }
  tool::FileSet built;
  try {
    built = tool::BuildDataFiles(source);
  } catch (const tool::ToolError&) {
    Folder().Write("source/" + table, original);
    return 0;
  }
  Folder().Write("source/" + table, original);
  const fs::path dir = Folder() / "data";
  WriteFiles(dir, built);
  if (!tool::CheckDataDirectory(dir).findings.empty()) std::abort();
  const fs::path again = Folder() / "again";
  fs::remove_all(again);
  const tool::ExportReport exported = tool::ExportDataDirectory(dir, again);
  if (exported.defective || !exported.notes.empty()) std::abort();
  if (tool::BuildDataFiles(again) != built) std::abort();
  return 0;
}
