// What the processor offers beyond the build's baseline, for the byte scans
// that pick a vector width at run time.
#pragma once

// The vector intrinsics; ORVEX_SCAN_AVX2 where AVX2 code can be built (with
// a target attribute) and chosen at run time.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ORVEX_SCAN_AVX2 1
#endif

namespace orvex {

// AVX2 instructions are there and the system saves their registers. Asked
// when first needed, not at start-up: cpuid is slow in a virtual machine.
bool HasAvx2();

}  // namespace orvex
