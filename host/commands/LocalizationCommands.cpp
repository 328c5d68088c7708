#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/Text.h"
#include "host/commands/Commands.h"
#include "interface/NativeHelper.h"

namespace host {
namespace {

constexpr OptionSpec kFolderOption{"folder", true};
constexpr OptionSpec kLangOption{"lang", true};

std::string RequiredValue(const CommandLine& commandLine, std::string_view option) {
  std::optional<std::string> value = commandLine.Value(option);
  if (!value) {
    throw UsageError("localize needs --" + std::string(option));
  }
  return *std::move(value);
}

int RunLocalize(const CommandLine& commandLine, std::ostream& out, std::ostream&) {
  const System::String folder(
      FromUtf8(RequiredValue(commandLine, kFolderOption.name), "localize: --folder"));
  const System::String lang(
      FromUtf8(RequiredValue(commandLine, kLangOption.name), "localize: --lang"));
  // Every text is taken before the first call, so that a bad one is told
  // before any translation is printed.
  std::vector<System::String> messages;
  for (const std::string& text : commandLine.Arguments()) {
    messages.emplace_back(FromUtf8(text, "localize: TEXT " + std::to_string(messages.size() + 1)));
  }
  NativeWrapper::NativeHelper helper;
  const bool initialized = helper.InitStatusMessageLocalizer(folder, lang);
  for (System::String& message : messages) {
    // As the application does: preset to the English text, printed whatever the answer.
    helper.GetString(message, message);
    out << ToUtf8(message) << '\n';
  }
  helper.Dispose();
  return initialized ? 0 : 1;
}

int RunUpdateTrs(const CommandLine& commandLine, std::ostream& out, std::ostream&) {
  NativeWrapper::NativeHelper helper;
  const bool updated =
      helper.UpdateTRS(System::String(FromUtf8(commandLine.Arguments().at(0), "update-trs: CODE")));
  out << (updated ? "true" : "false") << '\n';
  helper.Dispose();
  return updated ? 0 : 1;
}

}  // namespace

Command LocalizeCommand() {
  return {"localize",
          "localize --folder DIR --lang CODE TEXT...",
          "translate each TEXT through StatusMessage.dll, one line each (English when none)",
          {kFolderOption, kLangOption},
          1,
          SIZE_MAX,
          RunLocalize};
}

Command UpdateTrsCommand() {
  return {"update-trs",
          "update-trs CODE",
          "hand the language code to StatusMessage.dll; print its answer, true or false",
          {},
          1,
          1,
          RunUpdateTrs};
}

}  // namespace host
