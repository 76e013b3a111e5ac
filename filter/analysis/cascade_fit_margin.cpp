#include "varnel/filter/analysis/cascade_fit_margin.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "varnel/filter/analysis/cascade_network.h"

namespace varnel::filter {

namespace {

// Sets of one section's values kept before its table starts afresh: a bound
// on memory (each set holds one loss per sample).
constexpr std::size_t kKnownSetsPerSection = 4096;

// With op-amps of finite GBW every sample costs a section's nodal solution:
// the search then takes every fourth sample of a band (four per ripple)
// and its edges, and leaves the rest to the check of the finalists.
constexpr std::size_t kNodalSampleStride = 4;

}  // namespace

CascadeSampleMargin::CascadeSampleMargin(const ActiveCascade& cascade,
                                         const std::vector<std::vector<double>>& candidates, const SchemeGrid& grid)
    : cascade_(cascade), candidates_(candidates), passLimitDb_(grid.passLimitDb), stopLimitDb_(grid.stopLimitDb) {
    std::size_t part = 0;
    for (const ActiveSection& section : cascade.sections) {
        firstPart_.push_back(part);
        part += section.parts.size();
    }
    firstPart_.push_back(part);
    const std::size_t stride = cascade.gbwHz > 0 ? kNodalSampleStride : 1;
    for (const BandGrid& band : grid.bands)
        for (std::size_t i = 0; i < band.hz.size(); ++i)
            if (i % stride == 0 || i + 1 == band.hz.size()) {
                hz_.push_back(band.hz[i]);
                pass_.push_back(band.band == Band::Pass);
            }
    known_.resize(cascade.sections.size());
    total_.resize(hz_.size());
}

const std::vector<double>& CascadeSampleMargin::sectionLoss(std::size_t k, const std::vector<std::size_t>& choice) {
    std::vector<std::size_t> key(choice.begin() + static_cast<std::ptrdiff_t>(firstPart_[k]),
                                 choice.begin() + static_cast<std::ptrdiff_t>(firstPart_[k + 1]));
    auto& table = known_[k];
    if (const auto found = table.find(key); found != table.end()) return found->second;
    if (table.size() >= kKnownSetsPerSection) table.clear();
    ActiveSection section = cascade_.sections[k];
    for (std::size_t i = 0; i < key.size(); ++i) section.parts[i].value = candidates_[firstPart_[k] + i][key[i]];
    std::vector<double> lossDb(hz_.size());
    const SectionCoefficients h = coefficientsOf(section);
    for (std::size_t i = 0; i < hz_.size(); ++i) {
        const std::complex<double> s{0, 2 * std::numbers::pi * hz_[i]};
        const std::complex<double> gain =
            cascade_.gbwHz > 0 ? solveSection(section, s, cascade_.gbwHz)
                               : ((h.numerator[2] * s + h.numerator[1]) * s + h.numerator[0]) /
                                     ((h.denominator[2] * s + h.denominator[1]) * s + h.denominator[0]);
        lossDb[i] = -10 * std::log10(std::norm(gain));
    }
    return table.emplace(std::move(key), std::move(lossDb)).first->second;
}

double CascadeSampleMargin::margin(const std::vector<std::size_t>& choice) {
    std::fill(total_.begin(), total_.end(), 0.0);
    for (std::size_t k = 0; k < cascade_.sections.size(); ++k) {
        const std::vector<double>& loss = sectionLoss(k, choice);
        for (std::size_t i = 0; i < total_.size(); ++i) total_[i] += loss[i];
    }
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double leastPass = kInfinity, mostPass = -kInfinity, leastStop = kInfinity;
    for (std::size_t i = 0; i < total_.size(); ++i) {
        const double loss = std::isfinite(total_[i]) ? total_[i] : kInfinity;
        if (pass_[i]) {
            leastPass = std::min(leastPass, loss);
            mostPass = std::max(mostPass, loss);
        } else {
            leastStop = std::min(leastStop, loss);
        }
    }
    // Losses from the largest pass-band gain, as the scheme check takes them.
    const double passMargin = passLimitDb_ - (mostPass - leastPass);
    const double stopMargin = (leastStop - leastPass) - stopLimitDb_;
    const double margin = std::min(passMargin, stopMargin);
    return std::isnan(margin) ? -kInfinity : margin;
}

}  // namespace varnel::filter
