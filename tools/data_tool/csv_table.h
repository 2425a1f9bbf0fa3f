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

// The rows of a table, its header row first; empty lines are skipped. Malformed CSV (an
// unclosed quote, a stray quote) is a ToolError naming the line and column.
std::vector<CsvRow> ReadCsv(std::string_view bytes, const std::string& file);

// Checks the header row and that every row has as many fields; returns the rows after it.
std::vector<CsvRow> CsvBody(std::vector<CsvRow> rows, const std::vector<std::string_view>& header,
                            const std::string& file);

// One line of a table, fields quoted only where CSV needs it, ended by LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace qf::data_tool
