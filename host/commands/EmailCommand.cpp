#include <cstdint>
#include <iostream>
#include <limits>

#include "host/JsonInput.h"
#include "host/MachineSections.h"
#include "host/Text.h"
#include "host/commands/Commands.h"
#include "interface/NativeHelper.h"
#include "mail/EmailConfig.h"

namespace host {
namespace {

using NativeWrapper::EmailConfig;

constexpr OptionSpec kConfigOption{"config", true};
constexpr OptionSpec kPasswordStdinOption{"password-stdin", false};
constexpr std::string_view kPasswordKey = "m_strSmtpPassword";

struct StringField {
  std::string_view key;
  System::String EmailConfig::*field;
};

// Every string field that a configuration file may set; the password is not
// among them, it comes only from standard input.
constexpr StringField kStringFields[] = {
    {"m_strSmtpServer", &EmailConfig::m_strSmtpServer},
    {"m_strSecureEmail", &EmailConfig::m_strSecureEmail},
    {"m_strSmtpUserName", &EmailConfig::m_strSmtpUserName},
    {"m_strSubject", &EmailConfig::m_strSubject},
    {"m_strEmail1", &EmailConfig::m_strEmail1},
    {"m_strEmail2", &EmailConfig::m_strEmail2},
    {"m_strBody", &EmailConfig::m_strBody},
};

// The parser keeps a number that is not negative as unsigned, which a signed
// read would wrap.
bool IsInt32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  }
  if (value.is_number_integer()) {
    const std::int64_t number = value.get<std::int64_t>();
    return number >= std::numeric_limits<std::int32_t>::min() &&
           number <= std::numeric_limits<std::int32_t>::max();
  }
  return false;
}

void ReadField(const MachineReader& reader, EmailConfig& config, const std::string& key,
               const nlohmann::json& value) {
  if (key == kPasswordKey) {
    reader.Fail(key,
                "the password is never read from a file; give it on standard input with "
                "--password-stdin");
  }
  if (key == "m_nPort") {
    if (!IsInt32(value)) {
      reader.Fail(key, "expected a 32-bit integer");
    }
    config.m_nPort = value.get<std::int32_t>();
    return;
  }
  if (key == "m_bSmtpAuth") {
    if (!value.is_boolean()) {
      reader.Fail(key, "expected true or false");
    }
    config.m_bSmtpAuth = value.get<bool>();
    return;
  }
  for (const StringField& field : kStringFields) {
    if (key == field.key) {
      config.*field.field =
          value.is_null() ? System::String() : System::String(reader.ExpectString(value, key));
      return;
    }
  }
  reader.Fail(key, "unknown key");
}

// A field that the file leaves out keeps the value of a new EmailConfig.
System::Handle<EmailConfig> LoadEmailConfig(const std::string& path) {
  const nlohmann::json document = ParseJsonText(ReadWholeFile(path, "configuration file"), path);
  const MachineReader reader(path);
  reader.ExpectObject(document, "the configuration");
  const System::Handle<EmailConfig> config = System::gcnew<EmailConfig>();
  for (const auto& [key, value] : document.items()) {
    ReadField(reader, *config, key, value);
  }
  return config;
}

// One line, without its line end.
std::string ReadPasswordLine(std::istream& in) {
  std::string line;
  if (!std::getline(in, line) && line.empty()) {
    throw UsageError("--password-stdin: no password line on standard input");
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

int RunEmail(const CommandLine& commandLine, std::ostream& out, std::ostream&) {
  const std::optional<std::string> path = commandLine.Value(kConfigOption.name);
  if (!path) {
    throw UsageError("email needs --config FILE");
  }
  const System::Handle<EmailConfig> config = LoadEmailConfig(*path);
  if (commandLine.Has(kPasswordStdinOption.name)) {
    config->m_strSmtpPassword = System::String(
        FromStrictUtf8(ReadPasswordLine(std::cin), "the password line of --password-stdin"));
  }
  NativeWrapper::NativeHelper helper;
  const bool sent = helper.SendEmail(config);
  out << (sent ? "sent" : "not sent") << "\n";
  return sent ? 0 : 1;
}

}  // namespace

Command EmailCommand() {
  return {"email",
          "email --config FILE [--password-stdin]",
          "send the notification e-mail set up in FILE (JSON); print sent or not sent",
          {kConfigOption, kPasswordStdinOption},
          0,
          0,
          RunEmail};
}

}  // namespace host
