// What a data directory holds: the files' names, the five categories, and the limits the
// program lays the files out in. The program, its help and the data tool all read them here.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qf {

// The categories of the main menu: the letter that picks one, its name on the menu, and the
// base name of its list (.SVV) and price (.RND) files.
struct Category {
  char menuKey;
  std::string_view name;
  std::string_view baseName;
};

inline constexpr std::array<Category, 5> kCategories{{
    {'A', "XT  Compatibles", "XT"},
    {'B', "286 Compatibles", "286"},
    {'C', "386 Compatibles", "386"},
    {'D', "486 Compatibles", "486"},
    {'E', "Other Computers", "OTHERS"},
}};

inline constexpr std::string_view kListExtension = ".SVV";
inline constexpr std::string_view kPriceExtension = ".RND";
inline constexpr std::string_view kVendorFileName = "VENDORS.RE2";
inline constexpr std::string_view kColourFileName = "zqcolors";
// Lines 1-21 give the colour slots; line 22 must exist and is not read.
inline constexpr int kColourFileLines = 22;

inline constexpr std::string_view kWelcomeScreenFile = "HelloPUB";
inline constexpr std::string_view kOrderScreenFile = "ZQOrdPUB";
inline constexpr std::array<std::string_view, 2> kScreenFiles = {kWelcomeScreenFile, kOrderScreenFile};

inline constexpr std::string_view kMainMenuHelpFile = "ZQMenu";
inline constexpr std::string_view kPriceListHelpFile = "ZQPage1";
inline constexpr std::string_view kItemDetailHelpFile = "ZQPage2";
inline constexpr std::string_view kCategorySearchHelpFile = "ZQComp1";  // a menu category's search
inline constexpr std::string_view kSearchHelpFile = "ZQSearch";         // any other list's search
inline constexpr std::string_view kPrinterHelpFile = "ZQPrint";
inline constexpr std::array<std::string_view, 6> kHelpFiles = {kMainMenuHelpFile,       kPriceListHelpFile,
                                                               kItemDetailHelpFile,     kCategorySearchHelpFile,
                                                               kSearchHelpFile,         kPrinterHelpFile};

// The limits of the files' contents.
inline constexpr int kDescriptionWidth = 55;  // characters of an item's description
inline constexpr int kItemTableSize = 800;    // entries the price list keeps of a search
inline constexpr int kScreenFileLines = 24;   // row 25 is the caller's prompt
inline constexpr int kHelpFileLines = 400;    // the help window reads no further
inline constexpr int kPriceRecordLength = 8;
inline constexpr int kVendorRecordLength = 68;

inline std::string ListFileName(std::string_view baseName) { return std::string(baseName) + std::string(kListExtension); }
inline std::string PriceFileName(std::string_view baseName) { return std::string(baseName) + std::string(kPriceExtension); }

// A data directory's files, in the order the data tool writes and checks them.
inline std::array<std::string, 20> DataFileNames() {
  std::array<std::string, 20> names;
  std::size_t n = 0;
  for (const Category& category : kCategories) {
    names[n++] = ListFileName(category.baseName);
    names[n++] = PriceFileName(category.baseName);
  }
  names[n++] = std::string(kVendorFileName);
  names[n++] = std::string(kColourFileName);
  for (auto name : kScreenFiles) names[n++] = std::string(name);
  for (auto name : kHelpFiles) names[n++] = std::string(name);
  return names;
}

// Whether a list's base name is one of the menu's categories.
inline bool IsMenuCategory(std::string_view baseName) {
  for (const Category& category : kCategories) {
    if (category.baseName == baseName) return true;
  }
  return false;
}

}  // namespace qf
