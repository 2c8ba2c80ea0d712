// game_trace.cpp — plays seeded random games through the game core and prints one hash of
// everything they did: every cut point as bits, every drawing call, every message and hint.
// The same seed must give the same hash on every CPU (x86-64, aarch64, 32-bit ARM).
//
//   game_trace [games=1000] [seed=1] [-v]
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "play/Game.h"
#include "runtime/Exceptions.h"
#include "strategy/Nim.h"
#include "support/OutcomeRecorder.h"
#include "support/RandomPresses.h"

namespace {

// FNV-1a over 64 bits.
class Hash {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001B3ull;
  }
  void Int(std::int64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i)
      b[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * i));
    Bytes(b, 8);
  }
  void Double(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    Int(static_cast<std::int64_t>(bits));
  }
  void Text(const std::string& s) {
    Int(static_cast<std::int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// Hints and messages go into the hash as they come, the drawings' calls after each action.
class TraceForm : public OutcomeRecorder {
 public:
  explicit TraceForm(Hash& hash) : hash_(hash) {}

 protected:
  void SetHint(const std::string& caption) override {
    OutcomeRecorder::SetHint(caption);
    hash_.Int(1);
    hash_.Text(caption);
  }
  void ShowMessage(const std::string& text) override {
    OutcomeRecorder::ShowMessage(text);
    hash_.Int(2);
    hash_.Text(text);
  }

 private:
  Hash& hash_;
};

// A length as the user might type it: plain decimals mostly, sometimes an exponent, now and
// then one that SET refuses (too long, zero, or not a number).
std::string RandomLength(Rng& rng) {
  const int kind = rng.Uniform(0, 19);
  if (kind == 0) return std::to_string(rng.Uniform(101, 1000));
  if (kind == 1) return "0";
  if (kind == 2) return "x" + std::to_string(rng.Uniform(0, 9));
  if (kind == 3) {  // one draw after the other: the order of operands is not fixed in C++
    const std::string mantissa = std::to_string(rng.Uniform(1, 99));
    return mantissa + "e-" + std::to_string(rng.Uniform(1, 2));
  }
  std::string text = std::to_string(kind < 17 ? rng.Uniform(2, 25) : rng.Uniform(1, 99));
  const int decimals = rng.Uniform(0, 3);
  if (decimals > 0) {
    text += ".";
    for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + rng.Uniform(0, 9));
  }
  return text;
}

void HashDrawingAndBoard(Hash& hash, TraceForm& form, const Board& board, long& calls) {
  for (const CanvasCall& c : form.canvas.calls) {
    hash.Int(static_cast<int>(c.kind));
    hash.Int(c.a);
    hash.Int(c.b);
    hash.Int(c.c);
    hash.Int(c.d);
    hash.Int(c.color.r << 16 | c.color.g << 8 | c.color.b);
    hash.Text(c.text);
  }
  calls += static_cast<long>(form.canvas.calls.size());
  form.canvas.calls.clear();
  hash.Int(board.Playing);
  hash.Int(board.Turn);
  hash.Int(board.UnitPixels);
  for (int i = 0; i < board.ThreadCount; ++i)
    for (const double p : board.CutPoints[i]) hash.Double(p);
}

}  // namespace

int main(int argc, char** argv) {
  const long games = argc > 1 ? std::atol(argv[1]) : 1000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const bool verbose = argc > 3 && std::strcmp(argv[3], "-v") == 0;  // the hash after each game
  Hash hash;
  long presses = 0, calls = 0, refused = 0, finished = 0;
  for (long g = 0; g < games; ++g) {
    Rng rng(seed * 1000003u + static_cast<std::uint64_t>(g));
    TraceForm form(hash);
    Game game;
    // SET until a board is accepted, then PLAY in a random mode.
    bool accepted = false;
    for (int attempt = 0; attempt < 50 && !accepted; ++attempt) {
      const int count = rng.Uniform(1, 7);
      form.edits[0] = std::to_string(count);
      for (int i = 1; i < 8; ++i) form.edits[i] = i <= count ? RandomLength(rng) : "";
      try {
        form.Take(game.Button2Click(form.Input()));
        accepted = game.board().ThreadCount == count;
      } catch (const EConvertError& e) {
        hash.Int(3);
        hash.Text(e.Message());
      }
      if (!accepted) ++refused;
    }
    if (!accepted) continue;
    form.mode = static_cast<Mode>(rng.Uniform(1, 3));
    form.Take(game.Button1Click(form.mode));
    HashDrawingAndBoard(hash, form, game.board(), calls);
    for (int step = 0; step < 600 && !IsGameOver(game.board()); ++step) {
      const Pixel press = PlayerLikePress(rng, game.board());
      form.Take(game.FormMouseDown(press.x, press.y, form.mode));
      ++presses;
      HashDrawingAndBoard(hash, form, game.board(), calls);
      if (rng.Uniform(0, 15) == 0) {  // now and then the window repaints
        form.Take(game.FormPaint());
        HashDrawingAndBoard(hash, form, game.board(), calls);
      }
    }
    if (IsGameOver(game.board())) ++finished;
    if (verbose)
      std::printf("game %ld %016llx\n", g, static_cast<unsigned long long>(hash.value()));
  }
  std::printf(
      "games %ld finished %ld refused-sets %ld presses %ld drawing-calls %ld hash %016llx\n", games,
      finished, refused, presses, calls, static_cast<unsigned long long>(hash.value()));
  return 0;
}
