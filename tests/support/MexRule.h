// MexRule.h — nim values of pin rows worked out from the game's rule itself, so that tests can
// check the game's table against something it was not built from.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/Board.h"

// Entry k is the least value that no move from a row of k pins reaches, where a move takes one
// pin or two adjacent ones and leaves the rest as two rows.
inline const std::array<std::int32_t, kNimTableSize>& NimValuesByMexRule() {
  static const std::array<std::int32_t, kNimTableSize> table = [] {
    std::array<std::int32_t, kNimTableSize> g{};
    for (int k = 1; k < kNimTableSize; ++k) {
      std::uint64_t reached = 0;
      for (int take = 1; take <= 2 && take <= k; ++take)
        for (int left = 0; left <= k - take; ++left)
          reached |= std::uint64_t{1} << (g[left] ^ g[k - take - left]);
      g[k] = std::countr_one(reached);
    }
    return g;
  }();
  return table;
}
