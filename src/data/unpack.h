// Turning list lines and entries into prices and vendor details, with the error line that
// reports a record that cannot be read or a description that does not fit.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"

namespace qf {

// On the screen the error line of an unpacking stands on row 2, above the frame, in the columns
// that the price list blanks before each search.
inline constexpr int kUnpackErrorRow = 2;
inline constexpr std::size_t kUnpackErrorWidth = 77;

// The price of a record in dollars with two decimals, blank-filled on the left to 8 characters
// (a wider text is left as it is).
class PriceDigits {
 public:
  explicit PriceDigits(const PriceRecord& record);
  std::string_view Text() const { return std::string_view(text_ + start_, sizeof text_ - start_); }

 private:
  char text_[16];  // the widest, "-21474836.48", and room
  std::size_t start_;
};
inline std::string PriceText(const PriceRecord& record) { return std::string(PriceDigits(record).Text()); }
inline void AppendPriceText(std::string& out, const PriceRecord& record) { out += PriceDigits(record).Text(); }

// The length of the first price text of an UnpackedItem's price list: 8 characters, or more for
// a price of a hundred thousand dollars or more, which is left unfilled (up to its two decimals).
std::size_t PriceTextWidth(std::string_view prices);

// "*************Error unpacking " + the text as given + " vdrnum=" + the vendor number.
std::string UnpackErrorLine(std::string_view given, std::int32_t vendorNumber);

// An ItemLine becomes its ItemEntry (not yet cut to 75 characters), reading its first price
// record from the price channel.
void UnpackListEntry(Program& p, std::string& text);

// Reads offer record n into the program's buffers: the price record, then the vendor record that
// the price names, reporting either when it cannot be read. True when one could not (the buffer's
// earlier values then stand in).
bool UnpackOffer(Program& p, std::string_view entry, std::int64_t n);

// The price records an ItemEntry's offers are read from: n from first to last, those past the end
// of the price file left out but for one; count 0 for none.
struct OfferRecords {
  std::int64_t first = 0, last = 0, count = 0, fileRecords = 0;
};
OfferRecords OfferRecordsOf(Program& p, std::string_view entry);

// Unpacks each offer of an ItemEntry, whose records are r, in turn, then calls each(failed) with
// the offer in the program's buffers. Of the record numbers below 1 only the first is tried, and
// of those past the end of the price file only one.
template <typename Each>
void ForEachOffer(Program& p, std::string_view entry, const OfferRecords& r, Each each) {
  if (r.count <= 0) return;
  if (r.first < 1) each(UnpackOffer(p, entry, r.first));
  for (std::int64_t n = std::max<std::int64_t>(r.first, 1); n <= std::min(r.last, r.fileRecords); ++n) {
    each(UnpackOffer(p, entry, n));
  }
  if (r.last > r.fileRecords) each(UnpackOffer(p, entry, std::max(r.first, r.fileRecords + 1)));
}

// An ItemEntry becomes its UnpackedItem: description, the prices, "~", the vendors. Records are
// read up to the end of the price file and at most one past it; of the record numbers below 1
// only the first is tried. The rest of the count is dropped. When offerFailed is given, it gets
// for each offer whether its price or vendor record could not be read (the buffer's earlier
// values then stand in the text).
void UnpackItemDetail(Program& p, std::string& text, std::vector<bool>* offerFailed = nullptr);

}  // namespace qf
