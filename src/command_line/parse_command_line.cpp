#include "command_line/parse_command_line.h"

#include <algorithm>
#include <optional>

#include "command_line/usage_error.h"

namespace qf {
namespace {

std::vector<CLI::App*> AllSubcommands(CLI::App& app) {
  return app.get_subcommands([](CLI::App*) { return true; });
}

// Arguments CLI11 did not take stay with the (sub)command that met them, so that each is named
// in the order given rather than in CLI11's words; an option given twice takes the last value,
// as with getopt.
void ReadAsGnuDoes(CLI::App& app) {
  app.allow_extras();
  for (CLI::Option* option : app.get_options()) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  for (CLI::App* subcommand : AllSubcommands(app)) ReadAsGnuDoes(*subcommand);
}

std::string CommandList(CLI::App& app) {
  std::string list;
  for (CLI::App* subcommand : AllSubcommands(app)) list += (list.empty() ? "" : ", ") + subcommand->get_name();
  return "(" + list + ")";
}

std::string Within(const std::string& command, const CLI::App& subcommand) {
  return command.empty() ? subcommand.get_name() : command + " " + subcommand.get_name();
}

// Whether argument comes after the "--" that ends the options (CLI11 may drop that "--" when
// it hands the rest to the command above).
bool AfterOptionsEnd(const std::string& argument, const std::vector<std::string>& arguments) {
  const auto end = std::find(arguments.begin(), arguments.end(), "--");
  return end != arguments.end() && std::find(arguments.begin(), end, argument) == end;
}

// The first argument left over in app or the subcommands it ran, as a usage error.
std::optional<UsageError> LeftOver(CLI::App& app, const std::string& command, const std::vector<std::string>& arguments) {
  const bool wantsCommand = !AllSubcommands(app).empty() && app.get_subcommands().empty();
  for (const std::string& extra : app.remaining()) {
    if (extra == "--") continue;
    if (extra.size() > 1 && extra[0] == '-' && !AfterOptionsEnd(extra, arguments)) {
      return UsageError("unrecognized option '" + extra + "'", command);
    }
    if (wantsCommand) return UsageError("unknown command '" + extra + "' " + CommandList(app), command);
    return UsageError("extra operand '" + extra + "'", command);
  }
  for (CLI::App* subcommand : app.get_subcommands()) {
    if (auto error = LeftOver(*subcommand, Within(command, *subcommand), arguments)) return error;
  }
  return std::nullopt;
}

// The subcommands that ran, innermost last, as typed after the program's name.
std::string CommandRun(CLI::App& app) {
  std::string command;
  for (CLI::App* level = &app; !level->get_subcommands().empty();) {
    level = level->get_subcommands().front();
    command = Within(command, *level);
  }
  return command;
}

// CLI11's message "NAME: ..." or "NAME is required" names the option or operand first.
std::string NameIn(const std::string& message, std::string_view end) {
  return message.substr(0, message.find(end));
}

UsageError Shaped(CLI::App& app, const CLI::ParseError& error) {
  const std::string command = CommandRun(app);
  const std::string message = error.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && message.ends_with(" missing")) {
    return UsageError("option '" + NameIn(message, ": ") + "' requires an argument", command);
  }
  // A flag given a value CLI11 cannot take for one ("--mono=maybe").
  if (constexpr std::string_view kConversion = "Could not convert: ";
      dynamic_cast<const CLI::ConversionError*>(&error) != nullptr && message.starts_with(kConversion)) {
    return UsageError("option '" + NameIn(message.substr(kConversion.size()), " = ") + "' doesn't allow an argument",
                      command);
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    if (!AllSubcommands(app).empty() && app.get_subcommands().empty()) {
      return UsageError("no command given " + CommandList(app), command);
    }
    const std::string name = NameIn(message, " is required");
    if (name.starts_with("-")) return UsageError("option '" + name + "' is required", command);
    return UsageError("missing " + name + " operand", command);
  }
  return UsageError(message, command);
}

}  // namespace

void ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
  ReadAsGnuDoes(app);
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success&) {
    throw;
  } catch (const CLI::ParseError& error) {
    // An argument not understood comes first: what follows it may have been misread because of it.
    if (auto leftOver = LeftOver(app, "", arguments)) throw *leftOver;
    throw Shaped(app, error);
  }
  if (auto leftOver = LeftOver(app, "", arguments)) throw *leftOver;
}

}  // namespace qf
