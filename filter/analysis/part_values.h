#pragma once
// The parts of a design as one list of values, in the order in which the
// record names them: the ladder from the source, the L of an arm before its
// C; the chain position by position, the solved part before the part of its
// section's common value; the cascade section by section, each section's
// parts in its own order. Sensitivities, the fit to standard values and the
// worst-case corners work on this list.
#include <span>
#include <vector>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/design.h"

namespace varnel::filter {

enum class PartQuantity { Inductance, Capacitance, Resistance };

std::vector<double> partValues(const Ladder& ladder);
std::vector<double> partValues(const SallenKeyChain& chain);
std::vector<double> partValues(const ActiveCascade& cascade);

std::vector<PartQuantity> partQuantities(const Ladder& ladder);
std::vector<PartQuantity> partQuantities(const SallenKeyChain& chain);
std::vector<PartQuantity> partQuantities(const ActiveCascade& cascade);

// `values` as partValues gives them, one for every part.
void setPartValues(Ladder& ladder, std::span<const double> values);
void setPartValues(SallenKeyChain& chain, std::span<const double> values);
void setPartValues(ActiveCascade& cascade, std::span<const double> values);

}  // namespace varnel::filter
