#include "platform/cups_destination.h"

#include <cups/cups.h>

#include <cstdlib>
#include <string_view>

#include "platform/cp437.h"

namespace qf {

namespace {

constexpr int kPrinterStopped = 5;  // IPP printer-state

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoDeleter {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

// A queue that exists, is not stopped and takes jobs. A stopped queue would accept a job and hold
// it, so the state is asked before anything is sent.
bool Ready(const cups_dest_t& dest) {
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  if (state != nullptr && std::atoi(state) == kPrinterStopped) return false;
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  return accepting == nullptr || std::string_view(accepting) != "false";
}

// A job name is UTF-8; trailing blanks of the header line are not part of it.
std::string JobName(std::string_view title) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  return cp437::ToUtf8(title);
}

class QueueDestination : public PrinterDestination {
 public:
  explicit QueueDestination(std::string queue) : queue_(std::move(queue)) {}

  std::size_t Write(std::string_view bytes) override {
    // Readiness is asked again at every attempt while the queue was not ready.
    if (!ready_) {
      const DestPtr dest = Find();
      ready_ = dest && Ready(*dest);
    }
    if (!ready_) return 0;
    job_.append(bytes);
    return bytes.size();
  }

  bool FinishJob(std::string_view title) override {
    if (job_.empty()) return true;
    if (!Submit(JobName(title))) {
      ready_ = false;
      return false;
    }
    job_.clear();
    return true;
  }

  void Close() override {
    job_.clear();
    ready_ = false;
  }

 private:
  DestPtr Find() const {
    return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue_.empty() ? nullptr : queue_.c_str(), nullptr));
  }

  bool Submit(const std::string& name) {
    const DestPtr dest = Find();
    if (!dest || !Ready(*dest)) return false;
    const InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) return false;
    int jobId = 0;
    if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &jobId, name.c_str(), 0, nullptr) !=
        IPP_STATUS_OK) {
      return false;
    }
    bool sent = false;
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), jobId, name.c_str(), CUPS_FORMAT_RAW, 0,
                              nullptr, 1) == HTTP_STATUS_CONTINUE) {
      sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, job_.data(), job_.size()) == HTTP_STATUS_CONTINUE;
      // The document is finished in any case, so that the connection is left in order.
      sent = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) == IPP_STATUS_OK && sent;
    }
    // A job that did not get its whole document must not print a part of it.
    if (!sent) cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), jobId);
    return sent;
  }

  std::string queue_;
  bool ready_ = false;
  std::string job_;
};

}  // namespace

std::unique_ptr<PrinterDestination> MakeQueueDestination(std::string queue) {
  return std::make_unique<QueueDestination>(std::move(queue));
}

}  // namespace qf
