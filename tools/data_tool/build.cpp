#include "build.h"

#include <map>

#include "core/colour_scheme.h"
#include "core/records.h"
#include "csv_table.h"
#include "data_files.h"
#include "money.h"
#include "platform/machine/errors.h"
#include "platform/machine/file_names.h"
#include "price_text.h"
#include "program_reading.h"
#include "source_text.h"
#include "tool_error.h"

namespace qf::data_tool {

namespace {

// Fields reach the list file and the printer: no line breaks, no printer control codes.
const std::string kControlCodes = [] {
  // Gathers the codes 0 to 31 one by one; NUL is among them, and a string made from a plain
  // literal would end at it.
  std::string codes;
  for (char c = 0; c < 32; ++c) codes += c;
  return codes;
}();
// In a text file the program reads, line feeds and carriage returns belong to line ends, and
// Ctrl-Z ends the file.
const std::string kLineBreakingCodes = std::string("\n\r\x1A");

// A vendor's number is the position of its record, so gaps must be filled: vendors 1 and 3 give
// three records, the second one blank. The map is ordered, which makes its last key the highest
// number; an empty map gives an empty file.
std::string VendorFileBytes(const std::map<int, VendorRecord>& vendors) {
  std::string bytes;
  const int last = vendors.empty() ? 0 : vendors.rbegin()->first;
  for (int n = 1; n <= last; ++n) {
    auto it = vendors.find(n);
    bytes += EncodeVendorRecord(it != vendors.end() ? it->second : VendorRecord{"", "", ""});
  }
  return bytes;
}

std::string CategoryTables() {
  std::string names;
  for (std::size_t i = 0; i < kCategories.size(); ++i) {
    names += (i == 0 ? "" : i + 1 == kCategories.size() ? " and " : ", ") + CategoryTable(kCategories[i].baseName);
  }
  return names;
}

// The bytes of the two files of one category. They belong together: the references in the list
// count records in the prices.
struct Category {
  std::string list;
  std::string prices;
};

// A source file as read: its text in UTF-8 and the name messages give it.
struct SourceFile {
  std::string file;
  std::string text;
  bool damaged = false;  // bytes of another encoding, each reported, stand in the text

  // Whether the text holds such a byte: its fault is reported, and a second one about the
  // same text would only repeat it.
  bool Reported(std::string_view part) const { return damaged && part.find(kReplacement) != std::string_view::npos; }
};

// One build: the source folder, how it is written, and every fault it finds.
struct Builder {
  // These are references, so the caller's objects must outlive the builder. They also let the
  // const methods below write to the report.
  const std::filesystem::path& source;
  const BuildOptions& options;
  BuildReport& report;

  // Runs one check of file; a ToolError it throws is an error, and the build goes on.
  template <class Check>
  bool Checked(const std::string& file, Check&& check) {
    try {
      check();
      return true;
    } catch (const ToolError& e) {
      report.faults.Error(file, e.what());
      return false;
    }
  }

  SourcePlace Place(const SourceFile& file, const CsvField& field) const { return {file.file, field.line, field.column}; }

  // A CSV field as code page 437 text of at most width characters, printable throughout.
  std::string FieldText(const SourceFile& file, const CsvField& field, std::string_view what, std::size_t width) {
    const SourcePlace place = Place(file, field);
    std::string text = Cp437FromSource(field.text, place);
    RefuseCodes(text, kControlCodes, "a control code", place);
    if (text.size() > width) {
      throw ToolError(PlaceText(place) + ": the " + std::string(what) + " has " + std::to_string(text.size()) +
                      " characters, more than the " + std::to_string(width) + " its field holds");
    }
    return text;
  }

  int WholeNumber(const SourceFile& file, const CsvField& field, std::string_view what, int lowest, int highest) {
    const std::string& t = field.text;
    long long value = 0;
    bool good = !t.empty() && t.size() <= 9;
    for (char c : t) {
      good = good && c >= '0' && c <= '9';
      if (good) value = value * 10 + (c - '0');
    }
    if (!good || value < lowest || value > highest) {
      throw ToolError(PlaceText(Place(file, field)) + ": the " + std::string(what) + " " + QuotedText(t) +
                      " is not a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return static_cast<int>(value);
  }

  std::int32_t Price(const SourceFile& file, const CsvField& field) {
    const PriceReading price = ReadPrice(field.text, options.decimalComma);
    const std::string place = PlaceText(Place(file, field));
    if (!price.cents) throw ToolError(place + ": the price " + QuotedText(field.text) + price.problem);
    if (!PriceFitsField(*price.cents)) {
      throw ToolError(place + ": the price " + QuotedText(field.text) + " is too wide for the 8-character price field");
    }
    return *price.cents;
  }

  // The file of the source for name: the exact name, else one in another case, as the program
  // finds its data files. The tables come from spreadsheets, in the encoding given; the text
  // files are UTF-8. Nullopt when it cannot be read, which is an error.
  std::optional<SourceFile> Read(std::string_view name, bool table) {
    std::filesystem::path path;
    try {
      path = FindFileName(source.string(), std::string(name));
    } catch (const ProgramError& e) {
      const std::string shown = (source / e.file()).string();
      report.faults.Error(shown, shown + ": names that differ only in case, none exactly " + std::string(name) +
                                     ": keep one of them");
      return std::nullopt;
    }
    SourceFile file{path.string(), {}, false};
    const auto bytes = ReadBytes(path);
    if (!bytes) {
      std::string problem = ReadProblem(path, file.file);
      if (table && name != kVendorTable && problem.ends_with(": missing")) {
        problem += "; each category needs its table (" + CategoryTables() +
                   "), and an empty category is a table holding only its header line";
      }
      report.faults.Error(file.file, problem);
      return std::nullopt;
    }
    SourceUtf8Text text =
        table ? SourceUtf8(*bytes, options.encoding, file.file,
                           "if the table was saved as Windows-1252 or Latin-1, build with --encoding cp1252 or "
                           "--encoding latin1",
                           report.faults)
              : SourceUtf8(*bytes, SourceEncoding::Utf8, file.file,
                           "save the file as UTF-8 (--encoding names the encoding of the tables only)", report.faults);
    file.text = std::move(text.text);
    file.damaged = text.damaged;
    return file;
  }

  // Vendor number to record; numbers left out of the table become blank records. A row with a
  // fault in its name or numbers still lists its vendor, for the offers that name it.
  std::map<int, VendorRecord> ReadVendors() {
    std::map<int, VendorRecord> vendors;
    const auto file = Read(kVendorTable, true);
    if (!file) return vendors;
    const char separator = options.separator.value_or(FoundSeparator(file->text));
    CsvTable table(file->text, file->file, separator, {"number", "name", "phone1", "phone2"}, report.faults);
    if (table.empty()) report.faults.Note(file->file + ": note: an empty file, read as a table without vendors");
    CsvRow row;
    while (table.Next(row)) {
      if (file->Reported(row.fields[0].text)) continue;
      int number = 0;
      if (!Checked(file->file, [&] { number = WholeNumber(*file, row.fields[0], "vendor number", 1, kHighestVendor); })) {
        continue;
      }
      VendorRecord record;
      std::string* texts[] = {&record.name, &record.phone1, &record.phone2};
      const std::pair<const char*, int> kinds[] = {
          {"vendor name", kVendorNameWidth}, {"telephone number", kPhoneWidth}, {"telephone number", kPhoneWidth}};
      for (std::size_t i = 0; i < 3; ++i) {
        const CsvField& field = row.fields[i + 1];
        if (file->Reported(field.text)) continue;
        Checked(file->file, [&] { *texts[i] = FieldText(*file, field, kinds[i].first, static_cast<std::size_t>(kinds[i].second)); });
      }
      if (!vendors.emplace(number, record).second) {
        report.faults.Error(file->file, PlaceText(Place(*file, row.fields[0])) + ": vendor " + std::to_string(number) +
                                            " is listed twice");
      }
    }
    report.vendors = static_cast<int>(vendors.size());
    return vendors;
  }

  // One row per offer; a row with a description starts an item, a row without one adds an
  // offer to the item above it. Records are numbered in item order, each item's consecutive.
  Category BuildCategory(std::string_view name, const std::map<int, VendorRecord>& vendors) {
    Category category;
    const auto file = Read(CategoryTable(name), true);
    if (!file) return category;
    const char separator = options.separator.value_or(FoundSeparator(file->text));
    CsvTable table(file->text, file->file, separator, {"description", "vendor", "price"}, report.faults);
    if (table.empty()) report.faults.Note(file->file + ": note: an empty file, built as an empty category");
    std::vector<std::string> lines;
    std::string description;
    std::int64_t first = 0;
    std::int64_t records = 0;
    int repeats = 0;
    int firstRepeatLine = 0;
    int lastLine = 1;
    auto finishItem = [&](const SourcePlace& place) {
      if (first == 0) return;
      const std::string reference = std::to_string(first) + "~" + std::to_string(records + 1 - first);
      if (reference.size() > static_cast<std::size_t>(kReferenceWidth)) {
        report.faults.Error(file->file, PlaceText(place) + ": the record reference " + reference +
                                            " is longer than the " + std::to_string(kReferenceWidth) +
                                            " characters an item keeps");
      }
      lines.push_back(description + "|" + reference);
    };
    CsvRow row;
    while (table.Next(row)) {
      lastLine = row.line;
      const CsvField& text = row.fields[0];
      if (!text.text.empty()) {
        std::string next;
        if (!file->Reported(text.text)) {
          Checked(file->file, [&] {
            next = FieldText(*file, text, "description", kDescriptionWidth);
            RefuseCodes(next, "|~", "which the list file uses to mark the record reference", Place(*file, text));
          });
        }
        const bool repeated = first != 0 && !next.empty() && next == description;
        if (repeated && firstRepeatLine == 0) firstRepeatLine = row.line;
        repeats += repeated ? 1 : 0;
        if (!repeated || !options.groupRepeated) {
          finishItem(Place(*file, text));
          description = std::move(next);
          first = records + 1;
        }
      } else if (first == 0) {
        report.faults.Error(file->file, PlaceText(Place(*file, text)) + ": the first offer has no description");
        first = records + 1;  // its offers are one item, so that each row is not this error again
      }
      PriceRecord offer{0, 0};
      const CsvField& vendor = row.fields[1];
      if (!file->Reported(vendor.text) &&
          Checked(file->file, [&] { offer.vendor = WholeNumber(*file, vendor, "vendor number", 1, kHighestVendor); }) &&
          !vendors.contains(offer.vendor)) {
        report.faults.Error(file->file, PlaceText(Place(*file, vendor)) + ": vendor " + std::to_string(offer.vendor) +
                                            " is not in " + std::string(kVendorTable));
      }
      if (!file->Reported(row.fields[2].text)) {
        Checked(file->file, [&] { offer.price = Price(*file, row.fields[2]); });
      }
      category.prices += EncodePriceRecord(offer);
      ++records;
    }
    finishItem({file->file, lastLine, 1});
    if (repeats > 0 && !options.groupRepeated) {
      report.faults.Warning(file->file, file->file + ":" + std::to_string(firstRepeatLine) + ": warning: " +
                                            std::to_string(repeats) +
                                            (repeats == 1 ? " item repeats" : " items repeat") +
                                            " the description of the item before " + (repeats == 1 ? "it" : "them") +
                                            ": use --group-repeated if these are more prices of one item");
    }
    report.items += static_cast<int>(lines.size());
    report.prices += static_cast<int>(records);
    category.list = DataFileText(lines);
    return category;
  }

  // A text file of the source converted line by line, within the program's limits on its size;
  // shown is the name its messages give it.
  std::vector<std::string> TextFileLines(std::string_view name, int maxLines, int maxWidth,
                                         std::string* shown = nullptr) {
    std::vector<std::string> converted;
    const auto file = Read(name, false);
    if (!file) return converted;
    if (shown) *shown = file->file;
    const auto lines = SourceLines(file->text);
    if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) {
      report.faults.Error(file->file, file->file + ": " + std::to_string(lines.size()) + " lines, more than the " +
                                          std::to_string(maxLines) + " the program shows");
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const SourcePlace place{file->file, static_cast<int>(i) + 1, 1};
      std::string line;
      if (file->Reported(lines[i])) continue;
      Checked(file->file, [&] {
        line = Cp437FromSource(lines[i], place);
        RefuseCodes(line, kLineBreakingCodes, "which would break the line or end the file where the program reads it",
                    place);
        RefuseCodes(line, std::string(1, '\0'), "which the program shows as a blank: write a blank", place);
      });
      if (maxWidth > 0 && static_cast<int>(line.size()) > maxWidth) {
        report.faults.Error(file->file, file->file + ":" + std::to_string(i + 1) + ": " + std::to_string(line.size()) +
                                            " characters, more than the " + std::to_string(maxWidth) +
                                            " the program shows on a line");
      }
      converted.push_back(std::move(line));
    }
    return converted;
  }

  std::string ColourFile() {
    std::string file;
    const int errorsBefore = report.faults.errors();
    const auto lines = TextFileLines(kColourFileName, 0, 0, &file);
    if (report.faults.errors() > errorsBefore) return {};
    if (lines.size() < static_cast<std::size_t>(kColourFileLines)) {
      report.faults.Error(file, file + ": " + std::to_string(lines.size()) + " lines; the colour file needs " +
                                    std::to_string(kColourFileLines) + " (21 colours and one more line)");
    }
    for (std::size_t n = 1; n <= static_cast<std::size_t>(kColourSlots) && n <= lines.size(); ++n) {
      const int value = ColourLineValue(lines[n - 1]);
      if (value < 0 || value > kHighestColour) {
        report.faults.Error(file, file + ":" + std::to_string(n) + ": the colour " + std::to_string(value) +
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
  if (builder.report.faults.errors() > 0) files.clear();
  return files;
}

}  // namespace qf::data_tool
