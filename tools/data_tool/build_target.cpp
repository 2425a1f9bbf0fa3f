/*
 * Decides whether a build may replace a folder as a whole, and words the refusal where it may not.
 * RefusedBuildTarget first looks at what the path itself is, then at what the folder holds, and
 * last asks for its owners, the one step that starts another process. OwningPackages gets that
 * answer from dpkg-query through SearchOutput and picks the package names out of the lines. An
 * empty result lets the build go on; text is the whole message for the user.
 */
#include "build_target.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "data_files.h"
#include "platform/text/ascii_case.h"
#include "source_text.h"

extern char** environ;

namespace fs = std::filesystem;

namespace qf::data_tool {

namespace {

const char* const kWhatToDo = ": name a new folder or an existing data directory";

// Both sides are lowered before comparing, so a data file counts as one in whatever case it lies
// in the folder.
bool IsDataFileName(const std::string& name) {
  const std::string lower = LowerCaseAscii(name);
  for (const auto& data : DataFileNames()) {
    if (LowerCaseAscii(data) == lower) return true;
  }
  return false;
}

// What dpkg-query --search prints, and whether it found the path.
std::optional<std::string> SearchOutput(const fs::path& path) {
  int pipeEnds[2];
  // Both ends close on exec, so the child keeps just the copy that adddup2 makes as its standard
  // output.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // No shell is involved, so the path needs no quoting; "--" keeps a path that starts with a dash
  // from being taken as an option. The strings are named variables because argv needs writable
  // characters that live until the spawn.
  std::string program = "dpkg-query", option = "--search", end = "--", target = path.string();
  char* argv[] = {program.data(), option.data(), end.data(), target.data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string output;
  if (spawned == 0) {
    char buffer[4096];
    for (;;) {
      // The parent's own write end must be closed by now: while it stayed open, read would wait
      // for more instead of returning 0 when the child ends.
      const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      // Past 1 MiB the output is dropped but still read; if reading stopped, the child could block
      // on a full pipe and waitpid would not return.
      if (output.size() < 1 << 20) output.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(pipeEnds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  // A signal may interrupt the wait, which is then taken up again so that the child is reaped.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

// The first entries of a folder, folders marked with "/", for a message; hidden ones last, as
// what the user knows the folder by comes first.
std::string Listed(std::vector<std::string> entries) {
  // The flag sorts before the name, false before true: ".x", "b", "a" become "a", "b", ".x".
  std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return std::make_pair(a.starts_with('.'), a) < std::make_pair(b.starts_with('.'), b);
  });
  std::string text;
  for (std::size_t i = 0; i < entries.size() && i < 3; ++i) text += (i == 0 ? "" : ", ") + entries[i];
  return entries.size() > 3 ? text + ", ..." : text;
}

}  // namespace

std::vector<std::string> OwningPackages(const fs::path& path) {
  std::vector<std::string> packages;
  const auto output = SearchOutput(path);
  if (!output) return packages;
  // Lines are "PACKAGE[, PACKAGE...]: PATH"; a pattern may match other paths, and diversions
  // are told in lines of their own.
  const std::string tail = ": " + path.string();
  // For the path /opt/x the line "a, b: /opt/x" loses its tail, and "a, b" is cut at ", " into "a"
  // and "b".
  std::size_t start = 0;
  while (start < output->size()) {
    std::size_t end = output->find('\n', start);
    if (end == std::string::npos) end = output->size();
    const std::string line = output->substr(start, end - start);
    // A last line without a newline has its end at the output's size, so this step goes past it
    // and ends the loop.
    start = end + 1;
    if (line.starts_with("diversion by ") || !line.ends_with(tail)) continue;
    const std::string names = line.substr(0, line.size() - tail.size());
    for (std::size_t from = 0; from < names.size();) {
      std::size_t comma = names.find(", ", from);
      if (comma == std::string::npos) comma = names.size();
      packages.push_back(names.substr(from, comma - from));
      from = comma + 2;
    }
  }
  return packages;
}

std::optional<std::string> RefusedBuildTarget(const fs::path& dir, bool force) {
  std::error_code error;
  // The status is that of the link itself, so a link that leads nowhere still reaches the test for
  // links instead of passing as a new folder.
  const auto status = fs::symlink_status(dir, error);
  if (!fs::exists(status)) return std::nullopt;
  const std::string shown = EscapedText(dir.string());
  if (fs::is_symlink(status)) {
    return shown + " is a symbolic link, and build replaces a folder as a whole: name the folder it leads to, " +
           EscapedText(fs::read_symlink(dir, error).string());
  }
  if (!fs::is_directory(status)) return shown + " is not a folder" + kWhatToDo;
  // Resolving dots and links first makes a path such as /tmp/.. show up as the root, and gives the
  // package query the absolute path it needs.
  const fs::path absolute = fs::weakly_canonical(fs::absolute(dir, error), error);
  if (absolute == absolute.root_path()) return shown + " is the root folder, which build would replace as a whole" + kWhatToDo;
  std::vector<std::string> entries;
  bool holdsData = false;
  for (fs::directory_iterator it(dir, error), last; !error && it != last; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // One data file is enough to make this a data directory, whatever else lies beside it.
    holdsData = holdsData || IsDataFileName(name);
    std::error_code kind;
    entries.push_back(EscapedText(name) + (it->is_directory(kind) && !it->is_symlink(kind) ? "/" : ""));
  }
  // An empty folder is let pass, as there is nothing in it to lose.
  if (!entries.empty() && !holdsData) {
    return shown + " is not a data directory (it holds " + Listed(std::move(entries)) + ")" + kWhatToDo;
  }
  // Force lifts this test alone; the refusals above hold with it too.
  if (!force) {
    const auto packages = OwningPackages(absolute);
    if (!packages.empty()) {
      std::string names;
      for (const auto& p : packages) names += (names.empty() ? "" : ", ") + EscapedText(p);
      return shown + " belongs to the installed package " + names +
             " (dpkg -S), whose files build would change: build into another folder, or give --force";
    }
  }
  return std::nullopt;
}

}  // namespace qf::data_tool
