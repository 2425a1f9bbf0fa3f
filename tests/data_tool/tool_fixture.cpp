/*
 * Prepares folders of files for the data tool's tests and runs the tool as a separate process.
 * Sources and results pass as maps from file name to bytes, which WriteFiles puts on disk and
 * ReadFolder reads back, so whole folders can be compared with ==. RunTool builds one shell
 * command, sends both output streams to files in a scratch folder of its own and returns their
 * text with the exit status.
 */
#include "data_tool/tool_fixture.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>

namespace fs = std::filesystem;

namespace qf::data_tool::test {

void WriteFiles(const fs::path& dir, const Files& files) {
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) {
    // Binary mode keeps CR LF, NUL and Ctrl-Z bytes exactly as given.
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
}

Files ReadFolder(const fs::path& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] = ReadWholeFile(entry.path());
  }
  return files;
}

Files MinimalSource() {
  Files files;
  files["vendors.csv"] = "number,name,phone1,phone2\n1,First Vendor,(612) 555-0101,\n2,Second Vendor,,\n";
  for (const char* category : {"XT", "286", "386", "486", "OTHERS"}) {
    files[std::string(category) + ".csv"] = "description,vendor,price\nPlain machine,1,100.00\n,2,99.50\n";
  }
  std::string colours;
  // Gives 21 lines that stay within 0 to 15: 1 to 15, then 0 for i = 16, then 1 to 5.
  for (int i = 1; i <= 21; ++i) colours += std::to_string(i % 16) + "\n";
  files["zqcolors"] = colours + "end\n";
  for (const char* name : {"HelloPUB", "ZQOrdPUB", "ZQMenu", "ZQPage1", "ZQPage2", "ZQComp1", "ZQSearch", "ZQPrint"}) {
    files[name] = std::string(name) + " text\n";
  }
  return files;
}

fs::path SampleSource() { return fs::path(QUILLFEN_SOURCE_DIR) / "sample"; }

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

ToolRun RunTool(const std::string& arguments, const std::string& before) {
  ScratchFolder scratch;
  const std::string command = before + "'" + QUILLFEN_DATA_TOOL + "' " + arguments + " >'" +
                              (scratch / "out").string() + "' 2>'" + (scratch / "err").string() + "'";
  const int raw = std::system(command.c_str());
  ToolRun run;
  // A tool ended by a signal has no exit status; -1 keeps it apart from the 0 and 1 that tests
  // expect.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadWholeFile(scratch / "out");
  run.err = ReadWholeFile(scratch / "err");
  return run;
}

}  // namespace qf::data_tool::test
