// CSV tables of the readable source, read as spreadsheets write them; each field keeps its
// place for messages.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "faults.h"
#include "source_text.h"

namespace qf::data_tool {

struct CsvField {
  std::string text;  // UTF-8, as the table holds it (quotes removed)
  int line = 1;      // of the field's first character
  int column = 1;    // in characters
};

struct CsvRow {
  std::vector<CsvField> fields;  // the first ones, as many as the reader keeps
  std::size_t count = 0;         // fields in the row, kept or not
  int line = 0;
  bool blank = true;     // every field is empty, kept or not
  bool damaged = false;  // a field was too long to keep (the fault is reported)
};

// A field longer than this is refused: no price, name or description comes near it, and a
// quote left open would otherwise take the rest of the file into one field.
inline constexpr std::size_t kLongestField = 64 * 1024;

// The field separator of a table: the one of ",", ";" and Tab that its first line holds most of
// outside quotes ("," when it holds none).
char FoundSeparator(std::string_view bytes);

// Reads a table row by row, in time linear in its bytes. A field may be quoted ("a, ""b""");
// blanks around a field are dropped, a quote inside an unquoted field is a plain character, and
// text after a closing quote belongs to the field. Lines end with LF, CR LF or CR; a last line
// without its end is a row; empty lines are skipped. A quoted field never closed ends the table
// and a field over kLongestField is not kept: both are errors in faults.
class CsvReader {
 public:
  CsvReader(std::string_view bytes, const std::string& file, char separator, Faults& faults);
  // The next row, keeping at most keep fields; false at the end of the table.
  bool Next(CsvRow& row, std::size_t keep);

 private:
  void Advance(char c);
  SourcePlace Place(int line, int column) const { return {file_, line, column}; }

  std::string_view bytes_;
  const std::string& file_;
  char separator_;
  Faults& faults_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;  // of the byte at pos_
};

// A table whose header names its columns: the rows after it, each holding the fields of the
// named columns in the order of names. The header names them in any order and case, blanks
// around them ignored; columns of other names are left out with one warning. A missing column,
// one named twice or a header of too many columns is one error, and the table gives no rows.
// A table without any line (a 0-byte file) is empty, with a note. Rows whose every field is
// empty are left out; a row of another width than the header is an error and left out.
class CsvTable {
 public:
  CsvTable(std::string_view bytes, const std::string& file, char separator, const std::vector<std::string_view>& names,
           Faults& faults);
  // The next row of the named fields; false at the end of the table.
  bool Next(CsvRow& row);
  // The table holds no line at all, not even a header.
  bool empty() const { return empty_; }

 private:
  CsvReader reader_;
  const std::string& file_;
  Faults& faults_;
  std::vector<std::size_t> columns_;  // the header's column of each name
  std::size_t width_ = 0;             // columns in the header
  std::string header_;                // the header's names, for messages
  bool good_ = false;
  bool empty_ = false;
  CsvRow row_;
};

// Columns a header may have: every table needs four at most, and a header far wider is not one.
inline constexpr std::size_t kWidestHeader = 1000;

// One line of a table, fields quoted only where CSV needs it, ended by LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace qf::data_tool
