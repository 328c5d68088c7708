/*
 * Splits a command's words into options and arguments in one pass, checking each option against
 * the specs given. Has and Value then look up what the constructor stored.
 */
#include "host/CommandLine.h"

#include <algorithm>

namespace host {

CommandLine::CommandLine(std::span<const std::string> words, std::span<const OptionSpec> options) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A lone "-" and an empty word count as arguments, as does everything after "--".
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      arguments_.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (!word.starts_with("--")) {
      throw UsageError("unknown option '" + word + "'");
    }
    const std::size_t equals = word.find('=');
    // In "--machine=a=b" the first equals sign is at 9, so the name is the 7 characters from 2 and
    // the value is "a=b".
    const std::string name = word.substr(2, equals == std::string::npos ? equals : equals - 2);
    const auto spec = std::find_if(options.begin(), options.end(),
                                   [&](const OptionSpec& option) { return option.name == name; });
    if (spec == options.end()) {
      throw UsageError("unknown option '--" + name + "'");
    }
    if (!spec->takesValue) {
      if (equals != std::string::npos) {
        throw UsageError("option '--" + name + "' takes no value");
      }
      options_[name] = "";
    } else if (equals != std::string::npos) {
      options_[name] = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // Takes the next word whatever it looks like, even "--debug", and steps past it. A repeated
      // option keeps its last value.
      options_[name] = words[++i];
    } else {
      throw UsageError("option '--" + name + "' needs a value");
    }
  }
}

bool CommandLine::Has(std::string_view option) const {
  return options_.contains(option);
}

std::optional<std::string> CommandLine::Value(std::string_view option) const {
  const auto found = options_.find(option);
  if (found == options_.end()) {
    return std::nullopt;
  }
  return found->second;
}

}  // namespace host
