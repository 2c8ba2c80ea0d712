// Configure.h — SET: read the thread count and lengths, check them, rebuild the threads.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "board/Geometry.h"
#include "runtime/MessageTexts.h"

// The text of edit box Edit<number>: 1 holds the thread count, 2 to 8 the lengths.
using EditTextReader = std::function<std::string(int number)>;

struct ConfigureOutcome {
  bool accepted = false;
  std::string message;  // shown to the user when not accepted
};

// The largest scale SET accepts: the farthest coordinate the board draws from it, the reference
// bar's label at OriginX + UnitPixels + kScaleLabelGap, must fit a 32-bit integer. Every other
// coordinate is truncated with saturation. Only the longest length sets the scale, so a tiny
// length beside a normal one is accepted (its thread is simply too short to cut).
inline constexpr std::int32_t kMaxUnitPixels =
    std::numeric_limits<std::int32_t>::max() - kOriginX - kScaleLabelGap;

// Reads and checks everything first and changes the board only when all is valid: a rejected
// SET leaves the board exactly as it was. On success every thread 0..count-1 is rebuilt as
// [0, L] and the geometry is recomputed; Playing, Turn and drawing are the caller's.
// The lengths are read, and written in the messages, with the given decimal separator; the
// messages are in the given language.
// Throws EConvertError when a text is not a number (the board is then untouched too).
ConfigureOutcome Configure(Board& board, const EditTextReader& editText,
                           std::string_view decimalSeparator = ".", Language language = {});
