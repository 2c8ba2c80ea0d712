// MessageTexts.h — every text the program shows or speaks that changes with its language, in one
// table by id. The default texts (Japanese where the game's own texts are) live in
// MessageTexts.cpp; every other language is a gettext catalogue, po/<code>.po, compiled into the
// program at build time (cmake/po_table.py): nothing is read from a file at run time. A text's
// "%1", "%2" stand for the values it is given.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MessageId {
  NotInteger,         // an edit box's text is not an integer: the text
  NotFloat,           // an edit box's text is not a number: the text
  ThreadCount,        // the thread count is outside 1 .. 7
  LengthTooLarge,     // a length over 100: the edit box's number, the length, the thread's number
  LengthTooSmall,     // a length too small to draw: the edit box's number, the length, the thread
  YouWin,             // the user made the last cut against the computer
  ComputerWins,       // the computer made the last cut
  FirstPlayerWins,    // two people: the first player made the last cut
  SecondPlayerWins,   // two people: the second player made the last cut
  ThreadsCaption,     // the caption over the thread count's box (Label1)
  UserFirstCaption,   // the first mode's button: the user moves first
  UserSecondCaption,  // the second mode's button: the computer moves first
  TwoPeopleCaption,   // the third mode's button: two people
  ScaleLabel,         // the board's label beside the one-unit bar
  HowToPlayTitle,     // the rules' title, and the control that opens them
  HowToPlay,          // the rules
  Close,              // the rules box's button
  LanguageName,       // the language's own name, for a choice of languages
  LanguageChoice,     // what the choice of languages is called
};

// A language the texts can be shown in: the default (index 0, the texts of MessageTexts.cpp), or
// one of the compiled catalogues.
struct Language {
  int index = 0;
  friend bool operator==(Language, Language) = default;
};

// Every language, the default first, then the catalogues by code.
std::vector<Language> Languages();
// The language with this code ("ja" for the default, "en", ...), if there is one.
std::optional<Language> LanguageNamed(std::string_view code);
std::string_view LanguageCode(Language language);

// The text of a message in a language, each "%n" replaced by the n-th value. A text a catalogue
// does not translate is the default's.
std::string MessageText(MessageId id, std::initializer_list<std::string_view> values = {},
                        Language language = {});

// For the checks of the catalogues: each translated text with the default text it was made from
// (the catalogue's msgid), which must be the default's text of today.
struct CatalogueEntry {
  MessageId id;
  std::string_view source;
  std::string_view text;
};
std::vector<CatalogueEntry> CatalogueEntries(Language language);
std::string_view DefaultText(MessageId id);
