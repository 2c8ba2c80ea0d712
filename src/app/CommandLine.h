// CommandLine.h — the program's options: --language, --help and --version (Qt's parser).
#pragma once

#include <QStringList>

#include "runtime/MessageTexts.h"

// --help (-h, --help-all) and --version (-v) anywhere on the command line: prints the text and
// ends the program with 0. Needs no display and no application object, so it comes first.
void AnswerHelpOrVersion(const QStringList& arguments);

// The language the command line asks for (the default's without --language), from the
// arguments the application object leaves (Qt's own options, such as -platform, taken out). An
// unknown option or language, or an argument, prints what is wrong on stderr and ends the
// program with 1.
Language ReadCommandLine(const QStringList& arguments);
