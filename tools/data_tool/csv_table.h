// CSV tables of the readable source, read with libcsv; each field keeps its place for messages.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "source_text.h"

namespace qf::data_tool {

struct CsvField {
  std::string text;   // UTF-8, as the table holds it (quotes removed)
  SourcePlace place;  // of the field's first character
};

struct CsvRow {
  std::vector<CsvField> fields;
  int line = 0;
};

// The field separator of a table: the one of ",", ";" and Tab that its first line holds most of
// outside quotes ("," when it holds none).
char FoundSeparator(std::string_view bytes);

// The rows of a table, its header row first; empty lines are skipped. Malformed CSV (an
// unclosed quote, a stray quote) is a ToolError naming the line and column.
std::vector<CsvRow> ReadCsv(std::string_view bytes, const std::string& file, char separator = ',');

// The rows after the header, each holding the fields of the named columns in the order of names.
// The header names its columns in any order and case, blanks around them ignored; a missing
// column is a ToolError naming it and the columns found, and columns of other names are left
// out with one warning ("FILE:LINE: warning: ..."). Rows whose every field is empty are left
// out; any other row must have as many fields as the header.
std::vector<CsvRow> CsvBody(std::vector<CsvRow> rows, const std::vector<std::string_view>& names,
                            const std::string& file, std::vector<std::string>* warnings = nullptr);

// One line of a table, fields quoted only where CSV needs it, ended by LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace qf::data_tool
