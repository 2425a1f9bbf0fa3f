#include "platform/headless/headless_backend.h"

#include <limits>
#include <vector>

#include "platform/machine/errors.h"
#include "platform/headless/key_script.h"
#include "platform/machine/machine.h"

namespace qf {

namespace {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(const HeadlessOptions& options, std::vector<ScriptItem> items)
      : items_(std::move(items)), snapshots_(options.snapshots), onSnapshot_(options.onSnapshot),
        colour_(options.colour) {}

  bool HasColour() override { return colour_; }
  double Now() override { return now_; }

  void CheckPoint(Machine& machine, CheckKind) override {
    Begin(machine);
    if (!delayed_) return;
    if (--checkPointsLeft_ == 0) PressDelayed(machine);
  }

  // A key waiting for its check points comes at the last of them; until then nothing is due.
  std::uint64_t QuietCheckPoints() override {
    if (!begun_) return 0;
    return delayed_ ? checkPointsLeft_ - 1 : std::numeric_limits<std::uint64_t>::max();
  }

  void PassCheckPoints(std::uint64_t n) override {
    if (delayed_) checkPointsLeft_ -= n;
  }

  void Idle(Machine& machine, IdleKind kind, double seconds) override {
    Begin(machine);
    // A key waiting for its check points is pressed at the first idle point instead.
    if (delayed_) {
      PressDelayed(machine);
      return;
    }
    while (next_ < items_.size()) {
      const ScriptItem& item = items_[next_++];
      switch (item.kind) {
        case ScriptItem::Kind::Dump:
          WriteSnapshot(machine);
          continue;
        case ScriptItem::Kind::Wait:
          now_ += item.seconds;
          TakeFollowers(machine);
          return;
        case ScriptItem::Kind::Key:
          machine.PressKey(item.key);
          TakeFollowers(machine);
          return;
      }
    }
    // The script is used up: a pause runs out, a wait for a key ends the run.
    if (kind == IdleKind::Pause && seconds >= 0) {
      now_ += seconds;
      return;
    }
    throw RunEnded{0};
  }

  void Sound(const SoundEvent& sound) override {
    // Kept only for a snapshot that will show them.
    if (WantsSnapshots()) sounds_.push_back(SoundText(sound));
  }

  void Shutdown(Machine& machine) override {
    if (shutDown_) return;
    shutDown_ = true;
    WriteSnapshot(machine);
  }

 private:
  // Keys marked to be typed ahead before the first item are pressed when the run starts.
  void Begin(Machine& machine) {
    if (begun_) return;
    begun_ = true;
    TakeFollowers(machine);
  }

  // After an item is taken: keys marked <AHEAD> are pressed at once, and a key marked <AFTER n>
  // starts counting check points.
  void TakeFollowers(Machine& machine) {
    while (next_ < items_.size() && items_[next_].kind == ScriptItem::Kind::Key) {
      const ScriptItem& item = items_[next_];
      if (item.timing == ScriptItem::Timing::Ahead ||
          (item.timing == ScriptItem::Timing::After && item.checkPoints == 0)) {
        ++next_;
        machine.PressKey(item.key);
        continue;
      }
      if (item.timing == ScriptItem::Timing::After) {
        ++next_;
        delayed_ = &item;
        checkPointsLeft_ = item.checkPoints;
      }
      return;
    }
  }

  void PressDelayed(Machine& machine) {
    const ScriptItem* item = delayed_;
    delayed_ = nullptr;
    machine.PressKey(item->key);
    TakeFollowers(machine);
  }

  bool WantsSnapshots() const { return snapshots_ != nullptr || onSnapshot_; }

  void WriteSnapshot(Machine& machine) {
    if (!WantsSnapshots()) return;
    const Snapshot snapshot = TakeSnapshot(machine.console, std::move(sounds_));
    sounds_.clear();
    if (snapshots_ != nullptr) {
      *snapshots_ << SnapshotJson(snapshot);
      snapshots_->flush();
    }
    if (onSnapshot_) onSnapshot_(snapshot);
  }

  std::vector<ScriptItem> items_;
  std::size_t next_ = 0;
  const ScriptItem* delayed_ = nullptr;
  std::uint64_t checkPointsLeft_ = 0;
  std::ostream* snapshots_;
  std::function<void(const Snapshot&)> onSnapshot_;
  bool colour_;
  bool begun_ = false;
  bool shutDown_ = false;
  double now_ = 0;
  std::vector<std::string> sounds_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessOptions& options) {
  return std::make_unique<HeadlessBackend>(options, ParseKeyScript(options.scriptText));
}

}  // namespace qf
