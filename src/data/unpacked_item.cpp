/*
 * Cuts an unpacked item into views by fixed widths and by the first "~" after the description,
 * copying no text, so the item's characters must outlive the parts.
 */
#include "data/unpacked_item.h"

#include <algorithm>

#include "core/text.h"

namespace qf {

namespace {

// At most count characters from offset from; empty past the end.
std::string_view Piece(std::string_view text, std::size_t from, std::size_t count) {
  // substr throws for an offset past the end, so a short vendor list gets empty fields here
  // instead.
  return from < text.size() ? text.substr(from, count) : std::string_view{};
}

}  // namespace

UnpackedParts SplitUnpackedItem(std::string_view item) {
  const std::size_t descriptionEnd = std::min(item.size(), static_cast<std::size_t>(kDescriptionWidth));
  // Searching from the description's end passes over a "~" inside it; an item of 55 characters or
  // fewer has no prices and no vendors.
  std::size_t tilde = item.find('~', descriptionEnd);
  if (tilde == std::string_view::npos) tilde = item.size();
  UnpackedParts parts;
  parts.description = TrimBlanks(item.substr(0, descriptionEnd));
  parts.prices = item.substr(descriptionEnd, tilde - descriptionEnd);
  parts.vendors = tilde < item.size() ? item.substr(tilde + 1) : std::string_view{};
  return parts;
}

VendorFields VendorEntryAt(std::string_view vendors, std::size_t at) {
  return {Piece(vendors, at, kVendorNameWidth), Piece(vendors, at + kVendorNameWidth, kPhoneWidth),
          Piece(vendors, at + kVendorNameWidth + kPhoneWidth, kPhoneWidth)};
}

}  // namespace qf
