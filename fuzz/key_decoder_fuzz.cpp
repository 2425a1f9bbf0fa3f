// Any bytes from the terminal, arriving in pieces cut at any points: every call of the decoder
// takes at least one byte while bytes are there, puts back only what it took, and gives only
// key strings the keyboard can take, and pastes of characters the line editor can take.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/terminal/key_decoder.h"

namespace {

// The bytes, with "nothing more has arrived yet" at the cut points.
class CutSource : public qf::ByteSource {
 public:
  CutSource(std::string bytes, std::set<std::size_t> cuts) : bytes_(std::move(bytes)), cuts_(std::move(cuts)) {}
  std::optional<std::uint8_t> Get() override {
    if (pos_ >= bytes_.size()) return std::nullopt;
    if (cuts_.erase(pos_) > 0) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  void Unget(std::uint8_t byte) override {
    if (pos_ == 0 || static_cast<std::uint8_t>(bytes_[pos_ - 1]) != byte) std::abort();
    --pos_;
  }
  std::size_t Position() const { return pos_; }
  bool Done() const { return pos_ >= bytes_.size(); }

 private:
  std::string bytes_;
  std::set<std::size_t> cuts_;
  std::size_t pos_ = 0;
};

void CheckKey(const qf::KeyString& key) {
  const bool single = key.size() == 1;
  const bool extended = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
  if (!single && !extended) std::abort();
}

void CheckPaste(const qf::PastedText& pasted) {
  if (pasted.text.size() > qf::PastedText::kMostPasted) std::abort();
  for (const char c : pasted.text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127 || code == 255) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool utf8 = input.ConsumeBool();
  std::set<std::size_t> cuts;
  for (int n = input.ConsumeIntegralInRange(0, 8); n > 0; --n) cuts.insert(input.ConsumeIntegralInRange<std::size_t>(0, 64));
  CutSource source(input.ConsumeRemainingBytesAsString(), std::move(cuts));
  qf::KeyDecoder decoder(utf8);
  decoder.Define("\x1b[1;2P", qf::FunctionKey(1));  // a terminal's own sequence, as terminfo gives them
  int idle = 0;  // calls in a row that took nothing: only the cut points may cause them
  while (!source.Done()) {
    const std::size_t before = source.Position();
    const qf::DecodedKey decoded = decoder.Next(source);
    if (decoded.kind == qf::DecodedKey::Kind::Key) CheckKey(decoded.key);
    if (decoded.kind == qf::DecodedKey::Kind::Paste) CheckPaste(decoded.pasted);
    idle = source.Position() > before ? 0 : idle + 1;
    if (idle > 64) std::abort();
  }
  return 0;
}
