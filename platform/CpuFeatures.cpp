/*
 * Tells whether AVX2 code may run, asking the processor and then the system once per process;
 * builds for other targets or compilers get a constant no.
 */
#include "platform/CpuFeatures.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#endif

namespace orvex {

bool HasAvx2()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = [] {
        unsigned a, b, c, d;
        // xgetbv below is an illegal instruction unless OSXSAVE is set, so this test has to come
        // first.
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
            return false;
        // The system saves and restores the wide registers.
        unsigned low, high;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        if ((low & 6) != 6)
            return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2) != 0;
    }();
    return has;
#else
    return false;
#endif
}

}  // namespace orvex
