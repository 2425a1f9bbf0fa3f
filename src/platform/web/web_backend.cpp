#include "platform/web/web_backend.h"

#include <cstdlib>
#include <string_view>

#include "platform/machine/errors.h"
#include "platform/machine/function_key_labels.h"
#include "platform/machine/held_keys.h"
#include "platform/machine/machine.h"
#include "platform/text/cp437.h"
#include "platform/text/pasted_text.h"
#include "platform/web/page_calls.h"

namespace qf {
namespace {

constexpr int kBreakStatus = 130;  // as the break key ends a run in a terminal
// Looking at the page's input more often than this during a scan is waste.
constexpr double kLookInterval = 0.002;
// The page gets a turn at least this often while the program computes, so that it keeps
// drawing, taking keys and sounding.
constexpr double kYieldInterval = 0.016;
constexpr std::uint64_t kQuietCheckPoints = 1024;

static_assert(sizeof(Cell) == 2, "the page reads the cells as byte pairs");

class WebBackend : public Backend {
 public:
  explicit WebBackend(const WebOptions& options) : colour_(options.colour) {
    std::uint32_t glyphs[256];
    for (int byte = 0; byte < 256; ++byte) glyphs[byte] = cp437::ToUnicode(static_cast<std::uint8_t>(byte));
    qf_page_start(glyphs);
  }

  bool HasColour() override { return colour_; }
  double Now() override { return qf_page_now() / 1000.0; }

  void CheckPoint(Machine& machine, CheckKind) override {
    held_.HandOn(machine);
    const double now = Now();
    if (now - lastLook_ < kLookInterval) return;
    lastLook_ = now;
    TakeInput(machine);
    if (now - lastTurn_ >= kYieldInterval) {
      Present(machine);
      qf_page_yield();
      lastTurn_ = Now();
      TakeInput(machine);
    }
  }

  std::uint64_t QuietCheckPoints() override {
    if (!held_.Empty() || Now() - lastLook_ >= kLookInterval) return 0;
    return kQuietCheckPoints;
  }

  void Idle(Machine& machine, IdleKind kind, double seconds) override {
    held_.HandOn(machine);
    TakeInput(machine);
    if (machine.keyboard.Pending()) return;
    Present(machine);
    qf_page_wait(seconds < 0 ? -1.0 : seconds * 1000.0, kind == IdleKind::KeyWait ? 1 : 0);
    lastTurn_ = Now();
    TakeInput(machine);
  }

  void Sound(const SoundEvent& sound) override {
    if (sound.kind == SoundEvent::Kind::Bell) {
      qf_page_bell();
    } else {
      qf_page_tone(sound.hz, sound.ticks / kTicksPerSecond);
    }
  }

  void DropHeldKeys() override { held_.Clear(); }

  void Shutdown(Machine& machine) override { Present(machine); }

 private:
  // Everything the page has collected since the last look.
  void TakeInput(Machine& machine) {
    for (int input = qf_page_input(); input >= 0; input = qf_page_input()) {
      const PageInput event = DecodePageInput(input);
      switch (event.kind) {
        case PageInput::Kind::Byte: Deliver(machine, KeyString(1, static_cast<char>(event.value)), event.repeat); break;
        case PageInput::Kind::Character:
          // As a terminal's: a character the fields cannot take gets the tone.
          if (const auto taken = TakeableCharacter(static_cast<char32_t>(event.value))) {
            Deliver(machine, KeyString(1, *taken), event.repeat);
          } else {
            machine.Bell();
          }
          break;
        case PageInput::Kind::Paste: DeliverPaste(machine); break;
        case PageInput::Kind::Extended: Deliver(machine, ExtendedKey(event.value), event.repeat); break;
        case PageInput::Kind::Break: throw RunEnded{kBreakStatus};
        case PageInput::Kind::Click:
          if (const int n = FunctionKeyLabelAt(machine.console, 1, event.value)) Deliver(machine, FunctionKey(n), false);
          break;
        case PageInput::Kind::Wheel:
          if (machine.keyboard.WheelScrolls()) Deliver(machine, ExtendedKey(event.value == 0 ? scan::Up : scan::Down), false);
          break;
      }
    }
  }

  // A key held down repeats only while the program keeps up with it, so that it stops the
  // moment the key is let go.
  void Deliver(Machine& machine, const KeyString& key, bool repeat) {
    if (repeat && (!held_.Empty() || machine.keyboard.Pending())) return;
    held_.Deliver(machine, key);
  }

  // A paste under the same rules as a terminal's bracketed paste.
  void DeliverPaste(Machine& machine) {
    char* utf8 = qf_page_take_paste();
    const std::string_view text = utf8 != nullptr ? utf8 : "";
    PasteBuilder paste;
    for (std::size_t at = 0; at < text.size();) {
      if (const auto ch = cp437::DecodeUtf8(text, at)) {
        paste.Add(*ch);
      } else {
        paste.Lost();
      }
    }
    std::free(utf8);
    PastedText pasted = paste.Take();
    held_.DeliverPaste(machine, std::move(pasted.text), pasted.cut);
  }

  void Present(Machine& machine) {
    const Console& console = machine.console;
    qf_page_draw(&console.Cells().front().ch, console.Row(), console.Col(), console.CursorVisible() ? 1 : 0,
                 console.CursorBlock() ? 1 : 0);
  }

  bool colour_;
  // Keys beyond what the type-ahead takes (a paste), handed on as it makes room.
  HeldKeys held_;
  double lastLook_ = -1;
  double lastTurn_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend(const WebOptions& options) { return std::make_unique<WebBackend>(options); }

}  // namespace qf
