// CommandLine.cpp — the options, parsed by QCommandLineParser.
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "play/FormConstants.h"

namespace {

QString LanguageCodes() {
  QStringList codes;
  for (const Language language : Languages()) {
    const std::string_view code = LanguageCode(language);
    // The length is passed along because a string_view need not end in a null byte.
    codes << QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
  }
  return codes.join(QStringLiteral(", "));
}

// Ends the process with status 1, so ReadCommandLine can close on a call to it without returning a
// Language.
[[noreturn]] void Refuse(const QString& what) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, what.toUtf8().constData());
  std::exit(1);
}

// The program's options; --help and --version are the parser's own.
struct Options {
  // Declared first because members are initialised in this order: help and version below already
  // call into the parser.
  QCommandLineParser parser;
  QCommandLineOption language{
      QStringLiteral("language"),
      QStringLiteral("Show every text in this language: %1 (ja, Japanese, is the default).")
          .arg(LanguageCodes()),
      QStringLiteral("code")};
  QCommandLineOption help = parser.addHelpOption();
  QCommandLineOption version = parser.addVersionOption();

  Options() {
    parser.setApplicationDescription(
        QStringLiteral("A game of cutting threads: players take turns cutting a piece of a thread "
                       "in two, and whoever makes the last cut wins. F1 in the window shows how "
                       "to play."));
    parser.addOption(language);
  }
};

}  // namespace

// Looks for whole words in the raw list before any parsing, so --help beside an unknown option
// still prints the help and exits with 0. Returns only when neither is asked for.
void AnswerHelpOrVersion(const QStringList& arguments) {
  const QStringList asks = arguments.mid(1);
  // Nothing after "--" is an option.
  const QStringList options = asks.mid(0, asks.indexOf(QStringLiteral("--")));
  const auto asked = [&options](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (options.contains(QLatin1String(name))) return true;
    return false;
  };
  // Tested before the version: "-v -h" prints the help.
  if (asked({"-h", "--help", "-help", "--help-all", "-?"})) {
    Options options;
    // Printed here, not by Qt: its own printing names the program from the application object.
    QString text = options.parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QString::fromUtf8(kProgramName));
    std::fputs(text.toUtf8().constData(), stdout);
    std::exit(0);
  }
  if (asked({"-v", "--version"})) {
    std::printf("%s %s\n", kProgramName, VARDEL_VERSION);
    std::exit(0);
  }
}

Language ReadCommandLine(const QStringList& arguments) {
  Options options;
  // parse() only reports errors, where process() would print and exit by itself.
  if (!options.parser.parse(arguments))
    Refuse(options.parser.errorText() + QStringLiteral(" (see --help)"));
  // Words after "--" count as positional too, so they are refused here.
  if (!options.parser.positionalArguments().isEmpty())
    Refuse(QStringLiteral("no arguments are taken besides the options (see --help)"));
  if (!options.parser.isSet(options.language)) return {};
  // If the option is repeated, the last value counts.
  const QString code = options.parser.value(options.language);
  if (const std::optional<Language> asked = LanguageNamed(code.toStdString())) return *asked;
  // Both texts go in through one arg call, so a "%2" typed as the code is shown as typed.
  Refuse(QStringLiteral("there are no texts in the language '%1'; languages: %2")
             .arg(code, LanguageCodes()));
}
