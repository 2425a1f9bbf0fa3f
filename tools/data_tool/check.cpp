#include "check.h"

#include <cmath>
#include <optional>
#include <set>

#include "core/records.h"
#include "data_files.h"
#include "money.h"
#include "program_reading.h"
#include "screen/colour_file.h"

namespace qf::data_tool {

namespace {

using Findings = std::vector<std::string>;

std::string At(std::string_view file, std::string_view unit, std::int64_t n) {
  return std::string(file) + " " + std::string(unit) + " " + std::to_string(n) + ": ";
}

// A record number or count as the program would use it: a whole number of 1 or more.
std::optional<std::int64_t> Positive(double value) {
  if (!(value >= 1) || value != std::floor(value) || value > 1e18) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

struct Checker {
  std::filesystem::path dir;
  Findings findings;
  std::optional<RecordFile> vendors;

  void Missing(std::string_view name) { findings.push_back(std::string(name) + ": missing"); }

  void CheckRecord(const std::string& priceFile, RecordFile& prices, std::int64_t n, std::int64_t line) {
    const PriceRecord record = DecodePriceRecord(prices.Get(n));
    const std::string place = At(priceFile, "record", n);
    const std::string usedBy = " (line " + std::to_string(line) + ")";
    if (record.vendor < 1) {
      findings.push_back(place + "vendor number " + std::to_string(record.vendor) + " names no vendor" + usedBy);
    } else if (vendors && record.vendor > vendors->Count()) {
      findings.push_back(place + "vendor number " + std::to_string(record.vendor) + " is beyond " +
                         std::string(kVendorFile) + " (" + std::to_string(vendors->Count()) + " records)" + usedBy);
    }
    if (!PriceFitsField(record.price)) {
      findings.push_back(place + "price " + DollarsText(record.price) +
                         " is too wide for the list's 8-character field" + usedBy);
    }
  }

  void CheckCategory(std::string_view category) {
    const std::string listFile = ListFile(category);
    const std::string priceFile = PriceFile(category);
    const auto lines = ReadProgramLines(dir / listFile);
    if (!lines) Missing(listFile);
    auto prices = RecordFile::Open(dir / priceFile, kPriceRecordLength);
    if (!prices) Missing(priceFile);
    if (!lines) return;
    std::set<std::int64_t> checked;
    for (std::size_t i = 0; i < lines->size(); ++i) {
      const std::string& line = (*lines)[i];
      const auto n = static_cast<std::int64_t>(i + 1);
      const std::string place = At(listFile, "line", n);
      const ItemLine item = ParseItemLine(line);
      if (!item.hasBar) {
        findings.push_back(place + "no \"|\" between description and record reference");
        continue;
      }
      const std::size_t tilde = line.find('~');
      if (tilde == std::string::npos) {
        findings.push_back(place + "no \"~\" between first record number and number of records");
      } else if (tilde < line.find('|')) {
        findings.push_back(place + "the description holds a \"~\"");
      }
      if (item.description.size() > static_cast<std::size_t>(kDescriptionWidth)) {
        findings.push_back(place + "description of " + std::to_string(item.description.size()) +
                           " characters, more than " + std::to_string(kDescriptionWidth));
      }
      if (item.reference.size() > static_cast<std::size_t>(kReferenceWidth)) {
        findings.push_back(place + "record reference \"" + item.reference + "\" is longer than the " +
                           std::to_string(kReferenceWidth) + " characters an item keeps");
      }
      const auto first = Positive(item.first);
      if (!first) findings.push_back(place + "the first record number is not a whole number of 1 or more");
      const auto count = Positive(item.count);
      if (tilde != std::string::npos && !count) {
        findings.push_back(place + "the number of records is not a whole number of 1 or more");
      }
      if (!first || !count || !prices) continue;
      const std::int64_t last = *first + *count - 1;
      if (last > prices->Count()) {
        findings.push_back(place + "records " + std::to_string(*first) + "-" + std::to_string(last) + " go beyond " +
                           priceFile + " (" + std::to_string(prices->Count()) + " records)");
      }
      for (std::int64_t r = *first; r <= std::min(last, prices->Count()); ++r) {
        if (checked.insert(r).second) CheckRecord(priceFile, *prices, r, n);
      }
    }
  }

  void CheckColours() {
    const auto lines = ReadProgramLines(dir / kColourFile);
    if (!lines) return Missing(kColourFile);
    if (lines->size() < static_cast<std::size_t>(kColourFileLines)) {
      findings.push_back(std::string(kColourFile) + ": " + std::to_string(lines->size()) + " lines, fewer than the " +
                         std::to_string(kColourFileLines) + " the program reads");
    }
    for (std::size_t i = 0; i < lines->size() && i < static_cast<std::size_t>(kColourSlots); ++i) {
      const int value = ColourLineValue((*lines)[i]);
      if (value < 0 || value > kHighestColour) {
        findings.push_back(At(kColourFile, "line", static_cast<std::int64_t>(i + 1)) + "colour " +
                           std::to_string(value) + " is outside 0-15");
      }
    }
  }

  void CheckText(std::string_view name, std::size_t maxLines, std::size_t maxWidth, std::string_view shownIn) {
    const auto lines = ReadProgramLines(dir / name);
    if (!lines) return Missing(name);
    if (lines->size() > maxLines) {
      findings.push_back(std::string(name) + ": " + std::to_string(lines->size()) + " lines, more than the " +
                         std::to_string(maxLines) + " " + std::string(shownIn) + " holds");
    }
    for (std::size_t i = 0; i < lines->size() && i < maxLines; ++i) {
      if ((*lines)[i].size() > maxWidth) {
        findings.push_back(At(name, "line", static_cast<std::int64_t>(i + 1)) + std::to_string((*lines)[i].size()) +
                           " characters, wider than the " + std::to_string(maxWidth) + " " + std::string(shownIn) +
                           " shows");
      }
    }
  }
};

}  // namespace

Findings CheckDataDirectory(const std::filesystem::path& dir) {
  Checker checker{dir, {}, RecordFile::Open(dir / kVendorFile, kVendorRecordLength)};
  for (auto category : kCategories) checker.CheckCategory(category);
  if (!checker.vendors) checker.Missing(kVendorFile);
  checker.CheckColours();
  for (auto name : kScreenFiles) checker.CheckText(name, kScreenLines, kScreenWidth, "a screen");
  for (auto name : kHelpFiles) checker.CheckText(name, kHelpLines, kHelpWidth, "the help window");
  return std::move(checker.findings);
}

}  // namespace qf::data_tool
