/*
 * Copies the console's state into a snapshot and renders it as a line of JSON. The headless back
 * end turns sounds into text as they occur, then hands the collected list over with the next
 * snapshot. The JSON holds two arrays with one string per screen row, glyphs as UTF-8 and colours
 * as hex digits, followed by the cursor and the sounds.
 */
#include "platform/headless/snapshot.h"

#include <cstdio>

#include "platform/text/cp437.h"
#include "platform/text/number_text.h"

namespace qf {

Snapshot TakeSnapshot(const Console& console, std::vector<std::string> sounds) {
  Snapshot s;
  s.cells = console.Cells();
  s.cursorRow = console.Row();
  s.cursorCol = console.Col();
  s.cursorVisible = console.CursorVisible();
  s.cursorBlock = console.CursorBlock();
  s.sounds = std::move(sounds);
  return s;
}

std::string SoundText(const SoundEvent& sound) {
  if (sound.kind == SoundEvent::Kind::Bell) return "bell";
  return "tone " + PlainNumberText(sound.hz) + " " + PlainNumberText(sound.ticks);
}

namespace {

// A JSON string: quotes, backslashes and control characters escaped; UTF-8 passes as it is.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative, pass the test below 0x20
    // and be escaped.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

}  // namespace

std::string SnapshotJson(const Snapshot& s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "{\"text\": [";
  for (int row = 0; row < kScreenRows; ++row) {
    std::string glyphs;
    for (int col = 0; col < kScreenCols; ++col) {
      // Rows and columns count from 0 here, while the cursor position written below stays 1-based.
      cp437::AppendUtf8(glyphs, cp437::ToUnicode(s.cells[static_cast<std::size_t>(row * kScreenCols + col)].ch));
    }
    if (row > 0) out += ", ";
    AppendJsonString(out, glyphs);
  }
  out += "], \"attr\": [";
  for (int row = 0; row < kScreenRows; ++row) {
    if (row > 0) out += ", ";
    out += '"';
    for (int col = 0; col < kScreenCols; ++col) {
      const std::uint8_t attr = s.cells[static_cast<std::size_t>(row * kScreenCols + col)].attr;
      // Background digit first, then foreground: 0x1f becomes "1f". A row is thus 160 digits, with
      // the cell at 0-based column 10 at offset 20.
      out += kHex[attr >> 4];
      out += kHex[attr & 15];
    }
    out += '"';
  }
  out += "], \"cursor\": [" + std::to_string(s.cursorRow) + ", " + std::to_string(s.cursorCol) + "]";
  out += ", \"cursor_visible\": ";
  AppendBool(out, s.cursorVisible);
  out += ", \"cursor_block\": ";
  AppendBool(out, s.cursorBlock);
  out += ", \"sounds\": [";
  for (std::size_t i = 0; i < s.sounds.size(); ++i) {
    if (i > 0) out += ", ";
    AppendJsonString(out, s.sounds[i]);
  }
  out += "]}\n";
  return out;
}

}  // namespace qf
