// Configure.cpp — SET's reading, checks and geometry.
#include "board/Configure.h"

#include <array>
#include <cmath>

#include "board/Geometry.h"
#include "runtime/Conversions.h"
#include "runtime/MessageTexts.h"

namespace {

// The value a length message shows: the stored double, or the typed value itself where it does
// not fit a double (1E400 rather than INF, 1E-400 rather than 0).
std::string ShownLength(Extended typed, double stored, std::string_view separator) {
  const bool lost = std::isinf(stored) || (stored == 0 && typed != 0);
  return FloatToStr(lost ? typed : static_cast<Extended>(stored), separator);
}

// The values a length message is given: the edit box's number, the length, the thread's number.
std::string LengthMessage(MessageId verdict, int thread, Extended typed, double stored,
                          std::string_view separator, Language language) {
  return MessageText(
      verdict, {IntToStr(thread + 2), ShownLength(typed, stored, separator), IntToStr(thread + 1)},
      language);
}

}  // namespace

ConfigureOutcome Configure(Board& board, const EditTextReader& editText,
                           std::string_view decimalSeparator, Language language) {
  const std::int32_t count = StrToInt(editText(1), language);
  if (count < 1 || count > kMaxThreads)
    return {false, MessageText(MessageId::ThreadCount, {}, language)};

  // Every length is read before any is checked, so a bad text anywhere wins over a bad value.
  std::array<Extended, kMaxThreads> typed{};
  for (int i = 0; i < count; ++i)
    typed[i] = StrToFloat(editText(i + 2), decimalSeparator, language);

  std::array<double, kMaxThreads> lengths{};
  int longestIndex = 0;  // the first strictly greatest length
  for (int i = 0; i < count; ++i) {
    lengths[i] = static_cast<double>(typed[i]);
    if (lengths[i] > 100)
      return {false, LengthMessage(MessageId::LengthTooLarge, i, typed[i], lengths[i],
                                   decimalSeparator, language)};
    // Zero or negative lengths cannot be drawn to scale.
    if (!(lengths[i] > 0))
      return {false, LengthMessage(MessageId::LengthTooSmall, i, typed[i], lengths[i],
                                   decimalSeparator, language)};
    if (lengths[i] > lengths[longestIndex]) longestIndex = i;
  }
  // Only the longest length sets the scale; it is refused when the scale's drawing coordinates
  // would not fit in 32 bits.
  const double longest = lengths[longestIndex];
  if (Trunc(static_cast<Extended>(kScaleWidth) / longest) > kMaxUnitPixels)
    return {false, LengthMessage(MessageId::LengthTooSmall, longestIndex, typed[longestIndex],
                                 longest, decimalSeparator, language)};

  board.ThreadCount = count;
  board.RowSpacing = kClientHeight / (count + 2);
  board.OriginY = board.RowSpacing;
  board.OriginX = kOriginX;
  board.UnitPixels = Trunc(static_cast<Extended>(kScaleWidth) / longest);
  for (int i = 0; i < count; ++i) {
    board.ThreadLength[i] = lengths[i];
    std::vector<double> points;
    // A thread whose pieces are all a unit or longer never needs more room; cuts may grow it.
    points.reserve(static_cast<std::size_t>(Trunc(lengths[i])) + 2);
    points.push_back(0);
    points.push_back(lengths[i]);
    board.CutPoints[i] = std::move(points);
  }
  return {true, {}};
}
