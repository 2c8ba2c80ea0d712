// game_fuzz.cpp — the whole game core driven by bytes: SET with any edit texts and counts, PLAY in
// the three modes, presses at any pixel (on the rows, on cut points, far outside the window) and
// inside pieces that can still be cut (so that games end), mode switches and repaints, through a
// fake window with a recording canvas. After every action the board's invariants, the action's
// own rules and its results against the rules' model (tests/support/RulesModel.h) are checked;
// a violation aborts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Conversions.h"
#include "support/BoardInvariants.h"
#include "support/GameSteps.h"

namespace {

using hardening::GameDriver;
using hardening::Step;

std::string LengthText(FuzzedDataProvider& in, const std::string& separator) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", in.ConsumeFloatingPointInRange(-1.0, 110.0));
      return buffer;
    }
    case 1:
      return std::to_string(in.ConsumeIntegralInRange(-2, 102));
    case 2:
      return std::to_string(in.ConsumeIntegralInRange(0, 100)) + ".5";
    case 3:  // a short thread, written with the user's separator: games on it end soon
      return std::to_string(in.ConsumeIntegralInRange(2, 9)) +
             (in.ConsumeBool() ? separator + "5" : "");
    default:
      return in.ConsumeRandomLengthString(24);
  }
}

Step NextStep(FuzzedDataProvider& in, const Board& board, const std::string& separator) {
  Step step;
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      step.kind = Step::Kind::Set;
      step.edits[0] = in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange(-1, 9))
                                       : in.ConsumeRandomLengthString(12);
      for (int e = 1; e < 8; ++e) step.edits[e] = LengthText(in, separator);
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
    case 5: {  // inside a piece that can still be cut, on its row: games get played to the end
      step.kind = Step::Kind::Press;
      std::vector<std::pair<int, std::size_t>> live;
      for (int i = 0; i < board.ThreadCount; ++i)
        for (std::size_t j = 0; j + 1 < board.CutPoints[i].size(); ++j)
          if (model::Real(board.CutPoints[i][j + 1]) - board.CutPoints[i][j] >= 2)
            live.emplace_back(i, j);
      if (live.empty()) return step;
      const auto [i, j] = live[in.ConsumeIntegralInRange<std::size_t>(0, live.size() - 1)];
      const double where =
          board.CutPoints[i][j] +
          (board.CutPoints[i][j + 1] - board.CutPoints[i][j]) * in.ConsumeProbability<double>();
      step.y = board.RowY(i);
      step.x = static_cast<std::int32_t>(board.OriginX + board.UnitPixels * where);
      return step;
    }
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
  const std::string separator = in.ConsumeBool() ? "," : ".";
  GameDriver driver;
  driver.separator = separator;
  for (int n = 0; n < 400 && in.remaining_bytes() > 0; ++n) {
    const Step step = NextStep(in, driver.board(), separator);
    const std::string fault = driver.Run(step);
    if (!fault.empty()) {
      std::fprintf(stderr, "game_fuzz: action %ld: %s\n", driver.steps, fault.c_str());
      std::abort();
    }
  }
  return 0;
}
