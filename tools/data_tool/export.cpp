#include "export.h"

#include <stdlib.h>

#include <cmath>

#include "build.h"
#include "core/records.h"
#include "csv_table.h"
#include "data_files.h"
#include "money.h"
#include "platform/cp437.h"
#include "program_reading.h"
#include "replace_directory.h"
#include "source_text.h"
#include "tool_error.h"

namespace fs = std::filesystem;

namespace qf::data_tool {

namespace {

using Notes = std::vector<std::string>;

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Utf8(std::string_view cp437Text) { return cp437::ToUtf8(cp437Text); }

// The lines the program reads, as source text; a note when the file holds bytes they do not
// keep (a Ctrl-Z and what follows it, line ends other than CR LF, over-long lines).
std::string TextSource(const fs::path& dir, std::string_view name, Notes& notes) {
  const auto lines = ReadProgramLines(dir / name);
  if (!lines) {
    notes.push_back(std::string(name) + ": missing; not exported");
    return {};
  }
  std::string text;
  for (const auto& line : *lines) text += Utf8(line) + "\n";
  if (ReadBytes(dir / name).value_or("") != DataFileText(*lines)) {
    notes.push_back(std::string(name) +
                    ": line ends, bytes after a Ctrl-Z or the ends of over-long lines are not kept");
  }
  return text;
}

std::string VendorSource(const fs::path& dir, Notes& notes) {
  std::string table = CsvLine({"number", "name", "phone1", "phone2"});
  auto vendors = RecordFile::Open(dir / kVendorFile, kVendorRecordLength);
  if (!vendors) {
    notes.push_back(std::string(kVendorFile) + ": missing; no vendors exported");
    return table;
  }
  for (std::int64_t n = 1; n <= vendors->Count(); ++n) {
    const std::string bytes = vendors->Get(n);
    const VendorRecord v = DecodeVendorRecord(bytes);
    if (EncodeVendorRecord(v) != bytes) {
      notes.push_back(std::string(kVendorFile) + " record " + std::to_string(n) +
                      ": bytes the program never reads, or NUL characters, are not kept");
    }
    table += CsvLine({std::to_string(n), Utf8(TrimmedRight(v.name)), Utf8(TrimmedRight(v.phone1)),
                      Utf8(TrimmedRight(v.phone2))});
  }
  return table;
}

std::string CategorySource(const fs::path& dir, std::string_view category, Notes& notes) {
  const std::string listFile = ListFile(category);
  const std::string priceFile = PriceFile(category);
  std::string table = CsvLine({"description", "vendor", "price"});
  const auto lines = ReadProgramLines(dir / listFile);
  if (!lines) {
    notes.push_back(listFile + ": missing; no items exported");
    return table;
  }
  auto prices = RecordFile::Open(dir / priceFile, kPriceRecordLength);
  const std::int64_t recordCount = prices ? prices->Count() : 0;
  std::vector<bool> used(static_cast<std::size_t>(recordCount) + 1, false);
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string place = listFile + " line " + std::to_string(i + 1) + ": ";
    const ItemLine item = ParseItemLine((*lines)[i]);
    const bool whole = item.first >= 1 && item.count >= 1 && item.first == std::floor(item.first) &&
                       item.count == std::floor(item.count) && item.first + item.count < 1e9;
    if (!item.hasBar || !whole || item.description.empty()) {
      notes.push_back(place + "not an item with a description and its records; not kept");
      continue;
    }
    const auto first = static_cast<std::int64_t>(item.first);
    const auto count = static_cast<std::int64_t>(item.count);
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t r = first + k;
      PriceRecord record;
      if (r <= recordCount) {
        record = DecodePriceRecord(prices->Get(r));
        used[static_cast<std::size_t>(r)] = true;
      }
      table += CsvLine({k == 0 ? Utf8(item.description) : "", std::to_string(record.vendor), DollarsText(record.price)});
    }
  }
  for (std::int64_t r = 1; r <= recordCount; ++r) {
    if (!used[static_cast<std::size_t>(r)]) {
      std::int64_t last = r;
      while (last < recordCount && !used[static_cast<std::size_t>(last + 1)]) ++last;
      notes.push_back(priceFile + " records " + std::to_string(r) + "-" + std::to_string(last) +
                      ": no line references them; not kept");
      r = last;
    }
  }
  return table;
}

// What build makes of the exported source, compared with the directory file by file.
void CompareRebuilt(const fs::path& dir, const FileSet& source, Notes& notes) {
  std::string scratch = (fs::temp_directory_path() / "quillfen-export-XXXXXX").string();
  if (!::mkdtemp(scratch.data())) throw ToolError(scratch + ": cannot make a scratch folder");
  FileSet rebuilt;
  try {
    ReplaceDirectory(fs::path(scratch) / "source", source);
    rebuilt = BuildDataFiles(fs::path(scratch) / "source");
  } catch (const ToolError& e) {
    notes.push_back(std::string("the exported source does not build: ") + e.what());
  }
  std::error_code error;
  fs::remove_all(scratch, error);
  for (const auto& [name, bytes] : rebuilt) {
    if (ReadBytes(dir / name) != bytes) notes.push_back(name + ": build of the exported source gives other bytes");
  }
}

}  // namespace

Notes ExportDataDirectory(const fs::path& dir, const fs::path& source) {
  Notes notes;
  FileSet files;
  files.emplace_back(std::string(kVendorTable), VendorSource(dir, notes));
  for (auto category : kCategories) files.emplace_back(CategoryTable(category), CategorySource(dir, category, notes));
  files.emplace_back(std::string(kColourFile), TextSource(dir, kColourFile, notes));
  for (auto name : kScreenFiles) files.emplace_back(std::string(name), TextSource(dir, name, notes));
  for (auto name : kHelpFiles) files.emplace_back(std::string(name), TextSource(dir, name, notes));
  CompareRebuilt(dir, files, notes);
  ReplaceDirectory(source, files);
  return notes;
}

}  // namespace qf::data_tool
