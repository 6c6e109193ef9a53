// A fixed array indexed by a scoped enum whose values run from 0 to N - 1,
// and the list of those values for loops over all of them.
#pragma once

#include <array>
#include <cstddef>

namespace orvex {

template <typename Enum, typename T, std::size_t N>
struct EnumArray {
    T items[N];

    constexpr T& operator[](Enum key) { return items[static_cast<std::size_t>(key)]; }
    constexpr const T& operator[](Enum key) const { return items[static_cast<std::size_t>(key)]; }
    static constexpr std::size_t size() { return N; }
    constexpr T* begin() { return items; }
    constexpr T* end() { return items + N; }
    constexpr const T* begin() const { return items; }
    constexpr const T* end() const { return items + N; }

    bool operator==(const EnumArray&) const = default;
};

// Every value of Enum from 0 to N - 1, in order.
template <typename Enum, std::size_t N>
constexpr std::array<Enum, N> EnumValues()
{
    std::array<Enum, N> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = static_cast<Enum>(i);
    return values;
}

}  // namespace orvex
