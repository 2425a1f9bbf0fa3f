// The files of a data directory and of its readable source, with the limits the program lays
// them out in.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace qf::data_tool {

inline constexpr std::array<std::string_view, 5> kCategories = {"XT", "286", "386", "486", "OTHERS"};
inline constexpr std::string_view kListExtension = ".SVV";
inline constexpr std::string_view kPriceExtension = ".RND";
inline constexpr std::string_view kVendorFile = "VENDORS.RE2";
inline constexpr std::string_view kColourFile = "zqcolors";
inline constexpr std::array<std::string_view, 2> kScreenFiles = {"HelloPUB", "ZQOrdPUB"};
inline constexpr std::array<std::string_view, 6> kHelpFiles = {"ZQMenu",  "ZQPage1",  "ZQPage2",
                                                               "ZQComp1", "ZQSearch", "ZQPrint"};

// The readable source: CSV tables, and the text files under their own names.
inline constexpr std::string_view kVendorTable = "vendors.csv";
inline constexpr std::string_view kTableExtension = ".csv";

inline constexpr int kScreenLines = 24;   // row 25 is the caller's prompt
inline constexpr int kScreenWidth = 80;   // a longer line runs on into the next row
inline constexpr int kHelpLines = 400;    // the help window's line table
inline constexpr int kHelpWidth = 69;     // the help window's text width
inline constexpr int kHighestColour = 15;
inline constexpr int kHighestVendor = 9999;  // keeps a vendor file to a sane size

inline std::string ListFile(std::string_view category) { return std::string(category) + std::string(kListExtension); }
inline std::string PriceFile(std::string_view category) { return std::string(category) + std::string(kPriceExtension); }
inline std::string CategoryTable(std::string_view category) { return std::string(category) + std::string(kTableExtension); }

// A data directory's files, in the order build writes and check reports them.
inline std::array<std::string, 20> DataFileNames() {
  std::array<std::string, 20> names;
  std::size_t n = 0;
  for (auto c : kCategories) {
    names[n++] = ListFile(c);
    names[n++] = PriceFile(c);
  }
  names[n++] = std::string(kVendorFile);
  names[n++] = std::string(kColourFile);
  for (auto s : kScreenFiles) names[n++] = std::string(s);
  for (auto h : kHelpFiles) names[n++] = std::string(h);
  return names;
}

}  // namespace qf::data_tool
