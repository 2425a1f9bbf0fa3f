#include "build.h"

#include <map>

#include "core/records.h"
#include "csv_table.h"
#include "data_files.h"
#include "money.h"
#include "price_text.h"
#include "program_reading.h"
#include "core/colour_scheme.h"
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

// One build: the source folder, how it is written, and what the build reports.
struct Builder {
  const std::filesystem::path& source;
  const BuildOptions& options;
  BuildReport& report;

  // The tables come from spreadsheets, in the encoding given; the text files are UTF-8.
  std::string SourceFile(std::string_view name, bool table) const {
    const std::filesystem::path path = source / name;
    auto bytes = ReadBytes(path);
    if (!bytes) throw ToolError(ReadProblem(path, path.string()));
    if (table) {
      return SourceUtf8(*bytes, options.encoding, path.string(),
                        "if the table was saved as Windows-1252 or Latin-1, build with --encoding cp1252 or "
                        "--encoding latin1");
    }
    return SourceUtf8(*bytes, SourceEncoding::Utf8, path.string(),
                      "save the file as UTF-8 (--encoding names the encoding of the tables only)");
  }

  std::vector<CsvRow> Table(std::string_view name, const std::vector<std::string_view>& columns) const {
    const std::string file = (source / name).string();
    const std::string text = SourceFile(name, true);
    const char separator = options.separator.value_or(FoundSeparator(text));
    return CsvBody(ReadCsv(text, file, separator), columns, file, &report.warnings);
  }

  // Vendor number to record; numbers left out of the table become blank records.
  std::map<int, VendorRecord> ReadVendors() const {
    auto rows = Table(kVendorTable, {"number", "name", "phone1", "phone2"});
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
    report.vendors = static_cast<int>(vendors.size());
    return vendors;
  }

  std::int32_t Price(const CsvField& field) const {
    const PriceReading price = ReadPrice(field.text, options.decimalComma);
    if (!price.cents) throw ToolError(PlaceText(field.place) + ": the price \"" + field.text + "\"" + price.problem);
    if (!PriceFitsField(*price.cents)) {
      throw ToolError(PlaceText(field.place) + ": the price " + field.text +
                      " is too wide for the 8-character price field");
    }
    return *price.cents;
  }

  // One row per offer; a row with a description starts an item, a row without one adds an
  // offer to the item above it. Records are numbered in item order, each item's consecutive.
  Category BuildCategory(std::string_view name, const std::map<int, VendorRecord>& vendors) const {
    const std::string table = CategoryTable(name);
    const std::string file = (source / table).string();
    auto rows = Table(table, {"description", "vendor", "price"});
    Category category;
    std::vector<std::string> lines;
    std::string description;
    std::int64_t first = 0;
    std::int64_t records = 0;
    int repeats = 0;
    int firstRepeatLine = 0;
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
        std::string next = FieldText(text, "description", kDescriptionWidth);
        RefuseCodes(next, "|~", "which the list file uses to mark the record reference", text.place);
        const bool repeated = first != 0 && next == description;
        if (repeated && firstRepeatLine == 0) firstRepeatLine = row.line;
        repeats += repeated ? 1 : 0;
        if (!repeated || !options.groupRepeated) {
          finishItem(text.place);
          description = std::move(next);
          first = records + 1;
        }
      } else if (first == 0) {
        throw ToolError(PlaceText(text.place) + ": the first offer has no description");
      }
      const int vendor = WholeNumber(row.fields[1], "vendor number", 1, kHighestVendor);
      if (!vendors.contains(vendor)) {
        throw ToolError(PlaceText(row.fields[1].place) + ": vendor " + std::to_string(vendor) + " is not in " +
                        std::string(kVendorTable));
      }
      category.prices += EncodePriceRecord({vendor, Price(row.fields[2])});
      ++records;
    }
    finishItem({file, rows.empty() ? 1 : rows.back().line, 1});
    if (repeats > 0 && !options.groupRepeated) {
      report.warnings.push_back(file + ":" + std::to_string(firstRepeatLine) + ": warning: " +
                                std::to_string(repeats) + (repeats == 1 ? " item repeats" : " items repeat") +
                                " the description of the item before " + (repeats == 1 ? "it" : "them") +
                                ": use --group-repeated if these are more prices of one item");
    }
    report.items += static_cast<int>(lines.size());
    report.prices += static_cast<int>(records);
    category.list = DataFileText(lines);
    return category;
  }

  // A text file of the source converted line by line, within the program's limits on its size.
  std::vector<std::string> TextFileLines(std::string_view name, int maxLines, int maxWidth) const {
    const std::string file = (source / name).string();
    const auto lines = SourceLines(SourceFile(name, false));
    if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) {
      throw ToolError(file + ": " + std::to_string(lines.size()) + " lines, more than the " +
                      std::to_string(maxLines) + " the program shows");
    }
    std::vector<std::string> converted;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const SourcePlace place{file, static_cast<int>(i) + 1, 1};
      std::string line = Cp437FromSource(lines[i], place);
      RefuseCodes(line, kLineBreakingCodes, "which would break the line or end the file where the program reads it",
                  place);
      RefuseCodes(line, std::string(1, '\0'), "which the program shows as a blank: write a blank", place);
      if (maxWidth > 0 && static_cast<int>(line.size()) > maxWidth) {
        throw ToolError(file + " line " + std::to_string(i + 1) + ": " + std::to_string(line.size()) +
                        " characters, more than the " + std::to_string(maxWidth) + " the program shows on a line");
      }
      converted.push_back(std::move(line));
    }
    return converted;
  }

  std::string ColourFile() const {
    const std::string file = (source / kColourFileName).string();
    const auto lines = TextFileLines(kColourFileName, 0, 0);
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
};

}  // namespace

FileSet BuildDataFiles(const std::filesystem::path& source, const BuildOptions& options, BuildReport* report) {
  BuildReport own;
  Builder builder{source, options, report ? *report : own};
  FileSet files;
  const auto vendors = builder.ReadVendors();
  for (const qf::Category& entry : kCategories) {
    Category category = builder.BuildCategory(entry.baseName, vendors);
    files.emplace_back(ListFileName(entry.baseName), std::move(category.list));
    files.emplace_back(PriceFileName(entry.baseName), std::move(category.prices));
  }
  files.emplace_back(std::string(kVendorFileName), VendorFileBytes(vendors));
  files.emplace_back(std::string(kColourFileName), builder.ColourFile());
  for (auto name : kScreenFiles) {
    files.emplace_back(std::string(name), DataFileText(builder.TextFileLines(name, kScreenFileLines, kScreenWidth)));
  }
  for (auto name : kHelpFiles) {
    files.emplace_back(std::string(name), DataFileText(builder.TextFileLines(name, kHelpFileLines, kHelpWidth)));
  }
  return files;
}

}  // namespace qf::data_tool
