// IEEE division, whatever the compiler's flags: a build that says it may
// divide by rounded reciprocals or reassociate stops here, and clang is told
// to keep precise IEEE semantics between ZEMBROVIK_IEEE_DIVISION_BEGIN and
// _END, which stand around every division that decides divisibility.
//
// Contract: a file that includes this header compiles only where the
// compiler says none of -ffast-math, -Ofast, -freciprocal-math and
// -funsafe-math-optimizations is on (GCC says so for all four; clang only
// for the first two), and the divisions between BEGIN and END are IEEE
// divisions in the default rounding under every flag that clang takes.
// exact_division.h says why the trial division needs them.
#pragma once

#if defined(__FAST_MATH__) || defined(__RECIPROCAL_MATH__) || defined(__ASSOCIATIVE_MATH__)
#error "exact division needs IEEE division: no -ffast-math, -Ofast, -freciprocal-math, -funsafe-math-optimizations"
#endif

#if defined(__clang__)
#define ZEMBROVIK_IEEE_DIVISION_BEGIN _Pragma("float_control(precise, on, push)")
#define ZEMBROVIK_IEEE_DIVISION_END _Pragma("float_control(pop)")
#else
#define ZEMBROVIK_IEEE_DIVISION_BEGIN
#define ZEMBROVIK_IEEE_DIVISION_END
#endif
