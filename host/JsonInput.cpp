#include "host/JsonInput.h"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "host/UsageError.h"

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

// Hands the text to the parser byte by byte and keeps how far it has read, so
// that a fault found in the parser's callback can be placed.
class TrackedIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedIterator(const char* at, const char*& reached) : at_(at), reached_(&reached) {}
  reference operator*() const { return *at_; }
  TrackedIterator& operator++() {
    *reached_ = ++at_;
    return *this;
  }
  TrackedIterator operator++(int) {
    TrackedIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const TrackedIterator& a, const TrackedIterator& b) {
    return a.at_ == b.at_;
  }

 private:
  const char* at_;
  const char** reached_;
};

// Where the key whose closing quote stands just before `end` begins: at the
// nearest quote before that one that no backslash escapes.
std::size_t KeyStart(std::string_view text, std::size_t end) {
  std::size_t quote = end - 1;
  while (quote > 0) {
    --quote;
    std::size_t backslashes = 0;
    while (backslashes < quote && text[quote - 1 - backslashes] == '\\') {
      ++backslashes;
    }
    if (text[quote] == '"' && backslashes % 2 == 0) {
      break;
    }
  }
  return quote;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::string_view what) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw UsageError(path + ": cannot open the " + std::string(what));
  }
  // Read by hand: a stream copy would take running out of memory for the end
  // of the file and hand on what it had.
  std::string text;
  char chunk[1 << 16];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad()) {
    throw UsageError(path + ": cannot read the " + std::string(what));
  }
  return text;
}

nlohmann::json ParseJsonText(std::string_view json, std::string_view sourceName) {
  const char* reached = json.data();
  // The keys of each object that is open, innermost last. The parser itself
  // would keep the last of two equal keys and drop the first.
  std::vector<std::set<std::string>> openObjects;
  const auto checkKeys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      openObjects.emplace_back();
    } else if (event == Event::object_end) {
      openObjects.pop_back();
    } else if (event == Event::key &&
               !openObjects.back().insert(parsed.get_ref<const std::string&>()).second) {
      // The parser has read the key up to its closing quote.
      const auto start = KeyStart(json, static_cast<std::size_t>(reached - json.data()));
      throw UsageError(std::string(sourceName) + ": duplicate key '" +
                       parsed.get_ref<const std::string&>() + "' at " + Position(json, start));
    }
    return true;
  };
  try {
    return nlohmann::json::parse(TrackedIterator(json.data(), reached),
                                 TrackedIterator(json.data() + json.size(), reached), checkKeys);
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
