// A private print server for the queue tests: cupsd in a fresh folder, listening only on a local
// socket there, and raw queues whose device is a listener of the test on a loopback port.
#pragma once
#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace qf::test {

// Takes connections on 127.0.0.1 and keeps the bytes of each one that has ended.
class Listener {
 public:
  Listener();
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int Port() const { return port_; }
  // The bytes of the n-th connection (from 0) once it has ended; nullopt if it has not within
  // the time given.
  std::optional<std::string> Delivery(std::size_t n, int seconds = 20);
  std::size_t Deliveries();

 private:
  void Serve();

  int socket_ = -1;
  int port_ = 0;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable delivered_;
  std::vector<std::string> deliveries_;
  std::thread thread_;
};

struct QueueJob {
  std::string title;
  int state;  // IPP job state
  // The job's attributes as the server keeps them, each value in IPP's text form.
  std::map<std::string, std::string> attributes;
};

class PrintServer {
 public:
  // Starts cupsd; CUPS_SERVER names its socket from then on, for this process and its children.
  // Ok() tells whether it came up.
  PrintServer();
  // Stops cupsd by its process id and removes the folder.
  ~PrintServer();
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  bool Ok() const { return pid_ > 0 && ready_; }
  const std::filesystem::path& Folder() const { return folder_.path(); }
  std::string Socket() const { return folder_.Path("cups.sock"); }

  // A raw queue on socket://127.0.0.1:port, enabled and accepting.
  bool AddRawQueue(const std::string& name, int port);
  // A queue of a PDF printer on socket://127.0.0.1:port, whose jobs go through the print
  // system's filters with the paper size given (A4, Letter).
  bool AddPdfPrinterQueue(const std::string& name, int port, const std::string& ppd, const std::string& paper);
  bool SetDefault(const std::string& name);
  bool Stop(const std::string& name);    // cupsdisable
  bool Resume(const std::string& name);  // cupsenable
  bool Reject(const std::string& name);  // cupsreject
  bool Accept(const std::string& name);  // cupsaccept
  // Every job the queue has had, finished or not.
  std::vector<QueueJob> Jobs(const std::string& name);

 private:
  bool RunClient(const char* program, std::initializer_list<std::string> args);

  TempFolder folder_{"qf-cupsd"};
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace qf::test
