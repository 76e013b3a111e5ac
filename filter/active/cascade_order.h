#pragma once
#include "varnel/filter/design.h"

namespace varnel::filter {

// The lowest cascade order that meets the scheme: one where a first-order
// section does (a real order below 1), where the estimate, made for the
// Sallen-Key chain, starts at 2.
int cascadeOrderOf(const OrderEstimate& estimate);

}  // namespace varnel::filter
