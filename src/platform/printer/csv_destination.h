// A spreadsheet file as the printer's destination: a row for each price of each reported item,
// appended report after report, with the header row once at the start of the file.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer/printer_destination.h"

namespace qf {

inline constexpr std::string_view kCsvHeaderRow =
    "category,search,item,description,price,vendor,phone 1,phone 2,dealers only,note\r\n";

// The field as a CSV file holds it: quoted, its quotes doubled, when it holds a quote, a comma, a
// semicolon (the separator of some spreadsheets) or a line break.
void AppendCsvField(std::string& row, std::string_view utf8);

// A text field that a spreadsheet would take for a formula (it starts with =, +, -, @, a tab or a
// carriage return) gets an apostrophe before it, so that a description or vendor name from a data
// directory can never run as a formula where the file is opened; the prices are numbers and stay.
void AppendCsvTextField(std::string& row, std::string_view utf8);

std::unique_ptr<PrinterDestination> MakeCsvDestination(std::string path);

}  // namespace qf
