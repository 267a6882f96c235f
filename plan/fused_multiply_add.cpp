// Which way TwoProduct takes a product's error on this processor: asked
// once, at start-up (double_double.h says why both ways give the same bits).
#include "plan/double_double.h"

namespace savings::plan {

bool ProcessorHasFusedMultiplyAdd() {
#if defined(__x86_64__)
  // The compilers' own test of the processor's features, which also asks
  // whether the operating system saves the registers the instruction uses.
  // Called from a static initialiser, it needs its table filled first.
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") != 0;
#else
  return false;
#endif
}

bool fused_products = ProcessorHasFusedMultiplyAdd();

}  // namespace savings::plan
