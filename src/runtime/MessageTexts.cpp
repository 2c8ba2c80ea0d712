// MessageTexts.cpp — the table of message texts.
#include "runtime/MessageTexts.h"

#include <utility>

namespace {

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
};

std::string_view Template(MessageId id) {
  for (const auto& [key, text] : kTexts)
    if (key == id) return text;
  return {};
}

}  // namespace

std::string MessageText(MessageId id, std::initializer_list<std::string_view> values) {
  const std::string_view text = Template(id);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    const std::size_t n = static_cast<std::size_t>(next - '1');
    if (text[i] == '%' && next >= '1' && next <= '9' && n < values.size()) {
      out += values.begin()[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
