// For the tests that compare a product's error from the processor's fused
// multiply-add with Dekker's split: the choice switched for a scope, and
// whether this processor lets them compare at all.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "plan/double_double.h"

namespace savings::plan {

// Sets `fused_products` for the scope, as it was after.
class FusedProductsSetTo {
 public:
  explicit FusedProductsSetTo(bool on) : was_(fused_products) { fused_products = on; }
  ~FusedProductsSetTo() { fused_products = was_; }
  FusedProductsSetTo(const FusedProductsSetTo&) = delete;
  FusedProductsSetTo& operator=(const FusedProductsSetTo&) = delete;

 private:
  bool was_;
};

// Whether the processor has the instruction; where not, under CI (CI set),
// a failure too, since CI must test both ways. The caller skips when false.
// Under an emulated processor without one (SAVINGS_TEST_WITHOUT_FMA set,
// plan_cross_build_test.py), no comparison either, but a failure unless the
// start-up choice was Dekker's split.
inline bool CanCompareFusedProducts() {
  if (std::getenv("SAVINGS_TEST_WITHOUT_FMA") != nullptr) {
    EXPECT_FALSE(ProcessorHasFusedMultiplyAdd()) << "the emulated processor has one";
    EXPECT_FALSE(fused_products) << "the products took the instruction";
    return false;
  }
  if (ProcessorHasFusedMultiplyAdd()) return true;
  const char* ci = std::getenv("CI");
  if (ci != nullptr && *ci != '\0')
    ADD_FAILURE() << "this processor has no fused multiply-add, and CI must test both ways";
  return false;
}

}  // namespace savings::plan
