/*
 * Splits category list lines into their parts and converts price and vendor records to and from
 * fixed byte layouts. Numbers are four bytes, low byte first, whatever the machine, and texts have
 * fixed widths. Decoding takes a record of any length and reads what is missing as NUL bytes.
 * Encoding cuts or blank-fills each text, so that the fields after it keep their offsets.
 */
#include "core/records.h"

#include <algorithm>
#include <cstring>

#include "platform/text/number_text.h"

namespace qf {

ItemLineMarks FindItemLineMarks(std::string_view line) {
  ItemLineMarks marks;
  marks.bar = line.find('|');
  // Starting at the bar passes over a "~" in the description: "A~B|12~3" has its bar at 3 and its
  // tilde at 6, not 1.
  marks.tilde = line.find('~', marks.bar == std::string_view::npos ? 0 : marks.bar);
  return marks;
}

ItemLine ParseItemLine(std::string_view line) {
  ItemLine item;
  const ItemLineMarks marks = FindItemLineMarks(line);
  if (marks.bar != std::string_view::npos) {
    item.hasBar = true;
    item.description = std::string(line.substr(0, marks.bar));
    // The reference keeps its "~" and count: for "A|12~3" it is "12~3".
    item.reference = std::string(line.substr(marks.bar + 1));
    item.first = Val(line.substr(marks.bar + 1));
  } else {
    item.description = std::string(line);
  }
  if (marks.tilde != std::string_view::npos) item.count = Val(line.substr(marks.tilde + 1));
  return item;
}

namespace {
std::int32_t ReadInt32(std::string_view bytes, std::size_t at) {
  // The loop further down serves a number cut short by the record's end, whose absent bytes count
  // as 0. Bytes 2C 01 00 00 give 44 + 256 = 300.
  if (at + 4 <= bytes.size()) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return static_cast<std::int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  }
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) {
    const auto b = at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u;
    v = (v << 8) | b;
  }
  return static_cast<std::int32_t>(v);
}

void WriteInt32(std::string& out, std::int32_t value) {
  // Unsigned, so that the shift brings in zeros whatever the sign; -1 gives four FF bytes.
  auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    out += static_cast<char>(v & 0xFF);
    v >>= 8;
  }
}

// The field's bytes, NUL bytes where the record is short; the text keeps its storage.
void AssignField(std::string& text, std::string_view bytes, std::size_t at, std::size_t width) {
  text.assign(width, '\0');
  if (at < bytes.size()) std::memcpy(text.data(), bytes.data() + at, std::min(width, bytes.size() - at));
}

std::string Padded(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}
}  // namespace

PriceRecord DecodePriceRecord(std::string_view bytes) { return {ReadInt32(bytes, 0), ReadInt32(bytes, 4)}; }

std::string EncodePriceRecord(const PriceRecord& record) {
  std::string out;
  WriteInt32(out, record.vendor);
  WriteInt32(out, record.price);
  return out;
}

VendorRecord DecodeVendorRecord(std::string_view bytes) {
  VendorRecord record;
  DecodeVendorRecord(bytes, record);
  return record;
}

void DecodeVendorRecord(std::string_view bytes, VendorRecord& record) {
  // Bytes 0 to 3 are passed over. The phones stand at 4 + 25 = 29 and 29 + 17 = 46, and the last
  // one ends before byte 63.
  AssignField(record.name, bytes, 4, kVendorNameWidth);
  AssignField(record.phone1, bytes, 29, kPhoneWidth);
  AssignField(record.phone2, bytes, 46, kPhoneWidth);
}

namespace {

// A field as decoding makes it, of its record's width, goes in one move of that width.
template <std::size_t kWidth>
void CopyField(const std::string& from, std::string& to) {
  if (from.size() == kWidth && to.size() == kWidth) {
    std::memcpy(to.data(), from.data(), kWidth);
  } else {
    to = from;
  }
}

}  // namespace

void CopyVendorRecord(const VendorRecord& from, VendorRecord& to) {
  CopyField<kVendorNameWidth>(from.name, to.name);
  CopyField<kPhoneWidth>(from.phone1, to.phone1);
  CopyField<kPhoneWidth>(from.phone2, to.phone2);
}

std::string EncodeVendorRecord(const VendorRecord& record) {
  // The order and widths here must match the offsets DecodeVendorRecord reads from.
  std::string out(4, '\0');
  out += Padded(record.name, kVendorNameWidth);
  out += Padded(record.phone1, kPhoneWidth);
  out += Padded(record.phone2, kPhoneWidth);
  out.resize(kVendorRecordLength, '\0');
  return out;
}

}  // namespace qf
