/*
 * Gathers a print job in memory and hands it to the page in one call when the job finishes. Write
 * only appends, so closing before FinishJob drops the text. The title passed to FinishJob gives
 * the file its name through ReportFileName.
 */
#include "platform/web/download_destination.h"

#include "platform/printer/library_destinations.h"
#include "platform/web/page_calls.h"

namespace qf {

namespace {

constexpr std::size_t kLongestName = 80;

bool SafeInName(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

class DownloadDestination : public ByteDestination {
 public:
  DownloadDestination() : ByteDestination(ByteForm::Utf8Text) {}

  bool FinishJob(std::string_view title) override {
    const std::string name = ReportFileName(title);
    qf_page_download(name.c_str(), report_.data(), static_cast<int>(report_.size()));
    // Emptied so that the next job does not begin with this one's text.
    report_.clear();
    return true;
  }

  void Close() override {
    ByteDestination::Close();
    report_.clear();
  }

  std::string Reason() const override { return {}; }

 protected:
  bool Write(std::string_view bytes, std::size_t& taken) override {
    report_.append(bytes);
    taken = bytes.size();
    return true;
  }

 private:
  std::string report_;
};

}  // namespace

std::string ReportFileName(std::string_view title) {
  std::string name;
  // A run of other characters becomes one "-", never a leading one: " A: B" gives "A-B.txt".
  for (const char c : title) {
    if (SafeInName(c)) {
      name += c;
    } else if (!name.empty() && name.back() != '-') {
      name += '-';
    }
    // The limit leaves out ".txt", so a full name has at most 84 characters.
    if (name.size() == kLongestName) break;
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  if (name.empty()) name = "report";
  return name + ".txt";
}

// The page has one printer, whatever it is called: the download.
std::unique_ptr<PrinterDestination> MakeLibraryDestination(LibraryDestination, std::string) {
  return std::make_unique<DownloadDestination>();
}

}  // namespace qf
