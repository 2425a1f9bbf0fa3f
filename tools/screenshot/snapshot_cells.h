// The cells of a screen snapshot (one line of quillfen's --screen-out JSON Lines).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qf::screenshot {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct SnapshotCells {
  std::array<std::uint8_t, kRows * kColumns> characters{};  // code page 437
  std::array<std::uint8_t, kRows * kColumns> colours{};     // background * 16 + foreground
  int cursorRow = 1;                                        // 1-based
  int cursorColumn = 1;
  bool cursorVisible = false;
  bool cursorBlock = false;
};

// nullopt with the reason in error when the line is no snapshot of 25 rows of 80 cells.
std::optional<SnapshotCells> ParseSnapshot(std::string_view line, std::string& error);

}  // namespace qf::screenshot
