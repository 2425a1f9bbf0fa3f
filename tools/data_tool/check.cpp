/*
 * Reads a data directory through the program's own record and line readers and collects what is
 * wrong with it. CheckDataDirectory sets up one Checker, which holds the folder, the open vendor
 * file and the growing report, and sends it through the categories, the vendors, the colours and
 * the text files. The vendor file has to be opened before the categories, since their price
 * records are checked against its record count. A defect does not end the run: a file that can't
 * be read is reported, and the checks that need it are skipped.
 */
#include "check.h"

#include <cmath>
#include <optional>
#include <set>

#include "core/colour_scheme.h"
#include "core/records.h"
#include "data_files.h"
#include "money.h"
#include "platform/machine/errors.h"
#include "platform/machine/file_names.h"
#include "program_reading.h"

namespace qf::data_tool {

namespace {

// The first code below 32 in a field that reaches the screen and the printer; build refuses
// them. Where from is 1, NUL is let pass: a vendor record never written holds NULs.
std::optional<int> ControlCode(std::string_view text, int from) {
  // The bytes are read as unsigned, since a signed char of 128 or more would be negative and so
  // count as below 32.
  for (unsigned char c : text) {
    if (c < 32 && c >= from) return c;
  }
  return std::nullopt;
}

std::string ControlCodeFinding(std::string_view field, int code) {
  return "the " + std::string(field) + " holds control code " + std::to_string(code) +
         ", which build refuses (it would reach the printer)";
}

// "FILE:LINE: " for a text file; a record of a random-access file has no line.
std::string At(std::string_view file, std::string_view unit, std::int64_t n) {
  // A line gives "A:3: " and a record "A: record 3: "; in both the file name ends at the first
  // colon, which Defect relies on.
  if (unit == "line") return std::string(file) + ":" + std::to_string(n) + ": ";
  return std::string(file) + ": " + std::string(unit) + " " + std::to_string(n) + ": ";
}

// A record number or count as the program would use it: a whole number of 1 or more.
std::optional<std::int64_t> Positive(double value) {
  // The negated comparison also turns away NaN. The upper bound keeps the cast in range and leaves
  // room for adding two such numbers: at most 2e18, where 64 bits hold about 9.2e18.
  if (!(value >= 1) || value != std::floor(value) || value > 1e18) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

// The state of one run. CheckDataDirectory fills it by position, so the order of the fields
// matters there.
struct Checker {
  std::filesystem::path dir;
  // Empty when the file could not be opened; vendor numbers are then not compared with its record
  // count.
  std::optional<RecordFile> vendors;

  CheckReport report;
  // Names that Locate has already reported. Unreadable passes over them, which avoids a second
  // defect and a second FindFileName call that would throw again.
  std::set<std::string, std::less<>> ambiguous;

  // A defect, its file's name first.
  void Defect(std::string text) {
    // The name has to be copied out before the text is moved into the report.
    const std::string file = text.substr(0, text.find(':'));
    report.defects.Error(file, std::move(text));
  }
  void Defect(std::string_view file, std::string text) { report.defects.Error(std::string(file), std::move(text)); }

  // The file the program opens for name: the exact name, else one in another case. Names that
  // differ only in case, none of them exact, are a defect of their own.
  std::filesystem::path Locate(std::string_view name) {
    try {
      return FindFileName(dir.string(), std::string(name));
    } catch (const ProgramError& error) {
      Defect(error.file() + ": names that differ only in case, none exactly " + std::string(name));
      ambiguous.emplace(name);
      // No file has exactly this name, so the caller's attempt to open it fails and leads to
      // Unreadable, which then stays silent.
      return dir / name;
    }
  }

  void Unreadable(std::string_view name) {
    if (!ambiguous.contains(name)) {
      Defect(name, ReadProblem(FindFileName(dir.string(), std::string(name)), name));
    }
  }

  // The line is that of the list entry which led to the record, so the user can find the item
  // behind a bad price.
  void CheckRecord(const std::string& priceFile, RecordFile& prices, std::int64_t n, std::int64_t line) {
    const PriceRecord record = DecodePriceRecord(prices.Get(n));
    const std::string place = At(priceFile, "record", n);
    const std::string usedBy = " (line " + std::to_string(line) + ")";
    if (record.vendor < 1) {
      Defect(place + "vendor number " + std::to_string(record.vendor) + " names no vendor" + usedBy);
    } else if (vendors && record.vendor > vendors->Count()) {
      Defect(place + "vendor number " + std::to_string(record.vendor) + " is beyond " +
                         std::string(kVendorFileName) + " (" + std::to_string(vendors->Count()) + " records)" + usedBy);
    }
    if (!PriceFitsField(record.price)) {
      Defect(place + "price " + DollarsText(record.price) +
                         " is too wide for the list's 8-character field" + usedBy);
    }
  }

  void CheckCategory(std::string_view category) {
    const std::string listFile = ListFileName(category);
    const std::string priceFile = PriceFileName(category);
    // Both files are tried before giving up on either, so one run reports both when both are
    // missing.
    const auto lines = ReadProgramLines(Locate(listFile));
    if (!lines) Unreadable(listFile);
    auto prices = RecordFile::Open(Locate(priceFile), kPriceRecordLength);
    if (!prices) Unreadable(priceFile);
    if (!lines) return;
    report.items += static_cast<int>(lines->size());
    // Price records already looked at. Several lines may share a record, whose defects are then
    // told once, with the first line that uses it.
    std::set<std::int64_t> checked;
    for (std::size_t i = 0; i < lines->size(); ++i) {
      const std::string& line = (*lines)[i];
      const auto n = static_cast<std::int64_t>(i + 1);
      const std::string place = At(listFile, "line", n);
      const ItemLine item = ParseItemLine(line);
      if (!item.hasBar) {
        Defect(place + "no \"|\" between description and record reference");
        // Without the bar the line has no parts to judge, so one defect stands for it.
        continue;
      }
      if (item.description.empty()) Defect(place + "no description before the \"|\"");
      const std::size_t tilde = FindItemLineMarks(line).tilde;
      if (tilde == std::string_view::npos) {
        Defect(place + "no \"~\" between first record number and number of records");
      }
      if (item.description.find('~') != std::string::npos) Defect(place + "the description holds a \"~\"");
      // Counting from 0 makes a NUL a defect here, unlike in the vendor records.
      if (const auto code = ControlCode(item.description, 0)) {
        Defect(place + ControlCodeFinding("description", *code));
      }
      if (item.description.size() > static_cast<std::size_t>(kDescriptionWidth)) {
        Defect(place + "description of " + std::to_string(item.description.size()) +
                           " characters, more than " + std::to_string(kDescriptionWidth));
      }
      if (item.reference.size() > static_cast<std::size_t>(kReferenceWidth)) {
        Defect(place + "record reference \"" + item.reference + "\" is longer than the " +
                           std::to_string(kReferenceWidth) + " characters an item keeps");
      }
      const auto first = Positive(item.first);
      if (!first) Defect(place + "the first record number is not a whole number of 1 or more");
      const auto count = Positive(item.count);
      // A missing "~" has been reported above; a bad count is then its consequence and not worth a
      // second defect.
      if (tilde != std::string::npos && !count) {
        Defect(place + "the number of records is not a whole number of 1 or more");
      }
      // Without a price file the line's own form has still been checked; just its records can't
      // be.
      if (!first || !count || !prices) continue;
      // First 5 and count 3 make the last record 7. With 6 records in the file the range is a
      // defect, yet 5 and 6 are still checked.
      const std::int64_t last = *first + *count - 1;
      if (last > prices->Count()) {
        Defect(place + "records " + std::to_string(*first) + "-" + std::to_string(last) + " go beyond " +
                           priceFile + " (" + std::to_string(prices->Count()) + " records)");
      }
      // The smaller bound keeps Get within the file, and keeps a mistyped huge count from running
      // the loop for ages.
      for (std::int64_t r = *first; r <= std::min(last, prices->Count()); ++r) {
        if (checked.insert(r).second) CheckRecord(priceFile, *prices, r, n);
      }
    }
  }

  // Counts the vendors (the records that are not blank) and reports codes build would refuse.
  void CheckVendors() {
    // Needs the vendor file to be open, which the caller tests first. Records are numbered from 1.
    for (std::int64_t n = 1; n <= vendors->Count(); ++n) {
      const VendorRecord v = DecodeVendorRecord(vendors->Get(n));
      // The length 2 is needed because the literal would otherwise end at its NUL, and records of
      // NULs would count as vendors.
      if ((v.name + v.phone1 + v.phone2).find_first_not_of(std::string(" \0", 2)) != std::string::npos) ++report.vendors;
      const std::pair<std::string_view, const std::string*> fields[] = {
          {"name", &v.name}, {"first telephone number", &v.phone1}, {"second telephone number", &v.phone2}};
      for (const auto& [field, text] : fields) {
        if (const auto code = ControlCode(*text, 1)) {
          Defect(At(kVendorFileName, "record", n) + ControlCodeFinding(field, *code));
        }
      }
    }
  }

  void CheckColours() {
    const auto lines = ReadProgramLines(Locate(kColourFileName));
    if (!lines) return Unreadable(kColourFileName);
    // Too few lines are a defect, while further lines are not.
    if (lines->size() < static_cast<std::size_t>(kColourFileLines)) {
      Defect(std::string(kColourFileName) + ": " + std::to_string(lines->size()) + " lines, fewer than the " +
                         std::to_string(kColourFileLines) + " the program reads");
    }
    // Lines beyond the colour slots are not judged as colours, even where the file must have them.
    for (std::size_t i = 0; i < lines->size() && i < static_cast<std::size_t>(kColourSlots); ++i) {
      const int value = ColourLineValue((*lines)[i]);
      if (value < 0 || value > kHighestColour) {
        Defect(At(kColourFileName, "line", static_cast<std::int64_t>(i + 1)) + "colour " +
                           std::to_string(value) + " is outside 0-15");
      }
    }
  }

  void CheckText(std::string_view name, std::size_t maxLines, std::size_t maxWidth, std::string_view shownIn) {
    const auto lines = ReadProgramLines(Locate(name));
    if (!lines) return Unreadable(name);
    if (lines->size() > maxLines) {
      Defect(std::string(name) + ": " + std::to_string(lines->size()) + " lines, more than the " +
                         std::to_string(maxLines) + " " + std::string(shownIn) + " holds");
    }
    // Lines beyond the limit are covered by the defect above and are not looked at one by one.
    for (std::size_t i = 0; i < lines->size() && i < maxLines; ++i) {
      if ((*lines)[i].find('\0') != std::string::npos) {
        Defect(At(name, "line", static_cast<std::int64_t>(i + 1)) +
                                  "a NUL character, which the program shows as a blank and build refuses");
      }
      if ((*lines)[i].size() > maxWidth) {
        Defect(At(name, "line", static_cast<std::int64_t>(i + 1)) + std::to_string((*lines)[i].size()) +
                           " characters, wider than the " + std::to_string(maxWidth) + " " + std::string(shownIn) +
                           " shows");
      }
    }
  }
};

}  // namespace

CheckReport CheckDataDirectory(const std::filesystem::path& dir) {
  Checker checker{dir, {}, {}, {}};
  checker.vendors = RecordFile::Open(checker.Locate(kVendorFileName), kVendorRecordLength);
  for (const Category& category : kCategories) checker.CheckCategory(category.baseName);
  // The file was tried before the categories, but its absence is reported here, after their
  // defects and in the place of its own checks.
  if (!checker.vendors) checker.Unreadable(kVendorFileName);
  if (checker.vendors) checker.CheckVendors();
  checker.CheckColours();
  for (auto name : kScreenFiles) checker.CheckText(name, kScreenFileLines, kScreenWidth, "a screen");
  for (auto name : kHelpFiles) checker.CheckText(name, kHelpFileLines, kHelpWidth, "the help window");
  // A member is not moved on return by itself; without the move the whole report would be copied.
  return std::move(checker.report);
}

}  // namespace qf::data_tool
