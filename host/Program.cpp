#include "host/Program.h"

#include <algorithm>
#include <ostream>

#include "host/Command.h"
#include "host/ExceptionText.h"

namespace host {
namespace {

constexpr int kUsageExit = 2;
constexpr int kExceptionExit = 3;

void PrintHelp(std::ostream& out) {
  out << "Usage: nativewrapper COMMAND [ARGUMENTS] [OPTIONS]\n"
         "\n"
         "Plays the Velloway application against the NativeWrapper library, on a\n"
         "stand-in Windows machine.\n"
         "\n"
         "Commands:\n";
  for (const Command& command : Commands()) {
    out << "  " << command.usage << "\n      " << command.summary << "\n";
  }
  out << "\n"
         "Options:\n"
         "  --machine FILE  the machine to run on, as JSON; without it, a built-in sample office\n"
         "  --debug         copy every debug output line to stderr as it is written\n"
         "  --help          show this text\n"
         "Options may stand before or after the arguments; '--' ends the options.\n";
}

// The command is the first word that is no option nor an option's value, so
// that options may also stand before it.
std::size_t CommandPosition(std::span<const std::string> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--" || !word.starts_with("-") || word.size() < 2) {
      return i;
    }
    for (const Command& command : Commands()) {
      for (const OptionSpec& option : command.options) {
        if (option.takesValue && word == "--" + std::string(option.name)) {
          ++i;  // its value
        }
      }
    }
  }
  return words.size();
}

std::string CountOfArguments(const Command& command) {
  if (command.minArguments == command.maxArguments) {
    return std::to_string(command.minArguments);
  }
  return std::to_string(command.minArguments) + " or more";
}

}  // namespace

int RunProgram(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
  std::string_view running;  // the command, once it is known
  try {
    if (!words.empty() && (words[0] == "--help" || words[0] == "-h" || words[0] == "help")) {
      PrintHelp(out);
      return 0;
    }
    const std::size_t position = CommandPosition(words);
    if (position == words.size() || words[position] == "--") {
      throw UsageError("no command given");
    }
    const std::string& name = words[position];
    const auto commands = Commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const Command& c) { return c.name == name; });
    if (command == commands.end()) {
      throw UsageError("unknown command '" + name + "'");
    }
    running = command->name;
    std::vector<OptionSpec> options = command->options;
    options.push_back({"help", false});
    std::vector<std::string> rest(words.begin(), words.begin() + static_cast<long>(position));
    rest.insert(rest.end(), words.begin() + static_cast<long>(position) + 1, words.end());
    const CommandLine commandLine(rest, options);
    if (commandLine.Has("help")) {
      out << "Usage: nativewrapper " << command->usage << "\n" << command->summary << "\n";
      return 0;
    }
    const std::size_t count = commandLine.Arguments().size();
    if (count < command->minArguments || count > command->maxArguments) {
      throw UsageError(std::string(command->name) + " takes " + CountOfArguments(*command) +
                       " argument(s), " + std::to_string(count) + " given");
    }
    return command->run(commandLine, out, err);
  } catch (const UsageError& error) {
    err << "nativewrapper: " << error.what() << "\n"
        << "Try 'nativewrapper --help'.\n";
    return kUsageExit;
  } catch (...) {
    // Whatever else a command lets through, from the library or from the
    // program itself (memory that runs out while a file is read), is told
    // here rather than ending the process with std::terminate.
    err << "nativewrapper: " << running << (running.empty() ? "" : ": ")
        << DescribeCurrentException() << "\n";
    return kExceptionExit;
  }
}

}  // namespace host
