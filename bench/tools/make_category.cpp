// Writes a large category for the benchmarks: a list file of any number of items, the price file
// its references name and a vendor file, all from a seed, so that the same arguments give the same
// bytes. Descriptions are built from small word lists: "VGA" and "MB" are common, "PLOTTER" never
// occurs. Each item has 1 to 4 prices, or as many as --prices LOW-HIGH says (12-15 makes a long
// report).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/records.h"

namespace {

// Prices draw their vendor from 1 to this count and the vendor file gets one record for each
// number, so a larger or smaller value keeps the two in step.
constexpr int kVendors = 40;

// The SplitMix64 generator, with one 64-bit counter as its whole state. Each draw moves it on, so
// adding, dropping or reordering a draw anywhere changes the output that follows for a given seed.
struct SplitMix {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1; n must not be 0, as the remainder would be undefined.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  template <std::size_t N>
  std::string_view Pick(const std::string_view (&words)[N]) {
    return words[Below(N)];
  }
};

constexpr std::string_view kMakers[] = {"Ashgrove", "Brightmoor", "Calloway", "Dunmere", "Elderby", "Fennick",
                                        "Garrow", "Hollins", "Ivesdale", "Jorvik", "Kestrel", "Larkspur"};
constexpr std::string_view kProcessors[] = {"386-25", "386-33", "386-40", "386SX-16", "386SX-20", "386SX-25",
                                            "486-25", "486-33", "486SX-20", "286-12", "286-16", "XT-10"};
constexpr std::string_view kMemory[] = {"1MB", "2MB", "4MB", "8MB", "16MB"};
constexpr std::string_view kDisks[] = {"40MB", "80MB", "120MB", "200MB", "340MB"};
constexpr std::string_view kVideo[] = {"VGA", "SVGA", "8514", "EGA", "Hercules"};
constexpr std::string_view kDisplays[] = {"Color", "Mono"};
// The words here bring their own leading space, because the item loop adds none after the display.
constexpr std::string_view kCases[] = {"", "", " Desktop", " Mini Tower", " Tower", " Portable", " Slimline"};

// A short write counts as a failure. Empty bytes succeed, since 0 written equals 0 asked, so a
// final flush with nothing left is no error.
bool WriteAll(std::FILE* file, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Reads errno, so it must be called straight after the call that failed, before another can
// overwrite it.
int Fail(const std::string& what) {
  std::fprintf(stderr, "make_category: %s: %s\n", what.c_str(), std::strerror(errno));
  return 1;
}

// Reads "LOW-HIGH" (1 <= LOW <= HIGH <= 10000).
bool ReadPriceRange(const char* text, int& low, int& high) {
  char* end = nullptr;
  const long first = std::strtol(text, &end, 10);
  // For "12-15" the first number stops at the dash and the second must run to the end of the text.
  // "12-" fails because no digits follow.
  if (end == text || *end != '-') return false;
  const char* second = end + 1;
  const long last = std::strtol(second, &end, 10);
  // A number too large for long comes back clamped, so the upper bound refuses it as well. low and
  // high are left as they were on refusal.
  if (end == second || *end != '\0' || first < 1 || last < first || last > 10000) return false;
  low = static_cast<int>(first);
  high = static_cast<int>(last);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int lowPrices = 1, highPrices = 4;
  if (argc > 2 && std::strcmp(argv[1], "--prices") == 0) {
    if (!ReadPriceRange(argv[2], lowPrices, highPrices)) {
      std::fprintf(stderr, "make_category: --prices takes LOW-HIGH, such as 12-15\n");
      return 2;
    }
    // Dropping the option and its value puts ITEMS at argv[1] with or without it.
    argc -= 2;
    argv += 2;
  }
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: make_category [--prices LOW-HIGH] ITEMS DIR [BASENAME [SEED]]\n"
                         "  writes DIR/BASENAME.SVV, DIR/BASENAME.RND (BASENAME 386 by default) and DIR/VENDORS.RE2\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long long items = std::strtoull(argv[1], &end, 10);
  if (*end != '\0') {
    std::fprintf(stderr, "make_category: ITEMS must be a whole number\n");
    return 2;
  }
  const std::string dir = argv[2];
  const std::string base = argc > 3 ? argv[3] : "386";
  SplitMix random{argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1991};

  const std::string listPath = dir + "/" + base + ".SVV";
  const std::string pricePath = dir + "/" + base + ".RND";
  const std::string vendorPath = dir + "/VENDORS.RE2";
  std::FILE* list = std::fopen(listPath.c_str(), "wb");
  if (list == nullptr) return Fail(listPath);
  std::FILE* prices = std::fopen(pricePath.c_str(), "wb");
  if (prices == nullptr) return Fail(pricePath);

  std::string listBytes;
  std::string priceBytes;
  // Record numbers start at 1 and run on across items.
  std::int64_t nextRecord = 1;
  for (unsigned long long n = 0; n < items; ++n) {
    listBytes += random.Pick(kMakers);
    listBytes += ' ';
    listBytes += random.Pick(kProcessors);
    listBytes += ' ';
    listBytes += random.Pick(kMemory);
    listBytes += ' ';
    listBytes += random.Pick(kDisks);
    listBytes += " HD ";
    listBytes += random.Pick(kVideo);
    listBytes += ' ';
    listBytes += random.Pick(kDisplays);
    listBytes += random.Pick(kCases);
    // Both ends are included: 12-15 draws 0 to 3 and gives 12 to 15, and equal ends give Below(1),
    // which is 0.
    const int count = lowPrices + static_cast<int>(random.Below(static_cast<std::size_t>(highPrices - lowPrices + 1)));
    // The reference is the item's first price record and its count: a first item with 3 prices
    // ends in |1~3, and the next one starts at 4.
    listBytes += '|' + std::to_string(nextRecord) + '~' + std::to_string(count) + "\r\n";
    // At most 449999, and a price adds up to 19999, well within 32 bits.
    const auto basePrice = static_cast<std::int32_t>(50000 + random.Below(400000));
    for (int k = 0; k < count; ++k) {
      const auto vendor = static_cast<std::int32_t>(1 + random.Below(kVendors));
      priceBytes += qf::EncodePriceRecord({vendor, basePrice + static_cast<std::int32_t>(random.Below(20000))});
    }
    nextRecord += count;
    // Both buffers are flushed once the list text reaches 1 MiB, so memory does not grow with the
    // number of items.
    if (listBytes.size() >= (1u << 20)) {
      if (!WriteAll(list, listBytes)) return Fail(listPath);
      if (!WriteAll(prices, priceBytes)) return Fail(pricePath);
      listBytes.clear();
      priceBytes.clear();
    }
  }
  // The close is checked too, because buffered bytes may fail to reach the disk only then.
  if (!WriteAll(list, listBytes) || std::fclose(list) != 0) return Fail(listPath);
  if (!WriteAll(prices, priceBytes) || std::fclose(prices) != 0) return Fail(pricePath);

  std::string vendorBytes;
  for (int v = 1; v <= kVendors; ++v) {
    char phone[18];
    std::snprintf(phone, sizeof phone, "(555) %03d-%04d", 100 + v, 1000 + 37 * v);
    // Records are appended in number order. The number in the name keeps vendors apart when they
    // draw the same maker.
    vendorBytes += qf::EncodeVendorRecord({std::string(random.Pick(kMakers)) + " Supply " + std::to_string(v), phone, "(800) 555-0100"});
  }
  std::FILE* vendors = std::fopen(vendorPath.c_str(), "wb");
  if (vendors == nullptr) return Fail(vendorPath);
  if (!WriteAll(vendors, vendorBytes) || std::fclose(vendors) != 0) return Fail(vendorPath);
  return 0;
}
