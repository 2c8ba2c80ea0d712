// Real.h — the game's real arithmetic: the software extended type and truncation toward zero.
#pragma once

// Every real expression of the game is evaluated in the 80-bit extended format and rounded to
// double only where a result is stored in a double. The results (tick positions, cut points)
// depend on it bit for bit, so the format is computed in software: the same bits on every CPU.
#include "runtime/Extended.h"
