/*
 * Runs a private cupsd and a loopback TCP sink, so that tests can print for real and read what
 * came out. PrintServer writes its configuration, forks cupsd and polls the socket until it
 * answers; queue changes then go through the CUPS command line tools, and job lookups through
 * libcups. A queue's device is the port of a Listener, whose thread stores what each connection
 * sent under a mutex that Delivery waits on. CUPS_SERVER has to be set before a tool is forked,
 * since the tools inherit it to find this server.
 */
#include "printing_queue/print_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace qf::test {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the child to end, at most seconds; true with its exit status when it did.
bool WaitForChild(pid_t pid, int seconds, int& status) {
  // waitpid has no time limit of its own, so the child is polled every 10 ms against a clock that
  // does not jump when the system time is changed.
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < deadline) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    // An error, such as a child already reaped, cannot become an exit status by waiting longer.
    if (done < 0) return false;
    ::usleep(10000);
  }
  return false;
}

bool CanConnect(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure starts zeroed and its last byte is never written, so the path stays terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// Names no wanted attributes, so the server chooses the full set. A failed request gives a null
// response, which libcups treats as having no attributes, and the map comes back empty.
std::map<std::string, std::string> JobAttributes(int id) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  std::map<std::string, std::string> found;
  // cupsDoRequest frees the request itself; only the response is left to delete.
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr; a = ippNextAttribute(response)) {
    // Separators between attribute groups have no name, and a null name cannot be a map key.
    if (ippGetName(a) == nullptr) continue;
    char value[1024];
    ippAttributeString(a, value, sizeof value);
    found[ippGetName(a)] = value;
  }
  ippDelete(response);
  return found;
}

}  // namespace

// Port 0 lets the kernel pick a free port, which getsockname reads back. On any failure port_
// stays 0 and no thread starts, so a test can check Port() first.
Listener::Listener() {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket_, 8) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

Listener::~Listener() {
  {
    // The lock must be released before the join: Serve takes the same mutex, and holding it here
    // would deadlock. The socket is closed last because Serve still polls it.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
  if (socket_ >= 0) ::close(socket_);
}

void Listener::Serve() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    pollfd waiting{socket_, POLLIN, 0};
    // The short timeout brings the loop back to stop_ about ten times a second. stop_ is not
    // looked at while a connection is being read.
    if (::poll(&waiting, 1, 100) <= 0) continue;
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // One connection is one job: read it to its end, for at most half a minute.
    std::string bytes;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 100) <= 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(connection, buffer, sizeof buffer);
      // Zero means the sender closed, a negative value an error; either way the bytes so far
      // become the delivery, even if there are none.
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(connection);
    std::lock_guard lock(mutex_);
    deliveries_.push_back(std::move(bytes));
    delivered_.notify_all();
  }
}

// Delivery 0 needs a size of at least 1, hence the strict comparison. The result is a copy made
// under the lock, since a later push_back may move the stored strings.
std::optional<std::string> Listener::Delivery(std::size_t n, int seconds) {
  std::unique_lock lock(mutex_);
  if (!delivered_.wait_for(lock, std::chrono::seconds(seconds), [&] { return deliveries_.size() > n; })) {
    return std::nullopt;
  }
  return deliveries_[n];
}

std::size_t Listener::Deliveries() {
  std::lock_guard lock(mutex_);
  return deliveries_.size();
}

PrintServer::PrintServer() {
  for (const char* sub : {"spool", "state", "cache", "tmp", "ppd"}) fs::create_directories(Folder() / sub);
  // The filters run as the server's user and make their files here.
  fs::permissions(Folder() / "tmp", fs::perms::all | fs::perms::sticky_bit);
  const std::string f = Folder().string();
  std::ofstream(Folder() / "cups-files.conf") << "ServerRoot " << f << "\nRequestRoot " << f << "/spool\nStateDir " << f
                                              << "/state\nCacheDir " << f << "/cache\nTempDir " << f
                                              << "/tmp\nAccessLog " << f << "/access_log\nErrorLog " << f
                                              << "/error_log\nPageLog " << f
                                              << "/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                                 "SystemGroup root\nUser lp\n";
  std::ofstream(Folder() / "cupsd.conf") << "Listen " << Socket()
                                         << "\nBrowsing No\nWebInterface No\nDefaultAuthType None\nLogLevel warn\n";
  ::setenv("CUPS_SERVER", Socket().c_str(), 1);
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    // The server goes when the test process goes, however it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would ever come; a changed parent id
    // reveals that.
    if (::getppid() != parent) ::_exit(1);
    const std::string conf = f + "/cupsd.conf";
    const std::string files = f + "/cups-files.conf";
    ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid_ < 0) return;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline && !ready_) {
    int status = 0;
    // cupsd has ended and is reaped here. Clearing pid_ keeps the destructor from signalling an id
    // that may by then belong to another process. After a plain timeout pid_ stays set, so the
    // server is still stopped.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    ready_ = CanConnect(Socket());
    if (!ready_) ::usleep(10000);
  }
}

PrintServer::~PrintServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    if (!WaitForChild(pid_, 10, status)) {
      ::kill(pid_, SIGKILL);
      WaitForChild(pid_, 10, status);
    }
  }
  // The folder itself goes with folder_, after cupsd has stopped using it.
}

bool PrintServer::RunClient(const char* program, std::initializer_list<std::string> args) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken only once the vector is full, because growth would move the strings.
  // All this happens before the fork, as a child of a threaded process should do little but exec.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv(program, argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child < 0) return false;
  if (!WaitForChild(child, 20, status)) {
    ::kill(child, SIGKILL);
    WaitForChild(child, 5, status);
    return false;
  }
  // A child killed by a signal fails the first test; one whose program could not be run exits with
  // 127 and fails the second.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PrintServer::AddRawQueue(const std::string& name, int port) {
  // The place of -E matters: after -p it enables the queue and accepts jobs, before it lpadmin
  // would take it as a demand for encryption.
  return RunClient("/usr/sbin/lpadmin", {"-p", name, "-v", "socket://127.0.0.1:" + std::to_string(port), "-E"});
}

bool PrintServer::AddPdfPrinterQueue(const std::string& name, int port, const std::string& ppd,
                                     const std::string& paper) {
  return RunClient("/usr/sbin/lpadmin", {"-p", name, "-v", "socket://127.0.0.1:" + std::to_string(port), "-P", ppd,
                                         "-o", "PageSize=" + paper, "-E"});
}

bool PrintServer::SetDefault(const std::string& name) { return RunClient("/usr/sbin/lpadmin", {"-d", name}); }

bool PrintServer::Stop(const std::string& name) { return RunClient("/usr/sbin/cupsdisable", {name}); }

bool PrintServer::Resume(const std::string& name) { return RunClient("/usr/sbin/cupsenable", {name}); }

bool PrintServer::Reject(const std::string& name) { return RunClient("/usr/sbin/cupsreject", {name}); }

bool PrintServer::Accept(const std::string& name) { return RunClient("/usr/sbin/cupsaccept", {name}); }

std::vector<QueueJob> PrintServer::Jobs(const std::string& name) {
  cups_job_t* jobs = nullptr;
  // The 0 asks for the jobs of all users. On failure the count is negative, so the loop is skipped
  // and the result looks like that of a queue without jobs.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<QueueJob> found;
  for (int i = 0; i < count; ++i) {
    found.push_back({jobs[i].title ? jobs[i].title : "", static_cast<int>(jobs[i].state), JobAttributes(jobs[i].id)});
  }
  cupsFreeJobs(count, jobs);
  return found;
}

}  // namespace qf::test
