// The readable source of a data directory, and the limits the data tool holds its files to;
// the data directory itself is described in core/data_directory.h.
#pragma once
#include <string>
#include <string_view>

#include "core/data_directory.h"

namespace qf::data_tool {

// The readable source: CSV tables, and the text files under their own names.
inline constexpr std::string_view kVendorTable = "vendors.csv";
inline constexpr std::string_view kTableExtension = ".csv";

inline constexpr int kScreenWidth = 80;   // a longer line runs on into the next row
inline constexpr int kHelpWidth = 69;     // the help window's text width
inline constexpr int kHighestColour = 15;
inline constexpr int kHighestVendor = 9999;  // keeps a vendor file to a sane size

inline std::string CategoryTable(std::string_view category) { return std::string(category) + std::string(kTableExtension); }

}  // namespace qf::data_tool
