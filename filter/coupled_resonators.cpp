// Coupled-resonator band-pass filters: Dishal's and Cohn's coupling
// coefficients and external Q, their realisation with identical resonators,
// and the least-squares correction of the narrow-band values.

#include "varnel/filter/coupled_resonators.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <span>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/synthesis/ladder_synthesis.h"

namespace varnel::filter {

// g holds g0..g(n+1), giving n = size - 2 resonators and n - 1 coupling coefficients. Example: g =
// {1, 1.414, 1.414, 1} with a fractional bandwidth of 0.1 gives one k of 0.0707 and an input and
// output Q of 14.14 each.
CouplingCoefficients couplingCoefficients(const std::vector<double>& g, double fractionalBandwidth) {
    const std::size_t n = g.size() - 2;
    CouplingCoefficients result;
    result.fractionalBandwidth = fractionalBandwidth;
    for (std::size_t i = 1; i < n; ++i) result.k.push_back(fractionalBandwidth / std::sqrt(g[i] * g[i + 1]));
    result.inputQ = g[0] * g[1] / fractionalBandwidth;
    result.outputQ = g[n] * g[n + 1] / fractionalBandwidth;
    return result;
}

double defaultResonatorHenry(double centreHz, double ohm, double leastExternalQ) {
    // The reactance w0 L equals the resistance when Qe is at least 2, and is scaled up by 2 / Qe
    // below that. Either way Qe w0 L is at least twice the resistance, which endMatch accepts.
    // Example: 50 ohm at 1 MHz with Qe 14 gives about 7.96 uH.
    return ohm * std::max(1.0, 2 / leastExternalQ) / (2 * std::numbers::pi * centreHz);
}

namespace {

LadderElement ladderPiece(int index, Arm arm, LadderElementKind kind, double henry, double farad) {
    LadderElement element;
    element.index = index;
    element.arm = arm;
    element.kind = kind;
    element.inductanceHenry = henry;
    element.capacitanceFarad = farad;
    return element;
}

std::string valueText(double value) {
    char text[32];
    // Four significant digits are enough for error messages, and 32 characters hold any double in
    // this format.
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// The series capacitor that turns `ohm` into the parallel resistance
// `parallelOhm` at w0, and its parallel part there.
struct EndMatch {
    // The capacitor placed in series with the termination.
    double seriesFarad = 0;
    // Its equivalent shunt capacitance across the resonator, which the resonator's own capacitor
    // gives up.
    double parallelFarad = 0;
};

EndMatch endMatch(double ohm, double parallelOhm, double w0, const char* end, double qe) {
    // The parallel resistance must exceed the termination by a relative margin of 1e-9, or the
    // series Q below would be zero or undefined. The message quotes ohm / (Qe w0), the inductance
    // above which Qe w0 L exceeds the termination.
    if (parallelOhm <= ohm * (1 + 1e-9))
        throw CouplingError(std::string("the ") + end + " termination of " + valueText(ohm) +
                            " ohm is above the resonator's parallel resistance Qe w0 L = " + valueText(parallelOhm) +
                            " ohm, which a series capacitor cannot match; a resonator inductance above " +
                            valueText(ohm / (qe * w0)) + " H can");
    // In series-to-parallel conversion, R in series with a reactance of Q R looks like R (1 + Q^2)
    // in parallel, hence Q = sqrt(Rp / R - 1). Example: 50 ohm matched to 200 ohm gives Q = 1.732.
    const double qs = std::sqrt(parallelOhm / ohm - 1);
    EndMatch match;
    // The series reactance is R Q, so C = 1 / (w0 R Q).
    match.seriesFarad = 1 / (w0 * ohm * qs);
    // The parallel equivalent keeps Q^2 / (1 + Q^2) of the series capacitance, which is three
    // quarters in the example above.
    match.parallelFarad = match.seriesFarad * qs * qs / (1 + qs * qs);
    return match;
}

}  // namespace

Ladder coupledLadder(const std::vector<double>& g, const CoupledResonatorRequest& request) {
    const int n = static_cast<int>(g.size()) - 2;
    const double w0 = 2 * std::numbers::pi * request.centreHz;
    const CouplingCoefficients coefficients = couplingCoefficients(g, request.fractionalBandwidth);
    // The default is computed from the larger termination and the smaller Qe. For either end, Qe
    // w0 L is then at least twice the larger termination, so both end matches pass.
    const double henry =
        request.resonatorHenry > 0
            ? request.resonatorHenry
            : defaultResonatorHenry(request.centreHz, std::max(request.sourceOhm, request.loadOhm),
                                    std::min(coefficients.inputQ, coefficients.outputQ));
    const double tuning = 1 / (w0 * w0 * henry);  // C0: the resonance at f0
    // Every resonator starts at C0, and the end and coupling corrections below are taken from or
    // added to it.
    std::vector<double> resonatorFarad(static_cast<std::size_t>(n), tuning);
    const EndMatch in = endMatch(request.sourceOhm, coefficients.inputQ * w0 * henry, w0, "source", coefficients.inputQ);
    const EndMatch out = endMatch(request.loadOhm, coefficients.outputQ * w0 * henry, w0, "load", coefficients.outputQ);
    // With a single resonator, both end parts come off the same capacitor.
    resonatorFarad.front() -= in.parallelFarad;
    resonatorFarad.back() -= out.parallelFarad;
    const bool topC = request.coupling == Coupling::TopCapacitor;
    for (std::size_t i = 0; i + 1 < resonatorFarad.size(); ++i) {
        // A top-C capacitor's negative halves take capacitance from both
        // resonators; a top-L inductor's (negative inductances) add to it.
        const double absorbed = coefficients.k[i] * tuning * (topC ? -1 : 1);
        // A top-C coupling capacitor of k C0 thus removes k C0 from each neighbour, so an inner
        // resonator loses 2 k C0. Example: k = 0.05 takes 5% of C0 per coupling.
        resonatorFarad[i] += absorbed;
        resonatorFarad[i + 1] += absorbed;
    }
    for (int i = 0; i < n; ++i) {
        const bool end = i == 0 || i == n - 1;
        const double qe = i == 0 ? coefficients.inputQ : coefficients.outputQ;
        // The end capacitor's parallel part is at least 2 / Qe of the
        // resonance capacitance, whatever the inductance.
        if (!(resonatorFarad[static_cast<std::size_t>(i)] > 0) && end && qe < 4)
            throw CouplingError("resonator " + std::to_string(i + 1) + "'s capacitor would not be positive: Qe = " +
                                valueText(qe) + " at the " + (i == 0 ? "source" : "load") +
                                " is too small for a capacitor match at this bandwidth; a narrower band or a family "
                                "of larger end values (Chebyshev, Butterworth) has more");
        // Any other capacitance that is not positive, NaN included, gets the message that points
        // to a smaller inductance.
        if (!(resonatorFarad[static_cast<std::size_t>(i)] > 0))
            throw CouplingError("resonator " + std::to_string(i + 1) +
                                "'s capacitor would not be positive: its end or coupling capacitors need more than "
                                "the resonance leaves; a smaller resonator inductance than " +
                                valueText(henry) + " H helps");
    }
    Ladder ladder;
    ladder.response = Response::BandPass;
    ladder.form = LadderForm::T;
    ladder.coupling = request.coupling;
    ladder.sourceOhm = request.sourceOhm;
    ladder.loadOhm = request.loadOhm;
    // Layout: the source-side capacitor is at index 1, the resonators are at the even indices
    // 2..2n, the coupling elements sit at the odd indices between them, and the load-side
    // capacitor is at 2n + 1. That is 2n + 1 elements in all, and the functions below rely on this
    // order.
    ladder.elements.push_back(ladderPiece(1, Arm::Series, LadderElementKind::Capacitor, 0, in.seriesFarad));
    for (int i = 0; i < n; ++i) {
        const int index = 2 * i + 2;
        ladder.elements.push_back(ladderPiece(index, Arm::Shunt, LadderElementKind::ParallelResonator, henry,
                                              resonatorFarad[static_cast<std::size_t>(i)]));
        if (i + 1 == n) break;
        const double k = coefficients.k[static_cast<std::size_t>(i)];
        // Both coupling elements have a reactance at w0 of w0 L / k, that is 1/k times the
        // resonator's own reactance.
        ladder.elements.push_back(topC ? ladderPiece(index + 1, Arm::Series, LadderElementKind::Capacitor, 0, k * tuning)
                                       : ladderPiece(index + 1, Arm::Series, LadderElementKind::Inductor, henry / k, 0));
    }
    ladder.elements.push_back(ladderPiece(2 * n + 1, Arm::Series, LadderElementKind::Capacitor, 0, out.seriesFarad));
    return ladder;
}

namespace {

// The values the correction may move: every element value but the
// resonators' inductances.
std::vector<double*> freeValues(Ladder& ladder) {
    // These are pointers into the ladder's elements in element order, so they stay valid only
    // while that ladder lives unchanged in size. Every element that is not an inductor, resonators
    // included, contributes its capacitance.
    std::vector<double*> values;
    for (LadderElement& element : ladder.elements)
        values.push_back(element.kind == LadderElementKind::Inductor ? &element.inductanceHenry
                                                                     : &element.capacitanceFarad);
    return values;
}

// Where the fit compares: the pass band densely, its ends closest, and the
// transition bands out to the stop edges more loosely.
struct FitPoints {
    std::vector<double> hz;
    std::vector<double> weight;
    std::vector<double> idealDb;
};

constexpr double kTransitionWeight = 0.05;

FitPoints fitPoints(const Ladder& ideal, const Requirements& requirements, int resonators) {
    FitPoints points;
    const auto& edge = requirements.edgeHz;
    // Example: 3 resonators give 32 intervals, which is 33 pass-band points.
    const int passCount = 8 * resonators + 8;
    for (int k = 0; k <= passCount; ++k) {
        // Cosine spacing crowds the points towards both pass-band edges. k = 0 and k = passCount
        // land exactly on edgeHz[1] and edgeHz[2].
        const double t = (1 - std::cos(std::numbers::pi * k / passCount)) / 2;
        points.hz.push_back(edge[1] + (edge[2] - edge[1]) * t);
        points.weight.push_back(1);
    }
    constexpr int kTransitionCount = 6;
    for (int k = 0; k < kTransitionCount; ++k) {
        const double t = static_cast<double>(k) / kTransitionCount;
        // Each side steps geometrically from its stop edge towards the pass edge. t stops at 5/6,
        // so the pass edge already sampled above is not repeated.
        points.hz.push_back(edge[0] * std::pow(edge[1] / edge[0], t));
        points.hz.push_back(edge[3] * std::pow(edge[2] / edge[3], t));
        points.weight.insert(points.weight.end(), 2, kTransitionWeight);
    }
    // The ideal response is computed once here, and every later residual only compares against it.
    for (const ResponsePoint& point : response(ideal, points.hz)) points.idealDb.push_back(point.attenuationDb);
    return points;
}

// The transducer loss in dB of a coupled ladder (series capacitors or
// inductors, shunt parallel resonators) by its chain matrix: the fit needs
// the magnitude alone, many thousand times.
double lossDb(const Ladder& ladder, double hz) {
    using Complex = std::complex<double>;
    const double w = 2 * std::numbers::pi * hz;
    // This is the running product of chain matrices from the source end, starting at the identity.
    Complex a = 1, b = 0, c = 0, d = 1;
    for (const LadderElement& element : ladder.elements) {
        if (element.arm == Arm::Series) {
            const Complex z = element.kind == LadderElementKind::Inductor
                                  ? Complex(0, w * element.inductanceHenry)
                                  : Complex(0, -1 / (w * element.capacitanceFarad));
            // Post-multiplying by the series matrix [1 z; 0 1] changes only the second column.
            b += a * z;
            d += c * z;
        } else {
            // Every shunt element is treated as a parallel L C, whose admittance is zero at its
            // resonance.
            const Complex y(0, w * element.capacitanceFarad - 1 / (w * element.inductanceHenry));
            a += b * y;
            c += d * y;
        }
    }
    const double rs = ladder.sourceOhm;
    const double rl = ladder.loadOhm;
    // The loss is |A Rl + B + C Rs Rl + D Rs|^2 / (4 Rs Rl). An empty ladder between equal
    // resistances gives (2R)^2 / (4 R^2) = 1, which is 0 dB.
    const Complex denominator = a * rl + b + c * rs * rl + d * rs;
    return 10 * std::log10(std::norm(denominator) / (4 * rs * rl));
}

std::vector<double> residuals(const Ladder& ladder, const FitPoints& points) {
    std::vector<double> r(points.hz.size());
    // Each entry is the weighted dB difference from the ideal, in fit-point order.
    for (std::size_t k = 0; k < r.size(); ++k) r[k] = points.weight[k] * (lossDb(ladder, points.hz[k]) - points.idealDb[k]);
    return r;
}

double sumOfSquares(const std::vector<double>& r) {
    double sum = 0;
    for (double value : r) sum += value * value;
    // A non-finite sum, NaN included, becomes infinity, so any finite trial cost compares as lower
    // and a NaN cost is never accepted.
    return std::isfinite(sum) ? sum : INFINITY;
}

// Solves a x = b in place (Gaussian elimination, partial pivoting); false
// when singular.
bool solve(std::vector<std::vector<double>> a, std::vector<double>& b) {
    // a is a copy, so the caller's matrix is left unchanged, and b ends holding the solution.
    const std::size_t n = b.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // Only an exactly zero or NaN pivot fails; no threshold is applied.
        if (!(std::fabs(a[pivot][c]) > 0)) return false;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t j = c; j < n; ++j) a[r][j] -= f * a[c][j];
            b[r] -= f * b[c];
        }
    }
    for (std::size_t c = n; c-- > 0;) {
        for (std::size_t j = c + 1; j < n; ++j) b[c] -= a[c][j] * b[j];
        b[c] /= a[c][c];
    }
    return true;
}

void setLogValues(Ladder& ladder, const std::vector<double>& logValues) {
    const auto values = freeValues(ladder);
    for (std::size_t j = 0; j < values.size(); ++j) *values[j] = std::exp(logValues[j]);
}

}  // namespace

// Levenberg-Marquardt on the logarithms of the values (which keeps them
// positive), with a forward-difference Jacobian.
CorrectionResult correctCoupledLadder(const Ladder& start, const Ladder& ideal, const Requirements& requirements) {
    // The ladder has 2n + 1 elements, so integer division gives n. Example: 7 elements give 3
    // resonators.
    const int resonators = static_cast<int>(start.elements.size()) / 2;
    const FitPoints points = fitPoints(ideal, requirements, resonators);
    CorrectionResult result;
    result.ladder = start;
    Ladder trial = start;
    std::vector<double> p;
    // The parameters are the logarithms of freeValues in element order. trial is a copy of start
    // with the same layout, so setLogValues maps them back.
    for (double* value : freeValues(result.ladder)) p.push_back(std::log(*value));
    const std::size_t q = p.size();
    std::vector<double> r = residuals(result.ladder, points);
    double cost = sumOfSquares(r);
    // This is the rms of the weighted residuals, so a transition point counts at 0.05 of its dB
    // difference.
    result.rmsErrorBeforeDb = std::sqrt(cost / static_cast<double>(r.size()));
    // A step of 1e-7 in a logarithm is a relative change of about 1e-7 in the value.
    constexpr double kDifferenceStep = 1e-7;
    constexpr int kStepLimit = 60;
    double damping = 1e-3;
    // Damping reaching 1e12 also serves as the stop signal for a settled fit.
    for (int step = 0; step < kStepLimit && damping < 1e12; ++step) {
        std::vector<std::vector<double>> jacobian(q);
        for (std::size_t j = 0; j < q; ++j) {
            std::vector<double> shifted = p;
            shifted[j] += kDifferenceStep;
            setLogValues(trial, shifted);
            const auto rj = residuals(trial, points);
            jacobian[j].resize(r.size());
            // The Jacobian is stored transposed: jacobian[j][k] is the derivative of residual k
            // with respect to parameter j. Each parameter costs one full pass over the fit points.
            for (std::size_t k = 0; k < r.size(); ++k) jacobian[j][k] = (rj[k] - r[k]) / kDifferenceStep;
        }
        std::vector<std::vector<double>> normal(q, std::vector<double>(q));
        std::vector<double> gradient(q);
        for (std::size_t a = 0; a < q; ++a) {
            for (std::size_t b = 0; b < q; ++b)
                for (std::size_t k = 0; k < r.size(); ++k) normal[a][b] += jacobian[a][k] * jacobian[b][k];
            for (std::size_t k = 0; k < r.size(); ++k) gradient[a] -= jacobian[a][k] * r[k];
        }
        bool improved = false;
        double largestChange = 0;
        while (!improved && damping < 1e12) {
            auto damped = normal;
            // Multiplying the diagonal by 1 + damping means large damping yields a short, scaled
            // gradient step.
            for (std::size_t a = 0; a < q; ++a) damped[a][a] *= 1 + damping;
            std::vector<double> delta = gradient;
            if (solve(damped, delta)) {
                std::vector<double> next = p;
                largestChange = 0;
                for (std::size_t a = 0; a < q; ++a) {
                    next[a] += delta[a];
                    largestChange = std::max(largestChange, std::fabs(delta[a]));
                }
                setLogValues(trial, next);
                auto nextR = residuals(trial, points);
                const double nextCost = sumOfSquares(nextR);
                // Only a strictly lower cost is accepted. Otherwise trial's values are dropped and
                // p stays at the last accepted point.
                if (nextCost < cost) {
                    improved = true;
                    // The fit counts as settled when the cost fell by less than a millionth of
                    // itself. Example: a drop from 2.0 to 1.9999985 is settled.
                    const bool settled = cost - nextCost < 1e-6 * cost;
                    p = next;
                    r = std::move(nextR);
                    cost = nextCost;
                    // Success relaxes the damping fourfold, with a floor of 1e-9.
                    damping = std::max(damping / 4, 1e-9);
                    result.steps = step + 1;
                    // A settled fit, or a step below 1e-10 in every logarithm, ends both loops
                    // through the damping limit.
                    if (settled || largestChange < 1e-10) damping = 1e12;
                    break;
                }
            }
            // This is reached only after a failed solve or a rejected step. The step is then
            // retried with the same Jacobian and five times the damping.
            damping *= 5;
        }
    }
    // result.ladder gets the last accepted values, because trial may still hold a rejected step.
    setLogValues(result.ladder, p);
    result.rmsErrorAfterDb = std::sqrt(cost / static_cast<double>(r.size()));
    return result;
}

namespace {

// g0 .. g(n+1) of the design's family for the order of `ideal`, whose
// prototype or function it takes.
std::vector<double> prototypeValues(const Design& ideal) {
    const int n = ideal.order;
    if (hasClosedFormPrototype(ideal.requirements.approximation)) {
        std::vector<double> g = ideal.prototype.g;
        if (ideal.requirements.approximation == Approximation::Butterworth) {
            // The closed-form values are of 3 dB at the edge: scaled to the
            // pass-band loss, as the ladder's are.
            const double factor = std::pow(std::sqrt(ideal.estimate.passPowerRatio - 1), 1.0 / n);
            for (int i = 1; i <= n; ++i) g[static_cast<std::size_t>(i)] *= factor;
        }
        return g;
    }
    // Other families take one g per element of a normalised Pi ladder, in ladder order after g0 =
    // 1.
    const Ladder normalised = synthesizeLadder(ideal.function, LadderForm::Pi);
    std::vector<double> g{1};
    for (const LadderElement& element : normalised.elements) {
        // Any element other than a single inductor or capacitor ends the whole design with a
        // CouplingError.
        if (element.joining != Joining::Single || (element.kind != LadderElementKind::Inductor &&
                                                   element.kind != LadderElementKind::Capacitor))
            throw CouplingError("the " + std::string(ideal.requirements.approximation == Approximation::Elliptic
                                                         ? "elliptic"
                                                         : "inverse Chebyshev") +
                                " function has transmission zeros at finite frequencies, which coupled resonators of "
                                "this form do not make; an all-pole family (Chebyshev, Butterworth, Bessel, Legendre) can");
        g.push_back(element.kind == LadderElementKind::Inductor ? element.inductanceHenry : element.capacitanceFarad);
    }
    // Pi ladder: gn is a shunt capacitor for odd n, a series inductor for even n.
    g.push_back(n % 2 == 1 ? normalised.loadOhm : 1 / normalised.loadOhm);
    return g;
}

// The fractions of the scheme's pass-band loss the prototypes are tried at:
// a fit of narrow-band values comes close to the ideal response but not to
// its last digit, which a prototype exactly at the limit would need.
constexpr std::array kPassFractions{0.95, 0.9, 0.8, 0.65, 0.5};

double missOf(const CoupledResonatorDesign& design) { return design.passMissDb + design.stopMissDb; }

}  // namespace

void designCoupledResonators(Design& result, const PassiveOptions& options) {
    const Requirements& requirements = result.requirements;
    if (requirements.response != Response::BandPass)
        throw CouplingError("coupled resonators make band-pass filters only");
    // This is the geometric centre of the band, and the fractional bandwidth is the bandwidth
    // divided by it.
    const double centreHz = std::sqrt(result.estimate.centreHzSquared);
    CoupledResonatorRequest request;
    request.coupling = options.coupling;
    request.centreHz = centreHz;
    request.fractionalBandwidth = result.estimate.bandwidthHz / centreHz;
    request.resonatorHenry = options.resonatorHenry;
    request.sourceOhm = options.sourceOhm;
    // Both ends take options.sourceOhm, so the ladder is terminated in equal resistances.
    request.loadOhm = options.sourceOhm;
    std::optional<CoupledResonatorDesign> best;
    Ladder bestLadder;
    // Each fraction repeats design, realisation, correction and check. A CouplingError from any of
    // them leaves both the loop and the function.
    for (const double fraction : kPassFractions) {
        Requirements reduced = requirements;
        reduced.passAttenuationDb = requirements.passAttenuationDb * fraction;
        DesignOptions idealOptions;
        idealOptions.order = result.order;
        idealOptions.passive.sourceOhm = options.sourceOhm;
        // The ideal design keeps the chosen order, so every candidate has the same number of
        // resonators.
        const Design ideal = design(reduced, idealOptions);
        const std::vector<double> g = prototypeValues(ideal);
        const Ladder start = coupledLadder(g, request);
        // The fit targets the ideal ladder's response at the reduced loss, while the check below
        // uses the original requirements.
        const CorrectionResult corrected = correctCoupledLadder(start, std::get<Ladder>(ideal.result), requirements);
        const SchemeCheck check = checkScheme(corrected.ladder, requirements);
        CoupledResonatorDesign candidate;
        candidate.coupling = options.coupling;
        candidate.coefficients = couplingCoefficients(g, request.fractionalBandwidth);
        candidate.centreHz = centreHz;
        // Element 1 is the first resonator, and its inductance is shared by every resonator.
        candidate.resonatorHenry = start.elements[1].inductanceHenry;
        candidate.designedPassDb = reduced.passAttenuationDb;
        candidate.correctionSteps = corrected.steps;
        candidate.rmsErrorBeforeDb = corrected.rmsErrorBeforeDb;
        candidate.rmsErrorAfterDb = corrected.rmsErrorAfterDb;
        candidate.meetsScheme = check.passes;
        // Negative margins become positive misses, and a passing margin counts as 0.
        candidate.passMissDb = std::max(0.0, -check.passMarginDb);
        candidate.stopMissDb = std::max(0.0, -check.stopMarginDb);
        // The comparison is strict, so a tie keeps the earlier, larger fraction. Example: misses
        // of 0.3 dB and then 0.1 dB pick the second.
        if (!best || missOf(candidate) < missOf(*best)) {
            best = candidate;
            bestLadder = corrected.ladder;
        }
        // A prototype of less pass-band loss only gives up stop-band loss.
        if (check.passes || candidate.passMissDb == 0) break;
    }
    // If no fraction meets the scheme, the candidate with the smallest total miss is stored, not
    // the last one tried.
    result.coupled = best;
    result.result = bestLadder;
}

}  // namespace varnel::filter
