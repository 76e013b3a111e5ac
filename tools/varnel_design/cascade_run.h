#pragma once
// One run of varnel-design for an active cascade: the design, its analysis
// when asked for, and every output.

#include <functional>

#include "record/cascade_record.h"
#include "tools/varnel_design/cascade_outputs.h"
#include "tools/varnel_design/request.h"

namespace varnel::tools {

// The analyses the request asks for, of the cascade as designed.
CascadeAnalysis analyseCascade(const filter::ActiveCascade& cascade, const AnalysisRequest& request,
                               const std::vector<double>& plotHz,
                               const std::function<void(int completedTrials, int totalTrials)>& progress = {});

// The exit status as runDesign's.
int runCascade(const Request& request);

// The same outputs for the cascade of a record (--from), its parts as recorded.
int runCascadeFromRecord(const Request& request, record::CascadeResult read);

}  // namespace varnel::tools
