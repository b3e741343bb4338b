// The coin counter reads the balance every physics step. Reading it costs the same for a ledger of
// one device as for one of thousands, against the baseline of summing the ledger at each read.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/variables.h"
#include "player_data/synced_variables.h"

namespace {

platform::VariableSet Ledger(int devices) {
  platform::VariableSet v(player_data::SyncedSchema(), "00000000000000000000000000000000");
  std::string text =
      R"({"format":1,"device":"00000000000000000000000000000000","values":{},"currency":{)"
      R"("CoinWallet":{"t":1,"devices":{)";
  for (int i = 0; i < devices; ++i) {
    char entry[80];
    std::snprintf(entry, sizeof entry, "%s\"%032x\":[%d,-%d]", i ? "," : "", i, 100 + i % 7, i % 5);
    text += entry;
  }
  text += "}}}}";
  if (!v.FromJson(text)) std::abort();
  return v;
}

void BalanceRead(benchmark::State& state) {
  const platform::VariableSet v = Ledger(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(v.Currency("CoinWallet"));
}

// The baseline: the sum over every device, as a read without a kept total makes it.
void LedgerSum(benchmark::State& state) {
  const platform::VariableSet v = Ledger(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double total = 0;
    for (const auto& [device, e] : v.ledgers().at("CoinWallet"))
      total += e.additions + e.subtractions;
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

BENCHMARK(BalanceRead)->Arg(1)->Arg(5000);
BENCHMARK(LedgerSum)->Arg(1)->Arg(5000);

namespace {

// A save writes the copy as text: its cost grows with the ledger, which only grows with devices.
void CopyText(benchmark::State& state) {
  const platform::VariableSet v = Ledger(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(v.ToJson());
}

}  // namespace

BENCHMARK(CopyText)->Arg(1)->Arg(5000)->Unit(benchmark::kMicrosecond);
