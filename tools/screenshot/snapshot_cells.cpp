/*
 * Parses one JSON line into the grid of cells that a screen picture is drawn from. RowsOf checks
 * the shape of the two row members, then ReadText, ReadColours and ReadCursor fill a single
 * SnapshotCells, with the cell at row r and column c stored at r * kColumns + c. A step that fails
 * puts its reason in error and returns false, which ends the parse, so a half-filled result is not
 * handed out.
 */
#include "snapshot_cells.h"

#include <nlohmann/json.hpp>

#include "platform/text/cp437.h"

namespace qf::screenshot {

namespace {

using nlohmann::json;

// Has to pass before ReadText or ReadColours sees the member, since they index kRows rows and take
// each as a string without asking.
bool RowsOf(const json& snapshot, const char* member, std::string& error) {
  const auto found = snapshot.find(member);
  if (found == snapshot.end() || !found->is_array() || found->size() != kRows) {
    error = std::string("\"") + member + "\" is not 25 rows";
    return false;
  }
  for (const auto& row : *found) {
    if (!row.is_string()) {
      error = std::string("a row of \"") + member + "\" is not a string";
      return false;
    }
  }
  return true;
}

bool ReadText(const json& rows, SnapshotCells& cells, std::string& error) {
  for (int r = 0; r < kRows; ++r) {
    const std::string& text = rows[static_cast<std::size_t>(r)].get_ref<const std::string&>();
    std::size_t pos = 0;
    int c = 0;
    // c counts characters and pos counts bytes, as one character may take several bytes in UTF-8.
    for (; c < kColumns && pos < text.size(); ++c) {
      const auto ch = cp437::DecodeUtf8(text, pos);
      // Malformed UTF-8 and a character the code page lacks both leave byte empty and share one
      // message.
      const auto byte = ch ? cp437::FromUnicode(*ch) : std::nullopt;
      if (!byte) {
        error = "row " + std::to_string(r + 1) + " holds a character outside code page 437";
        return false;
      }
      cells.characters[static_cast<std::size_t>(r * kColumns + c)] = *byte;
    }
    // c falls short when the row ends early, and pos when text is left after 80 characters.
    if (c != kColumns || pos != text.size()) {
      error = "row " + std::to_string(r + 1) + " of \"text\" is not 80 characters";
      return false;
    }
  }
  return true;
}

// Takes lower-case digits only: 'A' gives -1, and the row is refused.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

bool ReadColours(const json& rows, SnapshotCells& cells, std::string& error) {
  for (int r = 0; r < kRows; ++r) {
    const std::string& hex = rows[static_cast<std::size_t>(r)].get_ref<const std::string&>();
    // With the length settled, index 2 * c + 1 stays inside the string, up to 159 for the last
    // column.
    if (hex.size() != 2 * kColumns) {
      error = "row " + std::to_string(r + 1) + " of \"attr\" is not 160 hex digits";
      return false;
    }
    for (int c = 0; c < kColumns; ++c) {
      const int high = HexDigit(hex[static_cast<std::size_t>(2 * c)]);
      const int low = HexDigit(hex[static_cast<std::size_t>(2 * c + 1)]);
      if (high < 0 || low < 0) {
        error = "row " + std::to_string(r + 1) + " of \"attr\" holds a character that is no hex digit";
        return false;
      }
      // The first digit is the background: "1f" gives 1 * 16 + 15 = 31, colour 15 on colour 1.
      cells.colours[static_cast<std::size_t>(r * kColumns + c)] = static_cast<std::uint8_t>(high * 16 + low);
    }
  }
  return true;
}

bool ReadCursor(const json& snapshot, SnapshotCells& cells, std::string& error) {
  const auto cursor = snapshot.find("cursor");
  const auto visible = snapshot.find("cursor_visible");
  const auto block = snapshot.find("cursor_block");
  // Each test for end() stands before the iterator's use, and the size test before the elements
  // are looked at; the order must stay.
  if (cursor == snapshot.end() || !cursor->is_array() || cursor->size() != 2 || !(*cursor)[0].is_number_integer() ||
      !(*cursor)[1].is_number_integer() || visible == snapshot.end() || !visible->is_boolean() ||
      block == snapshot.end() || !block->is_boolean()) {
    error = "\"cursor\", \"cursor_visible\" or \"cursor_block\" is missing or not of its kind";
    return false;
  }
  cells.cursorRow = (*cursor)[0].get<int>();
  cells.cursorColumn = (*cursor)[1].get<int>();
  cells.cursorVisible = visible->get<bool>();
  cells.cursorBlock = block->get<bool>();
  return true;
}

}  // namespace

std::optional<SnapshotCells> ParseSnapshot(std::string_view line, std::string& error) {
  // The false turns exceptions off, so malformed text comes back as a discarded value.
  const json snapshot = json::parse(line, nullptr, false);
  if (snapshot.is_discarded() || !snapshot.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  SnapshotCells cells;
  // Runs left to right and stops at the first failure. Both RowsOf calls must come first, because
  // operator[] on a const json needs the key to exist.
  if (!RowsOf(snapshot, "text", error) || !RowsOf(snapshot, "attr", error) ||
      !ReadText(snapshot["text"], cells, error) || !ReadColours(snapshot["attr"], cells, error) ||
      !ReadCursor(snapshot, cells, error)) {
    return std::nullopt;
  }
  return cells;
}

}  // namespace qf::screenshot
