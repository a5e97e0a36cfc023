#include "model/core/VectorState.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace {
// Compiled for AVX on its own, so that the rest of the program stays SSE2.
__attribute__((target("avx"))) void ZeroUpper() {
    _mm256_zeroupper();
}
} // namespace

void ClearUpperVectorState() {
    static const bool HasAvx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    if (HasAvx)
        ZeroUpper();
}
#else
void ClearUpperVectorState() {}
#endif
