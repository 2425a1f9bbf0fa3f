/*
 * Turns the files of a data directory into CSV tables and UTF-8 texts held in memory, and writes
 * the target folder last. The functions for texts, vendors and categories append to one shared
 * list of notes what the source form cannot hold; where the table would be impossible or
 * misleading they throw a ToolError instead. The finished set is checked against edits in the
 * target, then built again in a scratch folder and compared with the directory. A throw in any of
 * these steps comes before the target is replaced and so leaves it as it was.
 */
#include "export.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include "build.h"
#include "check.h"
#include "core/records.h"
#include "core/text.h"
#include "csv_table.h"
#include "data_files.h"
#include "money.h"
#include "platform/text/cp437.h"
#include "program_reading.h"
#include "replace_directory.h"
#include "source_text.h"
#include "tool_error.h"

namespace fs = std::filesystem;

namespace qf::data_tool {

namespace {

using Notes = std::vector<std::string>;

std::string Utf8(std::string_view cp437Text) { return cp437::ToUtf8(cp437Text); }

// A folder of the system's temporary folder, removed with what it holds however the export ends.
class ScratchFolder {
 public:
  ScratchFolder() : path_((fs::temp_directory_path() / "quillfen-export-XXXXXX").string()) {
    // mkdtemp replaces the X's in path_ itself, so path_ names the real folder from here on.
    if (!::mkdtemp(path_.data())) throw ToolError(path_ + ": cannot make a scratch folder");
  }
  ~ScratchFolder() {
    // The error_code form is needed because a destructor that throws while another exception
    // unwinds ends the program.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  // A copy would remove the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  fs::path path() const { return path_; }

 private:
  std::string path_;
};

// An unreadable file is a note and not an exception: the caller returns a header without rows, or
// an empty text, and the export goes on with the other files.
void NotRead(const fs::path& dir, std::string_view name, std::string_view what, Notes& notes) {
  notes.push_back(ReadProblem(dir / name, name) + "; " + std::string(what));
}

// The lines the program reads, as source text; a note when the file holds bytes they do not
// keep (a Ctrl-Z and what follows it, line ends other than CR LF, over-long lines, a NUL).
std::string TextSource(const fs::path& dir, std::string_view name, Notes& notes) {
  const auto lines = ReadProgramLines(dir / name);
  if (!lines) {
    NotRead(dir, name, "not exported", notes);
    return {};
  }
  std::string text;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (line.find('\0') != std::string::npos) {
      notes.push_back(std::string(name) + " line " + std::to_string(i + 1) +
                      ": a NUL character is exported as the blank the program shows");
    }
    text += Utf8(line) + "\n";
  }
  // Writes the kept lines back in the data file's form and compares bytes, so whatever the reading
  // dropped shows up without a test for each kind of loss.
  if (ReadBytes(dir / name).value_or("") != DataFileText(*lines)) {
    notes.push_back(std::string(name) +
                    ": line ends, bytes after a Ctrl-Z or the ends of over-long lines are not kept");
  }
  return text;
}

std::string VendorSource(const fs::path& dir, Notes& notes) {
  std::string table = CsvLine({"number", "name", "phone1", "phone2"});
  auto vendors = RecordFile::Open(dir / kVendorFileName, kVendorRecordLength);
  if (!vendors) {
    NotRead(dir, kVendorFileName, "no vendors exported", notes);
    return table;
  }
  // Checked before the loop, so a huge file is refused without decoding its records.
  if (vendors->Count() > kHighestVendor) {
    throw ToolError("export: " + std::string(kVendorFileName) + " holds " + std::to_string(vendors->Count()) +
                    " records, more than the " + std::to_string(kHighestVendor) +
                    " vendors a source numbers; nothing exported");
  }
  for (std::int64_t n = 1; n <= vendors->Count(); ++n) {
    const std::string bytes = vendors->Get(n);
    const VendorRecord v = DecodeVendorRecord(bytes);
    // Decoding and encoding again must give the same bytes; a difference means the record holds
    // something the decoded fields do not carry, which the table would lose silently.
    if (EncodeVendorRecord(v) != bytes) {
      notes.push_back(std::string(kVendorFileName) + " record " + std::to_string(n) +
                      ": bytes the program never reads, or NUL characters, are not kept");
    }
    // Record numbers start at 1 and become the number column, so blank records must keep their row
    // here too.
    table += CsvLine({std::to_string(n), Utf8(TrimTrailingBlanks(v.name)), Utf8(TrimTrailingBlanks(v.phone1)),
                      Utf8(TrimTrailingBlanks(v.phone2))});
  }
  return table;
}

std::string CategorySource(const fs::path& dir, std::string_view category, Notes& notes) {
  const std::string listFile = ListFileName(category);
  const std::string priceFile = PriceFileName(category);
  std::string table = CsvLine({"description", "vendor", "price"});
  const auto lines = ReadProgramLines(dir / listFile);
  if (!lines) {
    NotRead(dir, listFile, "no items exported", notes);
    return table;
  }
  auto prices = RecordFile::Open(dir / priceFile, kPriceRecordLength);
  if (!prices) NotRead(dir, priceFile, "no prices exported", notes);
  const std::int64_t recordCount = prices ? prices->Count() : 0;
  // One element more than there are records, because records count from 1 and index 0 stays
  // unused.
  std::vector<bool> used(static_cast<std::size_t>(recordCount) + 1, false);
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string place = listFile + " line " + std::to_string(i + 1) + ": ";
    const ItemLine item = ParseItemLine((*lines)[i]);
    // The bounds are tested on the floating-point values before any cast: a NaN fails the
    // comparisons, and a sum below 1e9 fits the 64-bit integers used below.
    const bool whole = item.first >= 1 && item.count >= 1 && item.first == std::floor(item.first) &&
                       item.count == std::floor(item.count) && item.first + item.count < 1e9;
    if (item.hasBar && whole && item.description.empty()) {
      // A row without a description adds its price to the item above: the source has no form for it.
      throw ToolError("export: " + listFile + ":" + std::to_string(i + 1) +
                      ": an item without a description, which a table cannot hold (its rows would become prices of "
                      "the item above); nothing exported");
    }
    if (!item.hasBar || !whole || item.description.empty()) {
      notes.push_back(place + "not an item with a description and its records; not kept");
      continue;
    }
    // Only the records the price file holds: a reference may name millions past its end.
    const auto first = static_cast<std::int64_t>(item.first);
    // The range is inclusive: first 5 with count 4 ends at 8. If the price file holds 6 records,
    // held is 6, records 5 and 6 are exported and 7-8 are noted.
    const std::int64_t last = first + static_cast<std::int64_t>(item.count) - 1;
    const std::int64_t held = std::min(last, recordCount);
    // Also covers a price file that did not open: recordCount is then 0, held is below first, and
    // the loop that dereferences prices is not reached.
    if (held < first) {
      notes.push_back(place + "records " + std::to_string(first) + "-" + std::to_string(last) + " are beyond " +
                      priceFile + " (" + std::to_string(recordCount) + " records); not kept");
      continue;
    }
    if (held < last) {
      notes.push_back(place + "records " + std::to_string(held + 1) + "-" + std::to_string(last) + " are beyond " +
                      priceFile + " (" + std::to_string(recordCount) + " records); not kept");
    }
    for (std::int64_t r = first; r <= held; ++r) {
      const PriceRecord record = DecodePriceRecord(prices->Get(r));
      used[static_cast<std::size_t>(r)] = true;
      // Only the item's first record carries the description; the rows after it leave it empty,
      // which makes them further prices of the same item.
      table += CsvLine({r == first ? Utf8(item.description) : "", std::to_string(record.vendor),
                        DollarsText(record.price)});
    }
  }
  for (std::int64_t r = 1; r <= recordCount; ++r) {
    if (!used[static_cast<std::size_t>(r)]) {
      // Joins neighbouring unreferenced records into one note. With 6 records of which 1, 2 and 5
      // are used, the notes name 3-4 and 6-6; setting r to last makes the outer loop go on after
      // the run.
      std::int64_t last = r;
      while (last < recordCount && !used[static_cast<std::size_t>(last + 1)]) ++last;
      notes.push_back(priceFile + " records " + std::to_string(r) + "-" + std::to_string(last) +
                      ": no line references them; not kept");
      r = last;
    }
  }
  return table;
}

// What build makes of the exported source, compared with the directory file by file; false when
// it does not build.
bool CompareRebuilt(const fs::path& dir, const FileSet& source, Notes& notes) {
  // Lives until the function returns, so the folder is still there for both the build and the
  // comparison.
  const ScratchFolder scratch;
  ReplaceDirectory(scratch.path() / "source", source);
  BuildReport report;
  const FileSet rebuilt = BuildDataFiles(scratch.path() / "source", {}, &report);
  if (report.faults.errors() > 0) {
    for (const auto& fault : report.faults.shown()) {
      // The shown lines mix errors, warnings and notes, told apart by their text; the first that
      // is neither warning nor note is taken as the reason.
      if (fault.find(": warning: ") == std::string::npos && fault.find(": note: ") == std::string::npos) {
        notes.push_back("the exported source does not build: " + fault);
        break;
      }
    }
    return false;
  }
  for (const auto& [name, bytes] : rebuilt) {
    // A file the directory lacks yields no bytes, which also compares as different.
    if (ReadBytes(dir / name) != bytes) notes.push_back(name + ": build of the exported source gives other bytes");
  }
  return true;
}

// The files of the folder that the export would change: an edit that replacing would lose.
void RefuseToReplaceEdits(const fs::path& source, const FileSet& files) {
  std::vector<std::string> edited;
  for (const auto& [name, bytes] : files) {
    const fs::path path = source / name;
    std::error_code error;
    // Looks at the link itself, so a link whose target is gone still counts as a file that
    // replacing would lose.
    if (!fs::exists(fs::symlink_status(path, error))) continue;
    if (ReadBytes(path) != bytes) edited.push_back(path.string());
  }
  if (edited.empty()) return;
  std::string named = edited.front();
  // Joins the names as "a, b and c": the last one gets " and ", those before it a comma.
  for (std::size_t i = 1; i < edited.size(); ++i) named += (i + 1 == edited.size() ? " and " : ", ") + edited[i];
  throw ToolError("export: " + named + (edited.size() == 1 ? " differs" : " differ") +
                  " from the export (edited?): use --force to replace " + (edited.size() == 1 ? "it" : "them") +
                  ", or export into a new folder");
}

}  // namespace

ExportReport ExportDataDirectory(const fs::path& dir, const fs::path& source, bool force) {
  Notes notes;
  FileSet files;
  files.emplace_back(std::string(kVendorTable), VendorSource(dir, notes));
  for (const Category& category : kCategories) {
    files.emplace_back(CategoryTable(category.baseName), CategorySource(dir, category.baseName, notes));
  }
  files.emplace_back(std::string(kColourFileName), TextSource(dir, kColourFileName, notes));
  for (auto name : kScreenFiles) files.emplace_back(std::string(name), TextSource(dir, name, notes));
  for (auto name : kHelpFiles) files.emplace_back(std::string(name), TextSource(dir, name, notes));
  // Must come before ReplaceDirectory, since afterwards the edits could no longer be found.
  if (!force) RefuseToReplaceEdits(source, files);
  const bool builds = CompareRebuilt(dir, files, notes);
  ReplaceDirectory(source, files);
  // The source is written even when it does not build; the caller learns of it through defective,
  // and the directory check is then skipped as the answer is already known.
  return {std::move(notes), !builds || CheckDataDirectory(dir).defects.errors() != 0};
}

}  // namespace qf::data_tool
