// The plan solver itself, each solve on a typical plan, and the batch reader
// over rows in memory (no process, no pipe).
#include <benchmark/benchmark.h>

#include <string>

#include "cli/plan_batch.h"
#include "plan/savings_plan.h"

namespace {

using savings::plan::Plan;
using savings::plan::Unknown;

// 1,000,000 and 30,000 a month at 2.5 % for 20 years, deposits at the start,
// 20.315 % tax; the final amount it comes to.
Plan Typical() {
  Plan plan;
  plan.principal = 1000000;
  plan.deposit = 30000;
  plan.rate = 2.5;
  plan.years = 20;
  plan.per_year = 12;
  plan.begin = true;
  plan.tax = 20.315;
  plan.final_amount = savings::plan::Solve(plan, Unknown::kFinal).value;
  return plan;
}

void BM_Solve(benchmark::State& state, Unknown field) {
  Plan plan = Typical();
  for (auto _ : state) benchmark::DoNotOptimize(savings::plan::Solve(plan, field));
}
BENCHMARK_CAPTURE(BM_Solve, final, Unknown::kFinal);
BENCHMARK_CAPTURE(BM_Solve, principal, Unknown::kPrincipal);
BENCHMARK_CAPTURE(BM_Solve, deposit, Unknown::kDeposit);
BENCHMARK_CAPTURE(BM_Solve, rate, Unknown::kRate);
BENCHMARK_CAPTURE(BM_Solve, years, Unknown::kYears);

// A loan paid down (two sign changes in the flows): the rate search also
// looks below zero for a second root.
void BM_SolveRateOfALoan(benchmark::State& state) {
  Plan plan;
  plan.principal = 440000;
  plan.deposit = -263175;
  plan.years = 8;
  plan.final_amount = 25500;
  for (auto _ : state) benchmark::DoNotOptimize(savings::plan::Solve(plan, Unknown::kRate));
}
BENCHMARK(BM_SolveRateOfALoan);

void BM_BatchRows(benchmark::State& state, const char* header, const char* row) {
  std::string out;
  for (auto _ : state) {
    savings::PlanBatch batch;
    savings::BatchScratch scratch;
    out.clear();
    batch.TakeHeader(header);
    for (int i = 0; i < 1000; ++i) batch.AnswerRecord(row, scratch, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK_CAPTURE(BM_BatchRows, final, "solve,principal,deposit,rate,years,per_year,begin,tax",
                  "final,1000000,30000,2.5,20,12,1,20.315");
BENCHMARK_CAPTURE(BM_BatchRows, rate, "solve,principal,deposit,years,final,per_year,begin,tax",
                  "rate,1000000,30000,20,10557329.11,12,1,20.315");

}  // namespace

BENCHMARK_MAIN();
