// Command lines of any words, split at NUL bytes, read by an application with the shapes of
// quillfen's and quillfen-data's (options with and without values, subcommands with operands):
// each ends in the parse, --help or --version, or a usage error told in one of the GNU forms.
#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/parse_command_line.h"
#include "command_line/usage_error.h"

namespace {

bool ToldTheGnuWay(std::string_view message) {
  const std::string_view first = message.substr(0, message.find('\n'));
  for (const std::string_view form : {"unrecognized option '", "option '", "extra operand '", "missing ",
                                      "unknown command '", "no command given ("}) {
    if (first.starts_with(form)) return !first.empty();
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"program"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < 24; ++i) {
    if (data[i] == '\0') {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());

  CLI::App app;
  app.set_version_flag("--version", "1");
  std::string text, source, dir;
  bool flag = false;
  app.add_option("-C,--data", text);
  app.add_option("--keys", text);
  app.add_flag("--mono", flag);
  app.add_flag("-q,--quiet", flag);
  CLI::App* build = app.add_subcommand("build");
  build->add_option("SOURCE", source)->required();
  build->add_option("DIR", dir)->required();
  build->add_option("--encoding", text);
  build->add_flag("--strict", flag);
  CLI::App* check = app.add_subcommand("check");
  check->add_option("DIR", dir)->required();
  // Subcommands are optional here, so that the program's own shape is tried too.
  try {
    qf::ParseCommandLine(app, static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::Success&) {
  } catch (const qf::UsageError& error) {
    if (!ToldTheGnuWay(error.what())) {
      std::fprintf(stderr, "not in a GNU form: %s\n", error.what());
      std::abort();
    }
    if (!error.command().empty() && error.command() != "build" && error.command() != "check") std::abort();
  }
  return 0;
}
