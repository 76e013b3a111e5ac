#include "tools/varnel_design/cascade_noise_outputs.h"

#include <cmath>
#include <cstdio>

#include "varnel/filter/analysis/response.h"
#include "tools/varnel_design/element_text.h"

namespace varnel::tools {
namespace {

constexpr double kFourKT = 4 * filter::kBoltzmannJoulePerKelvin * filter::kNoiseKelvin;
constexpr int kDensityPoints = 121;  // 20 a decade over the plot's six decades at most

std::string rms(double meanSquare) { return engineering(std::sqrt(meanSquare), "V", 4); }
std::string density(double power) { return engineering(std::sqrt(power), "V/\u221aHz", 4); }

std::string percentOf(double part, double whole) {
    char text[24];
    std::snprintf(text, sizeof text, "%.1f %%", whole > 0 ? 100 * part / whole : 0.0);
    return text;
}

std::vector<double> edgesOf(const filter::Requirements& r) {
    const bool band = r.response == filter::Response::BandPass || r.response == filter::Response::BandReject;
    return std::vector<double>(r.edgeHz.begin(), r.edgeHz.begin() + (band ? 4 : 2));
}

nlohmann::ordered_json powersRecord(const filter::NoisePower& p) {
    nlohmann::ordered_json sections = nlohmann::ordered_json::array();
    for (const double s : p.sections) sections.push_back(std::sqrt(s));
    return {{"total", std::sqrt(p.total)},
            {"resistors", std::sqrt(p.resistors)},
            {"opAmpVoltage", std::sqrt(p.opAmpVoltage)},
            {"opAmpCurrent", std::sqrt(p.opAmpCurrent)},
            {"sections", sections}};
}

}  // namespace

CascadeNoise cascadeNoise(const filter::ActiveCascade& built, const NoiseRequest& request) {
    CascadeNoise noise;
    noise.opAmp = request.opAmp;
    noise.band = request.band ? *request.band : filter::defaultNoiseBand(built.requirements);
    noise.integrated = filter::integratedNoisePower(built, noise.opAmp, noise.band.fromHz, noise.band.toHz);
    const std::vector<double> edges = edgesOf(built.requirements);
    noise.atEdges = filter::outputNoisePower(built, noise.opAmp, edges);
    const double lowest = edges.front(), highest = edges.back();
    noise.density =
        filter::outputNoisePower(built, noise.opAmp, filter::logSpacedHz(lowest / 10, highest * 10, kDensityPoints));
    return noise;
}

void writeNoise(std::ostringstream& out, const CascadeNoise& noise) {
    const filter::NoisePower& n = noise.integrated;
    out << "Output noise at 290 K: every resistor's 4kTR, op-amps of en " << density(noise.opAmp.voltsPerRootHz * noise.opAmp.voltsPerRootHz)
        << " and in " << engineering(noise.opAmp.ampsPerRootHz, "A/\u221aHz", 4)
        << " (capacitors lossless); a section's noise as it reaches the output\n";
    out << "  rms over " << engineeringTrimmed(noise.band.fromHz, "Hz") << " .. " << engineeringTrimmed(noise.band.toHz, "Hz")
        << ": " << rms(n.total) << " (resistors " << rms(n.resistors) << ", op-amp voltage noise "
        << rms(n.opAmpVoltage) << ", op-amp current noise " << rms(n.opAmpCurrent) << ")\n";
    for (std::size_t k = 0; k < n.sections.size(); ++k)
        out << "  section " << padded(std::to_string(k + 1), 3) << padded(rms(n.sections[k]), 12) << " "
            << percentOf(n.sections[k], n.total) << " of the power\n";
    out << "  density at the edges:";
    for (const filter::NoisePower& p : noise.atEdges)
        out << " " << engineeringTrimmed(p.hz, "Hz") << " " << density(p.total) << ";";
    out.seekp(-1, std::ios_base::cur);
    out << "\n";
}

nlohmann::ordered_json noiseRecord(const CascadeNoise& noise) {
    nlohmann::ordered_json hz = nlohmann::ordered_json::array(), densities = nlohmann::ordered_json::array();
    for (const filter::NoisePower& p : noise.density) {
        hz.push_back(p.hz);
        densities.push_back(powersRecord(p));
    }
    return {{"kelvin", filter::kNoiseKelvin},
            {"opAmpVoltsPerRootHz", noise.opAmp.voltsPerRootHz},
            {"opAmpAmpsPerRootHz", noise.opAmp.ampsPerRootHz},
            {"bandHz", {noise.band.fromHz, noise.band.toHz}},
            {"rmsVolts", powersRecord(noise.integrated)},
            {"hz", hz},
            {"densityVoltsPerRootHz", densities}};
}

std::string writeOpAmpNoise(std::ostringstream& out, const filter::OpAmpNoise& noise, const std::string& id,
                            const std::string& plus, const std::string& minus) {
    std::string input = plus;
    if (noise.voltsPerRootHz > 0) {
        input = "en" + id;
        out << "RNE" << id << " ne" << id << " 0 "
            << fullPrecision(noise.voltsPerRootHz * noise.voltsPerRootHz / kFourKT) << "\n"
            << "ENE" << id << " " << input << " " << plus << " ne" << id << " 0 1\n";
    }
    if (noise.ampsPerRootHz > 0)
        for (const auto& [side, node] : {std::pair{"P", plus}, std::pair{"M", minus}}) {
            if (node == "0") continue;
            const std::string name = std::string(side) + id;
            out << "RNI" << name << " ni" << name << " 0 "
                << fullPrecision(kFourKT / (noise.ampsPerRootHz * noise.ampsPerRootHz)) << "\n"
                << "VNI" << name << " ni" << name << " 0 0\n"
                << "FNI" << name << " 0 " << node << " VNI" << name << " 1\n";
        }
    return input;
}

void writeNoiseHeader(std::ostringstream& out, const filter::OpAmpNoise& noise, const filter::NoiseBand& band) {
    out << "* Noise: resistors at 290 K (.temp 16.85); each op-amp's input voltage noise "
        << fullPrecision(noise.voltsPerRootHz) << " V/rtHz is RNE's thermal noise\n"
        << "* by ENE in series with its + input, its current noise " << fullPrecision(noise.ampsPerRootHz)
        << " A/rtHz into each input RNI's, by VNI and FNI.\n"
        << "* The output noise, with this in place of the .save line and the analyses below:\n"
        << "* .noise v(out) Vsource lin 10001 " << fullPrecision(band.fromHz) << " "
        << fullPrecision(band.toHz) << "\n"
        << ".temp 16.85\n";
}

}  // namespace varnel::tools
