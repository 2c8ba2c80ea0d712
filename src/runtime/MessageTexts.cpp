// MessageTexts.cpp — the table of texts in the default language, and the compiled catalogues.
#include "runtime/MessageTexts.h"

#include <span>
#include <utility>

namespace {

// Looks up message texts by id and language and fills in their placeholders. A language is an
// index: 0 means the Japanese table here, and i means compiled catalogue i - 1. MessageText gets
// its pattern from Template, which tries the catalogue first and falls back to DefaultText, then
// copies it while replacing "%1" to "%9". The tables are constant, so lookups share no changing
// state and need no set-up call.
constexpr std::pair<MessageId, std::string_view> kTexts[] = {
    {MessageId::NotInteger, "'%1' は整数ではありません"},
    {MessageId::NotFloat, "'%1' は浮動小数点数ではありません"},
    {MessageId::ThreadCount, "糸の個数は１～７"},
    {MessageId::LengthTooLarge, "Edit%1 の値%2が大きすぎます。"},
    {MessageId::LengthTooSmall, "Edit%1 の値%2が小さすぎます。"},
    {MessageId::YouWin, "Congratulation!! You win!!"},
    {MessageId::ComputerWins, "Computer win!!"},
    {MessageId::FirstPlayerWins, "Congratulation!! 先手 win!!"},
    {MessageId::SecondPlayerWins, "Congratulation!! 後手 win!!"},
    {MessageId::ThreadsCaption, "糸の本数"},
    {MessageId::UserFirstCaption, "先手"},
    {MessageId::UserSecondCaption, "後手"},
    {MessageId::TwoPeopleCaption, "両方"},
    {MessageId::ScaleLabel, "基準線"},
    {MessageId::HowToPlayTitle, "遊び方"},
    {MessageId::HowToPlay,
     "Vardel は糸を切るゲームです。交互に糸の一片を二つに切り、最後に切った人の勝ちです。\n"
     "\n"
     "1. 糸の本数の下の欄に糸の本数（1～7）を、その下の欄にそれぞれの糸の長さ（0 より大きく "
     "100 以下）を入れ、SET を押します。糸は縮尺どおりに描かれ、上の赤い線が長さ 1 です。\n"
     "\n"
     "2. モードを選んで PLAY を押します。先手：あなたが先に打ち、コンピュータと対戦します。"
     "後手：コンピュータが先に打ちます。両方：二人が交互に切ります。\n"
     "\n"
     "3. 切る：糸をクリックすると、その一片が二つに切れます。目盛りは一片を等しい区分に分けます"
     "（区分はどれも長さ 1 以上 2 未満）。両端から 1 以上離れた所のクリックは、区分の 4 分の 1 "
     "の刻みの一番近い位置で切ります。端から 1 未満の所のクリックは、その端からちょうど 1 の"
     "位置で切ります。長さ 2 未満の一片はもう切れません。\n"
     "\n"
     "4. 終わり：どの一片も切れなくなればゲームは終わりです。最後に切った人の勝ちです。\n"
     "\n"
     "5. ヒント：パネルの一番上の数は局面の値です。0 のときは、相手が最善を尽くせば手番の人が"
     "負けます。\n"
     "\n"
     "キー：Tab でパネルの部品を順に移り、最後に盤面に入ります。盤面では、上・下でその上・下の"
     "糸へ、左・右でクリックで切れる左・右の次の位置へ、Home・End でその糸の最初・最後の位置へ、"
     "Page Up・Page Down で左・右の一片の最初の位置へ移ります。Enter か Space でカーソルの位置を"
     "切ります。"},
    {MessageId::Close, "閉じる"},
    {MessageId::LanguageName, "日本語"},
    {MessageId::LanguageChoice, "言語"},
};

// A compiled catalogue: its language's code and its translations.
struct Catalogue {
  std::string_view code;
  // A view, not a copy: the array behind it must outlive the catalogue.
  std::span<const CatalogueEntry> entries;
};

// The catalogues, made from po/*.po at build time: kCatalogues.
#include "Catalogues.inc"

constexpr std::string_view kDefaultCode = "ja";

// An index outside the catalogues, negative ones included, gets the default text instead of
// reading out of bounds.
std::string_view Template(MessageId id, Language language) {
  if (language.index > 0 && language.index <= static_cast<int>(kCatalogues.size()))
    for (const CatalogueEntry& entry : kCatalogues[language.index - 1].entries)
      if (entry.id == id && !entry.text.empty()) return entry.text;
  return DefaultText(id);
}

}  // namespace

std::string_view DefaultText(MessageId id) {
  for (const auto& [key, text] : kTexts)
    if (key == id) return text;
  // An id without a row in kTexts gives an empty text, not an error.
  return {};
}

std::vector<Language> Languages() {
  std::vector<Language> all{Language{}};
  // Shifted by one because index 0 is the default: kCatalogues[0] becomes language 1.
  for (int i = 0; i < static_cast<int>(kCatalogues.size()); ++i) all.push_back({i + 1});
  return all;
}

// The match is exact, so "JA" does not find "ja". The default is tried first and would win over a
// catalogue with the same code.
std::optional<Language> LanguageNamed(std::string_view code) {
  for (const Language language : Languages())
    if (LanguageCode(language) == code) return language;
  return std::nullopt;
}

std::string_view LanguageCode(Language language) {
  if (language.index > 0 && language.index <= static_cast<int>(kCatalogues.size()))
    return kCatalogues[language.index - 1].code;
  return kDefaultCode;
}

std::vector<CatalogueEntry> CatalogueEntries(Language language) {
  // The default language has no catalogue, so it gives an empty list, as does an index out of
  // range.
  if (language.index <= 0 || language.index > static_cast<int>(kCatalogues.size())) return {};
  const auto entries = kCatalogues[language.index - 1].entries;
  return {entries.begin(), entries.end()};
}

std::string MessageText(MessageId id, std::initializer_list<std::string_view> values,
                        Language language) {
  const std::string_view text = Template(id, language);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // For a character below '1' this wraps to a huge number; the digit test below rejects it.
    const std::size_t n = static_cast<std::size_t>(next - '1');
    // A placeholder is one digit, so "%10" is value 1 followed by "0". With two values, "%3" stays
    // in the text as written, as does a lone "%" at the end.
    if (text[i] == '%' && next >= '1' && next <= '9' && n < values.size()) {
      out += values.begin()[n];
      // Skips the digit. The inserted value is not scanned again, so a "%1" inside it stays
      // literal.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
