// The keyboard as the program sees it: key strings, the type-ahead buffer, and the function keys
// armed as commands, which are taken out of the key stream the moment they are pressed.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace qf {

// One key press: one character for an ordinary key, or character 0 and the scan code.
using KeyString = std::string;

namespace scan {
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
inline constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81;
inline constexpr int Ins = 82, Del = 83;
}  // namespace scan

inline constexpr char kEnter = 13, kEsc = 27, kBackspace = 8, kTab = 9;

inline KeyString ExtendedKey(int scanCode) { return KeyString{'\0', static_cast<char>(scanCode)}; }
inline KeyString FunctionKey(int n) { return ExtendedKey(scan::F1 + n - 1); }
inline bool IsExtended(const KeyString& key) { return key.size() == 2; }
// The code of the key's last character (its scan code for an extended key).
inline int KeyCode(const KeyString& key) { return key.empty() ? -1 : static_cast<unsigned char>(key.back()); }

// What a paste brings after its first character, which is typed ahead as a key: the rest of its
// text (code page characters 32 to 254), and whether the terminal lost characters of it.
struct PasteRest {
  std::string text;
  bool cut = false;
};

class Keyboard {
 public:
  static constexpr std::size_t kTypeAheadLimit = 15;

  // A key press from the back end. An armed (or held) function key goes to its command; any other
  // key joins the type-ahead. Returns false when the type-ahead is full and the key is lost.
  bool Press(const KeyString& key);

  // A paste of text (not empty): its first character joins the type-ahead as a key, the rest goes
  // with it. Returns false when the type-ahead is full and the paste is lost.
  bool PressPaste(const std::string& text, bool cut);

  // The oldest key typed ahead, or empty. What a paste brought after an earlier key is dropped:
  // a screen that takes one key at a time takes a paste as its first character.
  KeyString Take();
  // Whether the key Take gave last was a paste's first character.
  bool TookPaste() const { return tookPaste_; }
  // The rest of the paste whose first character Take gave last; taken once.
  PasteRest TakePasteRest();
  bool Pending() const { return !typeAhead_.empty(); }
  std::size_t PendingCount() const { return typeAhead_.size(); }

  // Whether a press of key would go to a command now rather than join the type-ahead.
  bool TakesAsCommand(const KeyString& key) const;

  // While on, the mouse wheel gives Up and Down (a window that scrolls with them is open).
  void SetWheelScrolls(bool on) { wheelScrolls_ = on; }
  bool WheelScrolls() const { return wheelScrolls_; }

  // n is 1 to 10. Arming a key whose command was pressed while held queues that command.
  void Arm(int n, std::function<void()> command);
  void Disarm(int n);
  void DisarmAll();

  // Runs the commands of keys pressed since the last call, in order; returns whether any ran.
  // A command that leaves by an exception gets its key armed again and the exception goes on.
  bool RunPending();
  // Whether a command waits for RunPending.
  bool CommandsQueued() const { return !queued_.empty(); }
  // How many commands have started so far.
  std::uint64_t CommandsRun() const { return commandsRun_; }

 private:
  enum class TrapState { Off, Armed, Busy };
  struct Trap {
    TrapState state = TrapState::Off;
    bool held = false;
    std::function<void()> command;
  };

  struct TypedAhead {
    KeyString key;
    bool pasted = false;
    PasteRest rest;
  };
  std::deque<TypedAhead> typeAhead_;
  bool tookPaste_ = false;
  PasteRest pasteRest_;
  std::array<Trap, 11> traps_{};  // 1 to 10
  std::deque<int> queued_;
  std::uint64_t commandsRun_ = 0;
  bool wheelScrolls_ = false;
};

}  // namespace qf
