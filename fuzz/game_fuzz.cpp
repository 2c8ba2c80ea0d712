// game_fuzz.cpp — the whole game core driven by bytes: SET with any edit texts and counts, PLAY in
// the three modes, presses at any pixel (on the rows, on cut points, far outside the window),
// mode switches and repaints, through a fake window with a recording canvas. After every action
// the board's invariants and the action's own rules are checked; a violation aborts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Conversions.h"
#include "support/BoardInvariants.h"
#include "support/GameSteps.h"

namespace {

using hardening::GameDriver;
using hardening::Step;

std::string LengthText(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", in.ConsumeFloatingPointInRange(-1.0, 110.0));
      return buffer;
    }
    case 1:
      return std::to_string(in.ConsumeIntegralInRange(-2, 102));
    case 2:
      return std::to_string(in.ConsumeIntegralInRange(0, 100)) + ".5";
    default:
      return in.ConsumeRandomLengthString(24);
  }
}

Step NextStep(FuzzedDataProvider& in, const Board& board) {
  Step step;
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
      step.kind = Step::Kind::Set;
      step.edits[0] = in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange(-1, 9))
                                       : in.ConsumeRandomLengthString(12);
      for (int e = 1; e < 8; ++e) step.edits[e] = LengthText(in);
      return step;
    case 1:
      step.kind = Step::Kind::Play;
      step.mode = static_cast<Mode>(in.ConsumeIntegralInRange(1, 3));
      return step;
    case 2:
      step.kind = Step::Kind::Mode;
      step.mode = static_cast<Mode>(in.ConsumeIntegralInRange(1, 3));
      return step;
    case 3:
      step.kind = Step::Kind::Paint;
      return step;
    case 4:  // anywhere at all
      step.kind = Step::Kind::Press;
      step.x = in.ConsumeIntegral<std::int32_t>();
      step.y = in.ConsumeIntegral<std::int32_t>();
      return step;
    default: {  // on a row, near a cut point or at some position along the thread
      step.kind = Step::Kind::Press;
      if (board.ThreadCount == 0) return step;
      const int i = in.ConsumeIntegralInRange(0, board.ThreadCount - 1);
      step.y = board.RowY(i) + in.ConsumeIntegralInRange(-board.RowSpacing, board.RowSpacing);
      const std::vector<double>& p = board.CutPoints[i];
      const double where = in.ConsumeBool()
                               ? p[in.ConsumeIntegralInRange<std::size_t>(0, p.size() - 1)]
                               : in.ConsumeFloatingPointInRange(-1.0, board.ThreadLength[i] + 1.0);
      const Extended x = board.OriginX + static_cast<Extended>(board.UnitPixels) * where +
                         in.ConsumeIntegralInRange(-2, 2);
      step.x = Trunc(x);  // saturates at the 32-bit range
      return step;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  SetDecimalSeparator(in.ConsumeBool() ? "," : ".");
  GameDriver driver;
  for (int n = 0; n < 400 && in.remaining_bytes() > 0; ++n) {
    const Step step = NextStep(in, driver.board());
    const std::string fault = driver.Run(step);
    if (!fault.empty()) {
      std::fprintf(stderr, "game_fuzz: action %ld: %s\n", driver.steps, fault.c_str());
      std::abort();
    }
  }
  return 0;
}
