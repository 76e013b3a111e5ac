#pragma once
// Equations of a chain of Sallen-Key sections: the coefficients of the product
// of the section denominators, in the normalised variable p, minus the target
// coefficients. Elements are numbered from n at the filter input down to 1 at
// the output; the unknowns x1..xn are the normalised values of the elements
// that do not have the common value of their section.

#include "designer/flow/design_state.h"

namespace varnel {

// Number of op-amp sections for an order of 2..6: 1, 1, 2, 2, 3.
int SectionCountForOrder(int order);

// Linear coefficient of a second-order section with equal capacitors.
Real linearTermEqualC(Real amplification, Real xb, Real xa);
// Linear coefficient of a second-order section with equal resistors.
Real linearTermEqualR(Real amplification, Real xb, Real xa);
// Quadratic coefficient of a third-order section with equal capacitors.
Real quadraticTermThirdOrderC(Real amplification, Real xd, Real xb, Real xa);

// Reads order (2..6), equalValueKind, responseType, valueRatio[2..3],
// normalizedValue and targetCoefficient; writes residual[1..n]. In a
// high-pass the common value of section k scales its time constants by
// 1 / valueRatio[k], in a low-pass by valueRatio[k].
void ComputeResiduals(DesignState& state, Real amplification);

}  // namespace varnel
