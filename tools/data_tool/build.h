// Building a data directory from its readable source.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "faults.h"
#include "source_encoding.h"

namespace qf::data_tool {

// File name and bytes, in the order the files are written.
using FileSet = std::vector<std::pair<std::string, std::string>>;

// How the source is written, where it is not in the sample's form.
struct BuildOptions {
  std::optional<char> separator;  // of the tables; found from each header row when not given
  SourceEncoding encoding = SourceEncoding::Utf8;  // of the tables; the text files are UTF-8
  bool decimalComma = false;   // prices such as 1.299,00
  bool groupRepeated = false;  // a row repeating the item's description is another of its prices
};

// What a build made, and what it let pass.
struct BuildReport {
  Faults faults;  // errors ("FILE:LINE[:COLUMN]: ..."), warnings and notes, in the order found
  int items = 0;
  int prices = 0;
  int vendors = 0;
};

// Every file of a data directory, made from the source folder. Every fault in the source is an
// error in the report naming the file, the line and, where there is one, the column; with any
// error the set is empty.
FileSet BuildDataFiles(const std::filesystem::path& source, const BuildOptions& options = {},
                       BuildReport* report = nullptr);

}  // namespace qf::data_tool
