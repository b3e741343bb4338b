#pragma once
// Turns crash reporting on once its dependency check says it can.
#include "engine/component.h"

namespace services {

class CrashReportInit : public engine::Behaviour<CrashReportInit> {
 public:
  void Awake() override;
};

}  // namespace services
