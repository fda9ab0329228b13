#pragma once
#include <cstddef>
#include <limits>

// Bounds the reader keeps, shared by its fast path.
namespace nrbf::limits {

// A text that several members refer to is copied into each of them, so a small
// stream of references to one long string could expand enormously. The texts
// handed out may take at most this much in total.
inline constexpr std::size_t kTextBudgetFloor = std::size_t{16} << 20;
inline constexpr std::size_t kTextBudgetPerInputByte = 64;

inline std::size_t textBudgetFor(std::size_t inputSize) {
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    if (inputSize > (most - kTextBudgetFloor) / kTextBudgetPerInputByte) {
        return most;
    }
    return kTextBudgetFloor + inputSize * kTextBudgetPerInputByte;
}

}  // namespace nrbf::limits
