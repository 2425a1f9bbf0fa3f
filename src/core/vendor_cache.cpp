/*
 * Keeps vendor records by number modulo 256; a later number falling on the same place replaces the
 * earlier one.
 */
#include "core/vendor_cache.h"

namespace qf {

const VendorRecord* VendorCache::Find(std::int64_t n) const {
  if (places_.empty() || n < 1) return nullptr;
  // 5 and 261 share place 5, so the stored number decides whether this is a hit.
  const Place& place = places_[static_cast<std::uint64_t>(n) % kPlaces];
  return place.number == n ? &place.record : nullptr;
}

void VendorCache::Keep(std::int64_t n, const VendorRecord& record) {
  if (n < 1) return;
  if (places_.empty()) places_.resize(kPlaces);
  Place& place = places_[static_cast<std::uint64_t>(n) % kPlaces];
  place.number = n;
  place.record = record;
}

}  // namespace qf
