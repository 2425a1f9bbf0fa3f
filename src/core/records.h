// The record layouts of the data files: list lines, price records and vendor records.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_directory.h"

namespace qf {

inline constexpr int kReferenceWidth = 11;  // what an ItemEntry keeps after its "|"
inline constexpr int kItemEntryWidth = 75;
inline constexpr int kVendorNameWidth = 25;
inline constexpr int kPhoneWidth = 17;

// Where the parts of a category list line are: description "|" first record "~" count. The
// description ends at the first "|"; the count follows the first "~" after it (a "~" in a damaged
// description is its text), or the first "~" of a line without "|". npos where there is none.
struct ItemLineMarks {
  std::size_t bar = std::string_view::npos;
  std::size_t tilde = std::string_view::npos;
};

ItemLineMarks FindItemLineMarks(std::string_view line);

// One line of a category list file, read by its marks.
struct ItemLine {
  bool hasBar = false;      // without a "|" the line has no description
  std::string description;  // the text before the first "|"
  std::string reference;    // the text after the first "|"
  double first = 0;         // the number after the first "|"
  double count = 0;         // the number after the "~" of the reference
};

ItemLine ParseItemLine(std::string_view line);

struct PriceRecord {
  std::int32_t vendor = 0;
  std::int32_t price = 0;  // cents
};

PriceRecord DecodePriceRecord(std::string_view bytes);
std::string EncodePriceRecord(const PriceRecord& record);

struct VendorRecord {
  // Exactly as stored, trailing blanks included; a record past the end gives NUL characters.
  std::string name = std::string(kVendorNameWidth, '\0');
  std::string phone1 = std::string(kPhoneWidth, '\0');
  std::string phone2 = std::string(kPhoneWidth, '\0');
};

VendorRecord DecodeVendorRecord(std::string_view bytes);
// Copies from into to, in the storage to already has.
void CopyVendorRecord(const VendorRecord& from, VendorRecord& to);
// The same into a record whose texts keep their storage, for reading many in a row.
void DecodeVendorRecord(std::string_view bytes, VendorRecord& record);
// The fields are blank-filled to their widths; the unread blocks are zero bytes.
std::string EncodeVendorRecord(const VendorRecord& record);

}  // namespace qf
