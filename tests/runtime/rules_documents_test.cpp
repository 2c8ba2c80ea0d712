// rules_documents_test.cpp — the README and the manual page keep the rules the program shows, word
// for word. Native trees only: a cross target's emulator may not reach the source tree's files.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "runtime/MessageTexts.h"

namespace {

std::string Normalised(const std::string& text) {
  return std::regex_replace(std::regex_replace(text, std::regex("\\s+"), " "), std::regex("^ | $"),
                            "");
}

std::string Between(const std::string& path, const std::string& begin, const std::string& end) {
  std::ifstream file(path);
  std::stringstream all;
  all << file.rdbuf();
  const std::string text = all.str();
  const std::size_t from = text.find(begin);
  const std::size_t to = text.find(end);
  EXPECT_NE(from, std::string::npos) << path << " has no " << begin;
  EXPECT_NE(to, std::string::npos) << path << " has no " << end;
  if (from == std::string::npos || to == std::string::npos || to < from) return {};
  return text.substr(from + begin.size(), to - from - begin.size());
}

// The manual page's requests (lines that start with ".") aside, and its "\-" read as "-".
TEST(MessageTexts, TheReadmeAndTheManualPageKeepTheRulesText) {
  const std::optional<Language> english = LanguageNamed("en");
  ASSERT_TRUE(english.has_value()) << "po/en.po was not compiled in";
  const std::string rules = Normalised(MessageText(MessageId::HowToPlay, {}, *english));
  EXPECT_EQ(Normalised(
                Between(VARDEL_SOURCE_DIR "/README.md", "<!-- rules:en -->", "<!-- /rules:en -->")),
            rules);
  std::string manual;
  std::istringstream lines(
      Between(VARDEL_SOURCE_DIR "/data/Vardel.6", ".\\\" rules:en\n", ".\\\" /rules:en\n"));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '.') manual += line + "\n";
  EXPECT_EQ(Normalised(std::regex_replace(manual, std::regex("\\\\-"), "-")), rules);
}

}  // namespace
