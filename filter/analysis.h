#pragma once
// Analysis of a designed filter: its exact response, the check against a
// tolerance scheme, standard part values chosen or fitted, the sensitivities
// and worst case, lossy parts and the yield under tolerances.
#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scattering.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/analysis/sensitivity.h"
#include "varnel/filter/analysis/standard_fit.h"
#include "varnel/filter/analysis/standard_values.h"
#include "varnel/filter/analysis/tolerance_yield.h"
