#pragma once
// Analysis of a designed filter: its exact response, the check against a
// tolerance scheme, standard part values chosen or fitted, the sensitivities
// and worst case, lossy parts and the yield under tolerances.
#include "filter/analysis/lossy_parts.h"
#include "filter/analysis/response.h"
#include "filter/analysis/scattering.h"
#include "filter/analysis/scheme_check.h"
#include "filter/analysis/sensitivity.h"
#include "filter/analysis/standard_fit.h"
#include "filter/analysis/standard_values.h"
#include "filter/analysis/tolerance_yield.h"
