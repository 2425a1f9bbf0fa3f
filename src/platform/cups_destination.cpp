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

// Why a queue that exists cannot print now, or empty when it can. A stopped queue would accept a
// job and hold it, so the state is asked before anything is sent.
std::string NotReadyReason(const cups_dest_t& dest) {
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  if (state != nullptr && std::atoi(state) == kPrinterStopped) return "queue stopped";
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  if (accepting != nullptr && std::string_view(accepting) == "false") return "queue not accepting jobs";
  return {};
}

std::string LastError(std::string_view otherwise) {
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? std::string(text) : std::string(otherwise);
}

// A job name is UTF-8; trailing blanks of the header line are not part of it.
std::string JobName(std::string_view title) {
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  return cp437::ToUtf8(title);
}

class QueueDestination : public ByteDestination {
 public:
  QueueDestination(std::string queue, ByteForm form) : ByteDestination(form), queue_(std::move(queue)), form_(form) {}

  bool FinishJob(std::string_view title) override {
    if (HasUnsent() && !Retry()) return false;
    if (job_.empty()) return true;
    if (!Submit(JobName(title))) {
      ready_ = false;
      return false;
    }
    job_.clear();
    return true;
  }

  void Close() override {
    ByteDestination::Close();
    job_.clear();
    ready_ = false;
  }

  std::string Reason() const override { return reason_; }

 protected:
  bool Write(std::string_view bytes, std::size_t& taken) override {
    // Readiness is asked again at every attempt while the queue was not ready.
    if (!ready_) {
      const DestPtr dest = Find();
      ready_ = dest != nullptr;
      if (dest) {
        reason_ = NotReadyReason(*dest);
        ready_ = reason_.empty();
      }
    }
    if (!ready_) return false;
    job_.append(bytes);
    taken = bytes.size();
    return true;
  }

 private:
  DestPtr Find() {
    DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue_.empty() ? nullptr : queue_.c_str(), nullptr));
    if (!dest) reason_ = ServerReachable() ? LastError(queue_.empty() ? "no default queue" : "no such queue")
                                           : std::string("no print server at ") + cupsServer();
    return dest;
  }

  // A queue that is not found may be a server that is not there, which the lookup does not say.
  static bool ServerReachable() {
    constexpr int kConnectMilliseconds = 5000;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMilliseconds,
                                nullptr);
    if (http == nullptr) return false;
    httpClose(http);
    return true;
  }

  bool Submit(const std::string& name) {
    const DestPtr dest = Find();
    if (!dest) return false;
    reason_ = NotReadyReason(*dest);
    if (!reason_.empty()) return false;
    const InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) {
      reason_ = LastError("queue gave no details");
      return false;
    }
    int jobId = 0;
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (form_ == ByteForm::Utf8Text) {
      for (const auto& [option, value] : kTextJobOptions) optionCount = cupsAddOption(option, value, optionCount, &options);
    }
    const char* format = form_ == ByteForm::Utf8Text ? CUPS_FORMAT_TEXT : CUPS_FORMAT_RAW;
    bool sent = false;
    if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &jobId, name.c_str(), optionCount, options) ==
        IPP_STATUS_OK) {
      if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), jobId, name.c_str(), format, 0, nullptr, 1) ==
          HTTP_STATUS_CONTINUE) {
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, job_.data(), job_.size()) == HTTP_STATUS_CONTINUE;
        // The document is finished in any case, so that the connection is left in order.
        sent = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) == IPP_STATUS_OK && sent;
      }
      if (!sent) {
        reason_ = LastError("job not accepted");
        // A job that did not get its whole document must not print a part of it.
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), jobId);
      }
    } else {
      reason_ = LastError("job not created");
    }
    cupsFreeOptions(optionCount, options);
    return sent;
  }

  std::string queue_;
  ByteForm form_;
  bool ready_ = false;
  std::string job_;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PrinterDestination> MakeQueueDestination(std::string queue, ByteForm form) {
  return std::make_unique<QueueDestination>(std::move(queue), form);
}

}  // namespace qf
