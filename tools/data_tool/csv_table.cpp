/*
 * Turns the bytes of a delimited table into rows of named columns, and writes rows back as CSV
 * lines. FoundSeparator judges the separator from the first line with text. CsvReader then walks
 * the bytes once, keeping line and column for messages, and splits them into raw rows. CsvTable
 * takes the first of these as the header, maps the wanted names to columns, and hands out later
 * rows in the order of those names. Faults met on the way go into the caller's Faults, and reading
 * goes on past a bad row but not past a bad header.
 */
#include "csv_table.h"

#include <csv.h>

#include <algorithm>

#include "platform/text/ascii_case.h"

namespace qf::data_tool {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

std::string LineText(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

}  // namespace

// Counts the candidates outside quotes: a;b;"c,d" has two semicolons and no comma, so the
// semicolon wins.
char FoundSeparator(std::string_view bytes) {
  constexpr std::string_view kCandidates = ",;\t";
  std::size_t counts[kCandidates.size()] = {};
  bool quoted = false;
  bool started = false;
  for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
    const char c = bytes[pos];
    // Empty lines before the header do not end the search, nor does a line break inside quotes.
    if (EndsLine(bytes, pos) && started && !quoted) break;
    if (c != '\r' && c != '\n') started = true;
    // A doubled quote flips this twice and so leaves the state as it was.
    if (c == '"') quoted = !quoted;
    const std::size_t at = kCandidates.find(c);
    if (!quoted && at != std::string_view::npos) ++counts[at];
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < kCandidates.size(); ++i) {
    // A tie keeps the earlier candidate, so a header of a single column gives the comma.
    if (counts[i] > counts[best]) best = i;
  }
  return kCandidates[best];
}

// A UTF-8 byte order mark is cut off, as it would otherwise become part of the first column's
// name.
CsvReader::CsvReader(std::string_view bytes, const std::string& file, char separator, Faults& faults)
    : bytes_(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes),
      file_(file),
      separator_(separator),
      faults_(faults) {}

// Columns count characters: the lead bytes of UTF-8.
void CsvReader::Advance(char c) {
  // Has to run before the position moves on, and for each byte passed, or the places in later
  // messages would be wrong.
  if (EndsLine(bytes_, pos_)) {
    ++line_;
    column_ = 1;
  } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
    // The letter é, bytes C3 A9, moves the column once: C3 counts, while A9 is a continuation
    // byte.
    ++column_;
  }
  ++pos_;
}

// False means the input has ended, not that a row was bad: a bad row comes back marked as damaged.
// Fields beyond keep are counted but not stored, so a wrong table can't fill the memory.
bool CsvReader::Next(CsvRow& row, std::size_t keep) {
  row.fields.clear();
  row.count = 0;
  row.blank = true;
  row.damaged = false;
  const std::size_t size = bytes_.size();
  // In a table separated by tabs a tab is no blank; skipping it would swallow empty fields.
  auto blank = [&](char c) { return IsBlank(c) && c != separator_; };
  while (pos_ < size && (blank(bytes_[pos_]) || bytes_[pos_] == '\r' || bytes_[pos_] == '\n')) Advance(bytes_[pos_]);
  if (pos_ >= size) return false;
  row.line = line_;
  for (;;) {
    while (pos_ < size && blank(bytes_[pos_])) Advance(bytes_[pos_]);
    const bool kept = row.count < keep;
    CsvField field{{}, line_, column_};
    bool tooLong = false;
    auto append = [&](char c) {
      // Once a field is too long its further characters are dropped here, so the error is told
      // once per field.
      if (!kept || tooLong) return;
      if (field.text.size() < kLongestField) {
        field.text += c;
        return;
      }
      tooLong = row.damaged = true;
      faults_.Error(file_, PlaceText(Place(field.line, field.column)) + ": a field of more than " +
                               std::to_string(kLongestField / 1024) +
                               " KiB, longer than any the data holds: is a quote left open before it?");
    };
    // In " a " followed by two blanks, the three characters between the quotes stay and the two
    // blanks after them go.
    std::size_t protectedLength = 0;  // a quoted field's blanks are its own
    if (pos_ < size && bytes_[pos_] == '"') {
      const int quoteLine = line_;
      const int quoteColumn = column_;
      Advance('"');
      // The field's place is its first character inside the quote, while an unclosed quote is
      // reported at the quote itself.
      field.line = line_;
      field.column = column_;
      bool closed = false;
      while (pos_ < size) {
        const char c = bytes_[pos_];
        if (c == '"') {
          Advance(c);
          // Two quotes in a row stand for one: "a""b" gives a"b. A single one closes the field.
          if (pos_ < size && bytes_[pos_] == '"') {
            append('"');
            Advance('"');
            continue;
          }
          closed = true;
          break;
        }
        append(c);
        Advance(c);
      }
      // An open quote takes in the rest of the input, so this is also the last row.
      if (!closed) {
        faults_.Error(file_, PlaceText(Place(quoteLine, quoteColumn)) + ": a quoted field starting at line " +
                                 std::to_string(quoteLine) + " column " + std::to_string(quoteColumn) +
                                 " is never closed: close it, or write the quote twice inside it");
        row.damaged = true;
      }
      protectedLength = field.text.size();
    }
    // Takes an unquoted field whole, and whatever follows a closing quote is joined to the text. A
    // quote met here is an ordinary character, as in 5" pipe.
    while (pos_ < size && bytes_[pos_] != separator_ && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') {
      append(bytes_[pos_]);
      Advance(bytes_[pos_]);
    }
    while (field.text.size() > protectedLength && blank(field.text.back())) field.text.pop_back();
    ++row.count;
    if (!field.text.empty() || tooLong) row.blank = false;
    if (kept) row.fields.push_back(std::move(field));
    // A separator as the last byte does not end the row here: "a," goes round once more and gives
    // a second, empty field.
    if (pos_ >= size) return true;
    const char end = bytes_[pos_];
    Advance(end);
    if (end != separator_) {
      // CR LF is taken as one line end.
      if (end == '\r' && pos_ < size && bytes_[pos_] == '\n') Advance('\n');
      return true;
    }
  }
}

// Each early return leaves out the last line, which sets good_, and Next then gives no rows. The
// names must be in lower case, because the header's are lowered before they are compared.
CsvTable::CsvTable(std::string_view bytes, const std::string& file, char separator,
                   const std::vector<std::string_view>& names, Faults& faults)
    : reader_(bytes, file, separator, faults), file_(file), faults_(faults) {
  if (!reader_.Next(row_, kWidestHeader)) {
    empty_ = true;
    return;
  }
  if (row_.damaged) return;
  const std::string place = LineText(file, row_.line);
  if (row_.count > kWidestHeader) {
    faults.Error(file, place + "the header has " + std::to_string(row_.count) + " columns, more than " +
                           std::to_string(kWidestHeader) + ": is this the right table, and its separator?");
    return;
  }
  std::vector<std::string> found;
  std::vector<std::string> others;
  std::vector<std::string> unnamed;
  for (std::size_t i = 0; i < row_.fields.size(); ++i) {
    const std::string& name = row_.fields[i].text;
    found.push_back(QuotedText(name));
    if (std::find(names.begin(), names.end(), LowerCaseAscii(name)) != names.end()) continue;
    (name.empty() ? unnamed : others).push_back(name.empty() ? std::to_string(i + 1) : QuotedText(name));
  }
  // Kept for the messages about rows of the wrong width, and left empty when the header has over
  // four columns more than are wanted.
  header_ = found.size() <= names.size() + 4 ? " (" + Listed(found) + ")" : "";
  std::vector<std::string> needed(names.begin(), names.end());
  for (auto name : names) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < row_.fields.size(); ++i) {
      if (LowerCaseAscii(row_.fields[i].text) == name) at.push_back(i);
    }
    if (at.empty()) {
      faults.Error(file, place + "no column \"" + std::string(name) + "\"; the header holds " + Listed(found) +
                             " and needs " + Listed(needed));
      return;
    }
    if (at.size() > 1) {
      faults.Error(file, place + "the column \"" + std::string(name) + "\" is named twice");
      return;
    }
    // Names a, b over a header "b,a" give the columns 1, 0, so the row "2,1" is handed out as 1,
    // 2.
    columns_.push_back(at.front());
  }
  if (!others.empty()) {
    faults.Warning(file, place + "warning: " + (others.size() == 1 ? "the column " : "the columns ") + Listed(others) +
                             (others.size() == 1 ? " is" : " are") + " not read");
  }
  if (!unnamed.empty()) {
    faults.Warning(file, place + "warning: " + (unnamed.size() == 1 ? "column " : "columns ") + Listed(unnamed) +
                             (unnamed.size() == 1 ? " has no name and is" : " have no names and are") + " not read");
  }
  // Counts the unread columns too, as a row must have them all for its fields to line up with the
  // header.
  width_ = row_.fields.size();
  good_ = true;
}

bool CsvTable::Next(CsvRow& row) {
  while (good_ && reader_.Next(row_, width_)) {
    // CsvReader has already reported a damaged row. A blank one, such as a line of mere
    // separators, is passed over without a message.
    if (row_.damaged || row_.blank) continue;
    if (row_.count != width_) {
      faults_.Error(file_, LineText(file_, row_.line) + std::to_string(row_.count) +
                               (row_.count == 1 ? " field, " : " fields, ") + std::to_string(width_) +
                               " expected" + header_);
      continue;
    }
    row.fields.clear();
    for (std::size_t column : columns_) row.fields.push_back(std::move(row_.fields[column]));
    row.count = row.fields.size();
    row.line = row_.line;
    return true;
  }
  return false;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    if (i > 0) line += ',';
    // Blanks at either end need quotes because CsvReader would trim them from a bare field.
    const bool quote = f.find_first_of(",\"\r\n") != std::string::npos ||
                       (!f.empty() && (IsBlank(f.front()) || IsBlank(f.back())));
    if (!quote) {
      line += f;
      continue;
    }
    // Room for the worst case, a field of nothing but quotes: each is doubled and two go around.
    // For a"b that is 8 characters, of which csv_write fills 6, and the string is cut to that.
    std::string quoted(f.size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), f.data(), f.size()));
    line += quoted;
  }
  line += '\n';
  return line;
}

}  // namespace qf::data_tool
