// BitCast.h — std::bit_cast where the standard library has it, the compiler's built-in where it
// does not (libc++ 13, emscripten's, lacks it); constexpr either way.
#pragma once

#include <bit>
#include <type_traits>

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}
