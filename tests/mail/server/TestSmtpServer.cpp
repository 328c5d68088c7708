#include "tests/mail/server/TestSmtpServer.h"

#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace mailtest {
namespace {

// Python, openssl and the server's start together, on a loaded machine.
constexpr std::chrono::seconds kStartTimeout{30};

std::filesystem::path MakeTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "nativewrapper-smtp-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  return pattern;
}

}  // namespace

TestSmtpServer::TestSmtpServer()
    : directory_(MakeTemporaryDirectory()), events_(directory_ / "events.jsonl") {
  process_ = std::make_unique<BackgroundProcess>(std::vector<std::string>{
      "/usr/bin/python3", SMTP_TEST_SERVER_SCRIPT, "--dir", directory_.string(), "--events",
      events_.string(), "--user", std::string(kUser), "--password", std::string(kPassword)});
  const nlohmann::json ready = nlohmann::json::parse(process_->ReadLine(kStartTimeout));
  caFile_ = ready.at("ca").get<std::string>();
  for (const auto& [name, port] : ready.at("ports").items()) {
    ports_[name] = port.get<int>();
  }
  setenv("SSL_CERT_FILE", caFile_.c_str(), 1);
}

TestSmtpServer::~TestSmtpServer() {
  unsetenv("SSL_CERT_FILE");
  process_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

int TestSmtpServer::Port(std::string_view listener) const {
  const auto found = ports_.find(listener);
  if (found == ports_.end()) {
    throw std::invalid_argument("no listener " + std::string(listener));
  }
  return found->second;
}

std::vector<nlohmann::json> TestSmtpServer::Events() const {
  std::vector<nlohmann::json> events;
  std::ifstream file(events_);
  std::string line;
  // A line without its end is still being written and is left for later.
  while (std::getline(file, line) && !file.eof()) {
    events.push_back(nlohmann::json::parse(line));
  }
  return events;
}

std::vector<nlohmann::json> TestSmtpServer::Messages() const {
  std::vector<nlohmann::json> messages;
  for (nlohmann::json& event : Events()) {
    if (event.at("event") == "message") {
      messages.push_back(std::move(event));
    }
  }
  return messages;
}

int TestSmtpServer::Connections(std::string_view listener) const {
  int connections = 0;
  for (const nlohmann::json& event : Events()) {
    connections += event.at("listener") == listener && event.at("event") == "connect";
  }
  return connections;
}

std::vector<std::string> TestSmtpServer::Sessions(std::string_view listener) const {
  std::map<int, std::vector<std::string>> sessions;
  for (const nlohmann::json& event : Events()) {
    if (event.at("listener") != listener) {
      continue;
    }
    std::vector<std::string>& words = sessions[event.at("session").get<int>()];
    if (event.at("event") == "command") {
      words.push_back(event.at("verb").get<std::string>());
    } else if (event.at("event") == "tls") {
      words.push_back("[TLS]");
    }
  }
  std::vector<std::string> result;
  for (auto& [id, words] : sessions) {
    // The client may break a handshake off after the server finished its
    // part (it checks the host name last); only an upgrade that the client
    // went on with shows.
    if (!words.empty() && words.back() == "[TLS]") {
      words.pop_back();
    }
    if (words.empty()) {
      continue;
    }
    std::string commands = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
      commands += " " + words[i];
    }
    result.push_back(std::move(commands));
  }
  return result;
}

int UnusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot find a free port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace mailtest
