#include "core/vendor_cache.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

VendorRecord Named(const std::string& name) {
  VendorRecord record;
  record.name = name;
  return record;
}

TEST(VendorCache, GivesOnlyTheRecordKeptUnderItsNumber) {
  VendorCache cache;
  EXPECT_EQ(cache.Find(1), nullptr);
  cache.Keep(1, Named("one"));
  cache.Keep(0, Named("none"));
  cache.Keep(-5, Named("none"));
  ASSERT_NE(cache.Find(1), nullptr);
  EXPECT_EQ(cache.Find(1)->name, "one");
  EXPECT_EQ(cache.Find(0), nullptr);
  EXPECT_EQ(cache.Find(-5), nullptr);
  // A number on the same place, as a damaged one may be, takes it over.
  const std::int64_t same = 1 + static_cast<std::int64_t>(VendorCache::kPlaces);
  EXPECT_EQ(cache.Find(same), nullptr);
  cache.Keep(same, Named("other"));
  EXPECT_EQ(cache.Find(1), nullptr);
  EXPECT_EQ(cache.Find(same)->name, "other");
  cache.Clear();
  EXPECT_EQ(cache.Find(same), nullptr);
}

}  // namespace
}  // namespace qf
