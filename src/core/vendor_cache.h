// Vendor records decoded once for many unpackings: a report names the same few vendors again and
// again.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records.h"

namespace qf {

// A fixed number of places, each holding the last record whose number falls on it, so that a
// damaged vendor number costs no memory.
class VendorCache {
 public:
  static constexpr std::size_t kPlaces = 256;

  // The record kept for number n (1 or more), or nothing.
  const VendorRecord* Find(std::int64_t n) const;
  void Keep(std::int64_t n, const VendorRecord& record);
  void Clear() { places_.clear(); }

 private:
  struct Place {
    std::int64_t number = 0;  // 0: empty
    VendorRecord record;
  };
  std::vector<Place> places_;  // empty until the first record is kept
};

}  // namespace qf
