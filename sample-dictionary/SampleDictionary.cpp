// A sample dictionary library, StatusMessage.dll, written from the public
// contract alone, as the application's own dictionary library would be.
//
// The translations of a language lie in the language folder, in the file
// named after the language code with ".txt" appended (languages/de.txt): UTF-8
// text, one message a line, the English text, a TAB and the translation;
// empty lines and lines that begin with '#' are skipped, and so is a
// byte-order mark at the start of the file.

#include <cstdint>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "localization/StatusMessageDictionary.h"

// The contract's interface has no virtual destructor, on purpose.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace {

// A language code is letters, digits, '-' and '_' ("de", "pt-BR"): it names a
// file inside the language folder and nothing else, never a path.
bool IsLanguageCode(std::u16string_view code) {
  constexpr std::size_t kLongestCode = 35;
  if (code.empty() || code.size() > kLongestCode) {
    return false;
  }
  for (const char16_t c : code) {
    const bool letterOrDigit =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    if (!letterOrDigit && c != u'-' && c != u'_') {
      return false;
    }
  }
  return true;
}

// UTF-16 to UTF-8 for a file name; nothing for a lone surrogate.
std::optional<std::string> FileName(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return std::nullopt;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return out;
}

// UTF-8 from a language file to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string Text(std::string_view utf8) {
  std::u16string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
    bool valid = lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4);
    for (std::size_t k = 1; valid && k < length; ++k) {
      const char32_t next = i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0u;
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && c >= kShortest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (!valid) {
      out += u'\uFFFD';
      ++i;
    } else if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      i += length;
    } else {
      out += static_cast<char16_t>(c);
      i += length;
    }
  }
  return out;
}

class SampleDictionary final : public IStatusMessageDictionary {
 public:
  bool LoadDictionary(const char16_t* langfolder, const char16_t* langcode) override {
    translations_.clear();
    if (langfolder == nullptr || langcode == nullptr || !IsLanguageCode(langcode)) {
      return false;
    }
    const std::optional<std::string> folder = FileName(langfolder);
    const std::optional<std::string> code = FileName(langcode);
    if (!folder || !code) {
      return false;
    }
    try {
      std::ifstream file(*folder + "/" + *code + ".txt");
      if (!file) {
        return false;
      }
      std::string line;
      for (bool first = true; std::getline(file, line); first = false) {
        // Editors may save UTF-8 with a byte-order mark before the first line;
        // it is not part of the text.
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (first && line.starts_with(kByteOrderMark)) {
          line.erase(0, kByteOrderMark.size());
        }
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) {
          continue;
        }
        std::string_view translation = std::string_view(line).substr(tab + 1);
        if (translation.ends_with('\r')) {
          translation.remove_suffix(1);
        }
        translations_[Text(line.substr(0, tab))] = Text(translation);
      }
      return true;
    } catch (const std::exception&) {
      translations_.clear();
      return false;
    }
  }

  bool LookupString(const char16_t* english, char16_t* buffer, int32_t* size) override {
    if (english == nullptr || buffer == nullptr || size == nullptr) {
      return false;
    }
    const auto found = translations_.find(std::u16string_view(english));
    if (found == translations_.end() || found->second.empty()) {
      return false;
    }
    const std::u16string& translation = found->second;
    if (*size < 0 || translation.size() >= static_cast<std::size_t>(*size)) {
      *size = static_cast<int32_t>(translation.size() + 1);  // what it would take
      return false;
    }
    translation.copy(buffer, translation.size());
    buffer[translation.size()] = u'\0';
    return true;
  }

  void ReleaseDictionary() override { delete this; }

 private:
  ~SampleDictionary() = default;

  std::map<std::u16string, std::u16string, std::less<>> translations_;
};

}  // namespace

// Tells whether the application's language code is one this library can
// serve; the sample keeps nothing of it.
extern "C" bool UpdateTRS(const char16_t* langcode) {
  return langcode != nullptr && IsLanguageCode(langcode);
}

extern "C" IStatusMessageDictionary* StatusMessageDictionaryConstruct() {
  return new (std::nothrow) SampleDictionary();
}
