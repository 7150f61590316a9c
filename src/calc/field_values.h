#pragma once
// The whole numeric state of the calculator: one 64-bit real per on-screen
// value, addressed by its field number.

#include <array>
#include <cstdint>

namespace orbivex {

using FieldId = int;                         // 1..47; index 0 is never used
using FieldValues = std::array<double, 48>;  // indexed by FieldId

enum class AntennaType : std::uint8_t { Dish = 1, Yagi = 2, Other = 3 };

}  // namespace orbivex
