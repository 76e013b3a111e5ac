#include "varnel/filter/analysis/standard_values.h"

#include <algorithm>
#include <utility>

namespace varnel::filter {

namespace {

std::optional<Series> seriesOf(PartKind kind, const SeriesByKind& series) {
    return kind == PartKind::Resistor ? series.resistor : series.capacitor;
}

void roundPart(Part& part, const SeriesByKind& series) {
    if (const auto chosen = seriesOf(part.kind, series)) part.value = nearestStandardValue(part.value, *chosen);
}

double rounded(double value, const std::optional<Series>& series) {
    return series ? nearestStandardValue(value, *series) : value;
}

SeriesByKind everyKind(Series series) { return {series, series, series}; }

}  // namespace

Ladder roundToSeries(Ladder ladder, Series series) { return roundToSeries(std::move(ladder), everyKind(series)); }

SallenKeyChain roundToSeries(SallenKeyChain chain, Series series) {
    return roundToSeries(std::move(chain), everyKind(series));
}

Ladder roundToSeries(Ladder ladder, const SeriesByKind& series) {
    for (LadderElement& element : ladder.elements) {
        element.inductanceHenry = rounded(element.inductanceHenry, series.inductor);
        element.capacitanceFarad = rounded(element.capacitanceFarad, series.capacitor);
    }
    return ladder;
}

SallenKeyChain roundToSeries(SallenKeyChain chain, const SeriesByKind& series) {
    for (ChainPosition& position : chain.positions) {
        roundPart(position.solved, series);
        roundPart(position.common, series);
    }
    const PartKind commonKind = chain.equal == EqualParts::Capacitors ? PartKind::Capacitor : PartKind::Resistor;
    for (SallenKeySection& section : chain.sections)
        section.commonValue = rounded(section.commonValue, seriesOf(commonKind, series));
    return chain;
}

std::optional<SeriesByKind> parseSeriesByKind(std::string_view text) {
    if (const auto series = parseSeries(text)) return everyKind(*series);
    SeriesByKind chosen;
    for (;;) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const auto series = item.size() > 2 && item[1] == '=' ? parseSeries(item.substr(2)) : std::nullopt;
        std::optional<Series>* slot = nullptr;
        if (series) {
            switch (item[0]) {
                case 'L': case 'l': slot = &chosen.inductor; break;
                case 'C': case 'c': slot = &chosen.capacitor; break;
                case 'R': case 'r': slot = &chosen.resistor; break;
                default: break;
            }
        }
        if (!slot || *slot) return std::nullopt;
        *slot = series;
        if (comma == std::string_view::npos) return chosen;
        text.remove_prefix(comma + 1);
    }
}

std::string seriesByKindName(const SeriesByKind& series) {
    if (series.inductor && series.inductor == series.capacitor && series.capacitor == series.resistor)
        return std::string(seriesName(*series.inductor));
    std::string name;
    for (const auto& [letter, chosen] : {std::pair{"L", series.inductor}, std::pair{"C", series.capacitor},
                                         std::pair{"R", series.resistor}})
        if (chosen) {
            if (!name.empty()) name += ',';
            name.append(letter).append("=").append(seriesName(*chosen));
        }
    return name;
}

}  // namespace varnel::filter
