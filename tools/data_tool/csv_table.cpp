#include "csv_table.h"

#include <csv.h>

#include <algorithm>
#include <memory>

#include "platform/text/ascii_case.h"
#include "tool_error.h"

namespace qf::data_tool {

namespace {

// Follows the bytes fed to the parser one at a time, so that each field knows where it began.
struct CsvReading {
  std::string_view bytes;
  std::string file;
  std::vector<CsvRow> rows;
  CsvRow row;
  std::size_t pos = 0;         // the byte being fed
  std::size_t lineStart = 0;   // of the line holding pos
  int line = 1;
  std::size_t fieldStart = std::string_view::npos;
  SourcePlace fieldPlace;

  SourcePlace PlaceOf(std::size_t at) const {
    return {file, line, CharacterCount(bytes.substr(lineStart, at - lineStart)) + 1};
  }
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line ends with LF, CR LF, or a CR alone (as spreadsheets on old Macs save CSV).
bool EndsLine(std::string_view bytes, std::size_t pos) {
  return bytes[pos] == '\n' || (bytes[pos] == '\r' && (pos + 1 == bytes.size() || bytes[pos + 1] != '\n'));
}

void OnField(void* text, std::size_t length, void* data) {
  auto& r = *static_cast<CsvReading*>(data);
  CsvField field;
  if (text) field.text.assign(static_cast<const char*>(text), length);
  if (r.fieldStart == std::string_view::npos) {
    field.place = r.PlaceOf(r.pos);
  } else {
    field.place = r.fieldPlace;
    if (r.bytes[r.fieldStart] == '"') ++field.place.column;
  }
  if (r.row.fields.empty()) r.row.line = field.place.line;
  r.row.fields.push_back(std::move(field));
  r.fieldStart = std::string_view::npos;
}

void OnRow(int, void* data) {
  auto& r = *static_cast<CsvReading*>(data);
  r.rows.push_back(std::move(r.row));
  r.row = {};
  r.fieldStart = std::string_view::npos;
}

struct ParserDeleter {
  void operator()(csv_parser* p) const {
    csv_free(p);
    delete p;
  }
};

}  // namespace

char FoundSeparator(std::string_view bytes) {
  constexpr std::string_view kCandidates = ",;\t";
  std::size_t counts[kCandidates.size()] = {};
  bool quoted = false;
  bool started = false;
  for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
    const char c = bytes[pos];
    if (EndsLine(bytes, pos) && started && !quoted) break;
    if (c != '\r' && c != '\n') started = true;
    if (c == '"') quoted = !quoted;
    const std::size_t at = kCandidates.find(c);
    if (!quoted && at != std::string_view::npos) ++counts[at];
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < kCandidates.size(); ++i) {
    if (counts[i] > counts[best]) best = i;
  }
  return kCandidates[best];
}

std::vector<CsvRow> ReadCsv(std::string_view bytes, const std::string& file, char separator) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser);
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) throw ToolError(file + ": out of memory");
  csv_set_delim(parser.get(), static_cast<unsigned char>(separator));
  CsvReading r;
  r.bytes = bytes;
  r.file = file;
  for (r.pos = 0; r.pos < bytes.size(); ++r.pos) {
    const char c = bytes[r.pos];
    if (r.fieldStart == std::string_view::npos && !IsBlank(c) && c != separator && c != '\r' && c != '\n') {
      r.fieldStart = r.pos;
      r.fieldPlace = r.PlaceOf(r.pos);
    }
    if (csv_parse(parser.get(), bytes.data() + r.pos, 1, OnField, OnRow, &r) != 1) {
      throw ToolError(PlaceText(r.PlaceOf(r.pos)) + ": malformed CSV (" +
                      csv_strerror(csv_error(parser.get())) + ")");
    }
    if (EndsLine(bytes, r.pos)) {
      ++r.line;
      r.lineStart = r.pos + 1;
    }
  }
  if (csv_fini(parser.get(), OnField, OnRow, &r) != 0) {
    const SourcePlace place = r.fieldStart == std::string_view::npos ? r.PlaceOf(r.pos) : r.fieldPlace;
    throw ToolError(PlaceText(place) + ": malformed CSV (a quoted field is not closed)");
  }
  return std::move(r.rows);
}

namespace {

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool AllEmpty(const CsvRow& row) {
  for (const auto& field : row.fields) {
    if (!field.text.empty()) return false;
  }
  return true;
}

std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

}  // namespace

std::vector<CsvRow> CsvBody(std::vector<CsvRow> rows, const std::vector<std::string_view>& names,
                            const std::string& file, std::vector<std::string>* warnings) {
  std::erase_if(rows, AllEmpty);
  std::vector<std::string> needed(names.begin(), names.end());
  if (rows.empty()) {
    throw ToolError(file + " line 1: no header; the first line must name the columns " + Listed(needed));
  }
  const CsvRow& header = rows.front();
  std::vector<std::string> found;
  std::vector<std::string> others;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string name = Trimmed(header.fields[i].text);
    found.push_back("\"" + name + "\"");
    if (std::find(names.begin(), names.end(), LowerCaseAscii(name)) == names.end()) {
      others.push_back(name.empty() ? "column " + std::to_string(i + 1) + " (no name)" : "\"" + name + "\"");
    }
  }
  std::vector<std::size_t> columns;
  for (auto name : names) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
      if (LowerCaseAscii(Trimmed(header.fields[i].text)) == name) at.push_back(i);
    }
    const std::string place = file + " line " + std::to_string(header.line) + ": ";
    if (at.empty()) {
      throw ToolError(place + "no column \"" + std::string(name) + "\"; the header holds " + Listed(found) +
                      " and needs " + Listed(needed));
    }
    if (at.size() > 1) throw ToolError(place + "the column \"" + std::string(name) + "\" is named twice");
    columns.push_back(at.front());
  }
  if (!others.empty() && warnings) {
    warnings->push_back(file + ":" + std::to_string(header.line) + ": warning: " +
                        (others.size() == 1 ? "the column " : "the columns ") + Listed(others) +
                        (others.size() == 1 ? " is" : " are") + " not read");
  }
  const std::size_t width = header.fields.size();
  for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
    if (row->fields.size() != width) {
      const std::size_t n = row->fields.size();
      throw ToolError(file + " line " + std::to_string(row->line) + ": " + std::to_string(n) +
                      (n == 1 ? " field, " : " fields, ") + std::to_string(width) + " expected (" +
                      Listed(found) + ")");
    }
    std::vector<CsvField> picked;
    picked.reserve(columns.size());
    for (std::size_t column : columns) picked.push_back(std::move(row->fields[column]));
    row->fields = std::move(picked);
  }
  rows.erase(rows.begin());
  return rows;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    if (i > 0) line += ',';
    const bool quote = f.find_first_of(",\"\r\n") != std::string::npos ||
                       (!f.empty() && (IsBlank(f.front()) || IsBlank(f.back())));
    if (!quote) {
      line += f;
      continue;
    }
    std::string quoted(f.size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), f.data(), f.size()));
    line += quoted;
  }
  line += '\n';
  return line;
}

}  // namespace qf::data_tool
