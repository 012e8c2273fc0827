#pragma once

#include <type_traits>

namespace vora::util {

// Converts one pointer type into another, usually into the untyped pointer that a byte copy takes. Only pointers
// pass: a value converted by accident would not compile.
template<typename To, typename From> constexpr To force_cast(From from) noexcept
{
    static_assert(std::is_pointer_v<To> && std::is_pointer_v<From>, "force_cast converts pointers only");
    return reinterpret_cast<To>(from);
}

} // namespace vora::util
