#include "csv_table.h"

#include <csv.h>

#include <memory>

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

std::vector<CsvRow> ReadCsv(std::string_view bytes, const std::string& file) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser);
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) throw ToolError(file + ": out of memory");
  CsvReading r;
  r.bytes = bytes;
  r.file = file;
  for (r.pos = 0; r.pos < bytes.size(); ++r.pos) {
    const char c = bytes[r.pos];
    if (r.fieldStart == std::string_view::npos && !IsBlank(c) && c != ',' && c != '\r' && c != '\n') {
      r.fieldStart = r.pos;
      r.fieldPlace = r.PlaceOf(r.pos);
    }
    if (csv_parse(parser.get(), bytes.data() + r.pos, 1, OnField, OnRow, &r) != 1) {
      throw ToolError(PlaceText(r.PlaceOf(r.pos)) + ": malformed CSV (" +
                      csv_strerror(csv_error(parser.get())) + ")");
    }
    if (c == '\n') {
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

std::vector<CsvRow> CsvBody(std::vector<CsvRow> rows, const std::vector<std::string_view>& header,
                            const std::string& file) {
  std::string expected;
  for (auto name : header) expected += (expected.empty() ? "" : ",") + std::string(name);
  bool good = !rows.empty() && rows.front().fields.size() == header.size();
  for (std::size_t i = 0; good && i < header.size(); ++i) good = rows.front().fields[i].text == header[i];
  if (!good) {
    const int line = rows.empty() ? 1 : rows.front().line;
    throw ToolError(file + " line " + std::to_string(line) + ": the first line must be the header " + expected);
  }
  rows.erase(rows.begin());
  for (const auto& row : rows) {
    if (row.fields.size() != header.size()) {
      const std::size_t n = row.fields.size();
      throw ToolError(file + " line " + std::to_string(row.line) + ": " + std::to_string(n) + (n == 1 ? " field, " : " fields, ") +
                      std::to_string(header.size()) + " expected (" + expected + ")");
    }
  }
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
