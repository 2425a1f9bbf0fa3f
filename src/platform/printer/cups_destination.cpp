#include "platform/printer/cups_destination.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string_view>

#include "platform/printer/shared_library.h"
#include "platform/printer/temporary_file.h"
#include "platform/text/cp437.h"

namespace qf {

namespace {

// The print system's library is loaded when a queue is first used. Each function called here is
// a pointer of the same name in this namespace, where it hides the library's own declaration.
#define QF_CUPS_FUNCTIONS(F)                                                                                   \
  F(cupsAddOption) F(cupsCancelDestJob) F(cupsCopyDestInfo) F(cupsCreateDestJob) F(cupsEncryption)            \
  F(cupsFinishDestDocument) F(cupsFreeDestInfo) F(cupsFreeDests) F(cupsFreeOptions) F(cupsGetNamedDest)       \
  F(cupsGetOption) F(cupsLastErrorString) F(cupsServer) F(cupsStartDestDocument) F(cupsWriteRequestData)      \
  F(httpClose) F(httpConnect2) F(ippPort)
#define QF_CUPS_POINTER(name) decltype(&::name) name = nullptr;
QF_CUPS_FUNCTIONS(QF_CUPS_POINTER)
#undef QF_CUPS_POINTER

// Loads the library once; false, with reason set, when it cannot be loaded.
bool LoadCups(std::string& reason) {
  static std::string failure;
  static const bool loaded = [] {
    void* library = LoadSharedLibrary("libcups.so.2", failure);
    if (library == nullptr) return false;
    bool ok = true;
#define QF_CUPS_BIND(name) ok = ok && BindFunction(library, #name, name, failure);
    QF_CUPS_FUNCTIONS(QF_CUPS_BIND)
#undef QF_CUPS_BIND
    return ok;
  }();
  if (!loaded) reason = failure;
  return loaded;
}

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

// The bytes of a job on their way to the queue, in a temporary file that is gone when it closes, so
// that a long report does not grow in memory.
class SpoolFile {
 public:
  SpoolFile() = default;
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  ~SpoolFile() { Drop(); }

  bool HasBytes() const { return size_ > 0; }

  bool Append(std::string_view bytes, std::string& reason) {
    if (file_ == nullptr) file_ = OpenFile();
    if (file_ == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      reason = std::string("cannot keep the job in a temporary file: ") + std::strerror(errno);
      return false;
    }
    size_ += bytes.size();
    return true;
  }

  // Hands the bytes to send in parts; false as soon as send does, or when they cannot be read.
  template <class Send>
  bool Each(Send send) {
    if (file_ == nullptr) return true;
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) return false;
    std::vector<char> part(64 * 1024);
    std::size_t left = size_;
    while (left > 0) {
      const std::size_t got = std::fread(part.data(), 1, std::min(part.size(), left), file_);
      if (got == 0 || !send(std::string_view(part.data(), got))) return false;
      left -= got;
    }
    return std::fseek(file_, 0, SEEK_END) == 0;
  }

  void Drop() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
  }

 private:
  static std::FILE* OpenFile() {
    const int fd = OpenUnnamedTemporary();
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "w+");
    if (file == nullptr) ::close(fd);
    return file;
  }

  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
};

// A job name is UTF-8; trailing blanks of the header line are not part of it.
class QueueDestination : public ByteDestination {
 public:
  QueueDestination(std::string queue, ByteForm form) : ByteDestination(form), queue_(std::move(queue)), form_(form) {}

  bool FinishJob(std::string_view title) override {
    if (HasUnsent() && !Retry()) return false;
    if (!job_.HasBytes()) return true;
    if (!Submit(cp437::ToUtf8(title))) {
      ready_ = false;
      return false;
    }
    job_.Drop();
    return true;
  }

  void Close() override {
    ByteDestination::Close();
    job_.Drop();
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
    if (!job_.Append(bytes, reason_)) return false;
    taken = bytes.size();
    return true;
  }

 private:
  DestPtr Find() {
    if (!LoadCups(reason_)) return nullptr;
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
        sent = job_.Each([](std::string_view part) {
          return cupsWriteRequestData(CUPS_HTTP_DEFAULT, part.data(), part.size()) == HTTP_STATUS_CONTINUE;
        });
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
  SpoolFile job_;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PrinterDestination> MakeQueueDestination(std::string queue, ByteForm form) {
  return std::make_unique<QueueDestination>(std::move(queue), form);
}

}  // namespace qf
