#pragma once
// The coin balance's counter (the coins pending from a run are the run's result: run/run_result.h).
#include <cstdint>
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace player_data {

// Shows the balance, abbreviated, every physics step.
class WalletScript final : public engine::Behaviour<WalletScript> {
 public:
  static inline constexpr std::int64_t kBalanceCap = 999999999;

  engine::Ref<engine::Text> coinText;  // scene

  // Threshold -> suffix, in ascending order; built on first use.
  static const std::map<std::int64_t, std::string>& abbrevations();
  // The counter's text for a balance: "999", "1.00K", "12.34K", "999.99M", "1.00B"; the two
  // decimals are truncated, never rounded.
  static std::string CounterText(std::int64_t balance);
  // The value over the largest threshold it reaches, rounded down, and its suffix: "12K".
  static std::string AbbreviateNumber(std::int64_t value);

  void FixedUpdate() override;
};

}  // namespace player_data
