#include "build.h"

#include <map>

#include "core/records.h"
#include "csv_table.h"
#include "data_files.h"
#include "money.h"
#include "program_reading.h"
#include "screen/colour_file.h"
#include "source_text.h"
#include "tool_error.h"

namespace qf::data_tool {

namespace {

// Fields reach the list file and the printer: no line breaks, no printer control codes.
const std::string kControlCodes = [] {
  std::string codes;
  for (char c = 0; c < 32; ++c) codes += c;
  return codes;
}();
// In a text file the program reads, line feeds and carriage returns belong to line ends, and
// Ctrl-Z ends the file.
const std::string kLineBreakingCodes = std::string("\n\r\x1A");

std::string SourceFile(const std::filesystem::path& source, std::string_view name) {
  auto bytes = ReadBytes(source / name);
  if (!bytes) throw ToolError((source / name).string() + ": missing or unreadable");
  return *bytes;
}

// A CSV field as code page 437 text of at most width characters, printable throughout.
std::string FieldText(const CsvField& field, std::string_view what, std::size_t width) {
  std::string text = Cp437FromSource(field.text, field.place);
  RefuseCodes(text, kControlCodes, "a control code", field.place);
  if (text.size() > width) {
    throw ToolError(PlaceText(field.place) + ": the " + std::string(what) + " has " + std::to_string(text.size()) +
                    " characters, more than the " + std::to_string(width) + " its field holds");
  }
  return text;
}

int WholeNumber(const CsvField& field, std::string_view what, int lowest, int highest) {
  const std::string& t = field.text;
  long long value = 0;
  bool good = !t.empty() && t.size() <= 9;
  for (char c : t) {
    good = good && c >= '0' && c <= '9';
    if (good) value = value * 10 + (c - '0');
  }
  if (!good || value < lowest || value > highest) {
    throw ToolError(PlaceText(field.place) + ": the " + std::string(what) + " \"" + t + "\" is not a whole number from " +
                    std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return static_cast<int>(value);
}

// Vendor number to record; numbers left out of the table become blank records.
std::map<int, VendorRecord> ReadVendors(const std::filesystem::path& source) {
  const std::string file = (source / kVendorTable).string();
  auto rows = CsvBody(ReadCsv(SourceFile(source, kVendorTable), file), {"number", "name", "phone1", "phone2"}, file);
  std::map<int, VendorRecord> vendors;
  for (const auto& row : rows) {
    const int number = WholeNumber(row.fields[0], "vendor number", 1, kHighestVendor);
    VendorRecord record{FieldText(row.fields[1], "vendor name", kVendorNameWidth),
                        FieldText(row.fields[2], "telephone number", kPhoneWidth),
                        FieldText(row.fields[3], "telephone number", kPhoneWidth)};
    if (!vendors.emplace(number, record).second) {
      throw ToolError(PlaceText(row.fields[0].place) + ": vendor " + std::to_string(number) + " is listed twice");
    }
  }
  return vendors;
}

std::string VendorFileBytes(const std::map<int, VendorRecord>& vendors) {
  std::string bytes;
  const int last = vendors.empty() ? 0 : vendors.rbegin()->first;
  for (int n = 1; n <= last; ++n) {
    auto it = vendors.find(n);
    bytes += EncodeVendorRecord(it != vendors.end() ? it->second : VendorRecord{"", "", ""});
  }
  return bytes;
}

struct Category {
  std::string list;
  std::string prices;
};

// One row per offer; a row with a description starts an item, a row without one adds an
// offer to the item above it. Records are numbered in item order, each item's consecutive.
Category BuildCategory(const std::filesystem::path& source, std::string_view name,
                       const std::map<int, VendorRecord>& vendors) {
  const std::string table = CategoryTable(name);
  const std::string file = (source / table).string();
  auto rows = CsvBody(ReadCsv(SourceFile(source, table), file), {"description", "vendor", "price"}, file);
  Category category;
  std::vector<std::string> lines;
  std::string description;
  std::int64_t first = 0;
  std::int64_t records = 0;
  auto finishItem = [&](const SourcePlace& place) {
    if (first == 0) return;
    const std::string reference = std::to_string(first) + "~" + std::to_string(records + 1 - first);
    if (reference.size() > static_cast<std::size_t>(kReferenceWidth)) {
      throw ToolError(PlaceText(place) + ": the record reference " + reference + " is longer than the " +
                      std::to_string(kReferenceWidth) + " characters an item keeps");
    }
    lines.push_back(description + "|" + reference);
  };
  for (const auto& row : rows) {
    const CsvField& text = row.fields[0];
    if (!text.text.empty()) {
      finishItem(text.place);
      description = FieldText(text, "description", kDescriptionWidth);
      RefuseCodes(description, "|~", "which the list file uses to mark the record reference", text.place);
      first = records + 1;
    } else if (first == 0) {
      throw ToolError(PlaceText(text.place) + ": the first offer has no description");
    }
    const int vendor = WholeNumber(row.fields[1], "vendor number", 1, kHighestVendor);
    if (!vendors.contains(vendor)) {
      throw ToolError(PlaceText(row.fields[1].place) + ": vendor " + std::to_string(vendor) + " is not in " +
                      std::string(kVendorTable));
    }
    const CsvField& priceField = row.fields[2];
    const auto cents = ParseDollars(priceField.text);
    if (!cents) {
      throw ToolError(PlaceText(priceField.place) + ": the price \"" + priceField.text +
                      "\" is not dollars with at most two decimals within the 32-bit range of cents");
    }
    if (!PriceFitsField(*cents)) {
      throw ToolError(PlaceText(priceField.place) + ": the price " + priceField.text +
                      " is too wide for the 8-character price field");
    }
    category.prices += EncodePriceRecord({vendor, *cents});
    ++records;
  }
  finishItem({file, rows.empty() ? 1 : rows.back().line, 1});
  category.list = DataFileText(lines);
  return category;
}

// A text file of the source converted line by line, within the program's limits on its size.
std::vector<std::string> TextFileLines(const std::filesystem::path& source, std::string_view name, int maxLines,
                                       int maxWidth) {
  const std::string file = (source / name).string();
  const auto lines = SourceLines(SourceFile(source, name));
  if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) {
    throw ToolError(file + ": " + std::to_string(lines.size()) + " lines, more than the " + std::to_string(maxLines) +
                    " the program shows");
  }
  std::vector<std::string> converted;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SourcePlace place{file, static_cast<int>(i) + 1, 1};
    std::string line = Cp437FromSource(lines[i], place);
    RefuseCodes(line, kLineBreakingCodes, "which would break the line or end the file where the program reads it",
                place);
    if (maxWidth > 0 && static_cast<int>(line.size()) > maxWidth) {
      throw ToolError(file + " line " + std::to_string(i + 1) + ": " + std::to_string(line.size()) +
                      " characters, more than the " + std::to_string(maxWidth) + " the program shows on a line");
    }
    converted.push_back(std::move(line));
  }
  return converted;
}

std::string ColourFile(const std::filesystem::path& source) {
  const std::string file = (source / kColourFile).string();
  const auto lines = TextFileLines(source, kColourFile, 0, 0);
  if (lines.size() < static_cast<std::size_t>(kColourFileLines)) {
    throw ToolError(file + ": " + std::to_string(lines.size()) + " lines; the colour file needs " +
                    std::to_string(kColourFileLines) + " (21 colours and one more line)");
  }
  for (int n = 1; n <= kColourSlots; ++n) {
    const int value = ColourLineValue(lines[static_cast<std::size_t>(n - 1)]);
    if (value < 0 || value > kHighestColour) {
      throw ToolError(file + " line " + std::to_string(n) + ": the colour " + std::to_string(value) +
                      " is outside 0-15");
    }
  }
  return DataFileText(lines);
}

}  // namespace

FileSet BuildDataFiles(const std::filesystem::path& source) {
  FileSet files;
  const auto vendors = ReadVendors(source);
  for (auto name : kCategories) {
    Category category = BuildCategory(source, name, vendors);
    files.emplace_back(ListFile(name), std::move(category.list));
    files.emplace_back(PriceFile(name), std::move(category.prices));
  }
  files.emplace_back(std::string(kVendorFile), VendorFileBytes(vendors));
  files.emplace_back(std::string(kColourFile), ColourFile(source));
  for (auto name : kScreenFiles) {
    files.emplace_back(std::string(name), DataFileText(TextFileLines(source, name, kScreenLines, kScreenWidth)));
  }
  for (auto name : kHelpFiles) {
    files.emplace_back(std::string(name), DataFileText(TextFileLines(source, name, kHelpLines, kHelpWidth)));
  }
  return files;
}

}  // namespace qf::data_tool
