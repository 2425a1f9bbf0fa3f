// quillfen in a web page: the page starts it on a data folder of its memory file system (the
// bundled sample, or a folder the user opened) and gives it the screen, the keys and the sound.
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/program_state.h"
#include "platform/machine/errors.h"
#include "platform/machine/machine.h"
#include "platform/web/web_backend.h"
#include "shell/run_program.h"

namespace {

constexpr const char* kSampleFolder = "/sample";

// Where a data file was looked for, in the page's words.
std::string FailureText(const qf::ProgramError& error, const std::string& folder) {
  using qf::ErrorCode;
  const ErrorCode code = error.code();
  const std::string where = folder == kSampleFolder ? " in the sample data" : " in the folder you opened";
  if (code == ErrorCode::BadFileName) return error.what() + where + ": the names differ only in case; keep one of them";
  if (code == ErrorCode::FileNotFound || code == ErrorCode::NotRegularFile || code == ErrorCode::PermissionDenied) {
    return error.what() + where;
  }
  return error.what();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : kSampleFolder;
  const auto backend = qf::MakeWebBackend(qf::WebOptions{});
  // A print queue is the page's download (platform/web/download_destination.h).
  qf::Machine machine(*backend, "lp");
  machine.files.SetFolder(folder);
  qf::Program program(machine);
  const qf::RunOutcome outcome = qf::RunProgram(program);
  if (outcome.error) {
    std::cerr << "quillfen: " << FailureText(*outcome.error, folder) << std::endl;
  } else if (!outcome.failure.empty()) {
    std::cerr << "quillfen: " << outcome.failure << std::endl;
  }
  // Once the program has waited for the page, what main returns no longer reaches it.
  std::exit(outcome.status);
}
