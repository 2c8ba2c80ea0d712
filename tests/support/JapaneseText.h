// JapaneseText.h — whether a UTF-8 text holds a Japanese character (kana, kanji, the CJK
// punctuation and the full-width forms: every code point from U+2E80 up to U+FFEF), for the
// checks that a text asked for in another language has none left.
#pragma once

#include <string_view>

inline bool HasJapanese(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (code >= 0x2E80 && code <= 0xFFEF) return true;
    i += length;
  }
  return false;
}
