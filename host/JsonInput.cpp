#include "host/JsonInput.h"

#include <fstream>
#include <sstream>

#include "host/CommandLine.h"

namespace host {
namespace {

// Line and column, both from 1, of a byte offset in the text.
std::string Position(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::string_view what) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw UsageError(path + ": cannot open the " + std::string(what));
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

nlohmann::json ParseJsonText(std::string_view json, std::string_view sourceName) {
  try {
    return nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& error) {
    // The parser counts the byte it stopped at; report where that byte stands.
    // Its own message quotes the text read last, and is not passed on.
    const std::size_t offset = error.byte == 0 ? 0 : error.byte - 1;
    throw UsageError(std::string(sourceName) + ": malformed JSON at " + Position(json, offset));
  } catch (const nlohmann::json::out_of_range&) {
    // Well-formed JSON, but a number beyond what a double holds (1e999).
    throw UsageError(std::string(sourceName) + ": a number too large to read");
  }
}

}  // namespace host
