// The data tool over a source folder in which one CSV table holds any bytes: the table is read,
// the folder built; what builds must check clean, export without a loss and build again into
// the same bytes. A refusal (faults in the report) is an answer; anything else is a finding.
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
  tool::Faults faults;
  tool::CsvReader reader(bytes, table, tool::FoundSeparator(bytes), faults);
  tool::CsvRow row;
  while (reader.Next(row, 8)) {
    if (row.fields.size() > 8 || row.fields.size() > row.count) std::abort();
    for (const auto& field : row.fields) {
      if (field.text.size() > tool::kLongestField || field.line < row.line) std::abort();
    }
  }
  tool::BuildReport report;
  const tool::FileSet built = tool::BuildDataFiles(source, {}, &report);
  Folder().Write("source/" + table, original);
  if (report.faults.shown().size() > tool::Faults::kShown) std::abort();
  if (report.faults.errors() > 0) {
    if (!built.empty()) std::abort();
    return 0;
  }
  const fs::path dir = Folder() / "data";
  WriteFiles(dir, built);
  if (tool::CheckDataDirectory(dir).defects.errors() != 0) std::abort();
  const fs::path again = Folder() / "again";
  fs::remove_all(again);
  const tool::ExportReport exported = tool::ExportDataDirectory(dir, again);
  if (exported.defective || !exported.notes.empty()) std::abort();
  if (tool::BuildDataFiles(again) != built) std::abort();
  return 0;
}
