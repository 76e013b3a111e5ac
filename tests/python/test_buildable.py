"""From a design to a buildable filter: the fitted standard values, the
sensitivities and the worst case are varnel-design's, read from its record
(--fit with --series, its sensitivity table and worst-case corners of the
fitted values)."""

import pytest
import varnel

from designs import DESIGNS


@pytest.mark.parametrize("name, series, tolerance", [
    ("passive chebyshev lowpass T", "E24", "L=2%,C=2%"),
    ("passive elliptic bandreject", "L=E12,C=E24", "L=2%,C=2%"),
    ("active chebyshev lowpass, equal resistors", "R=E96,C=E12", "C=5%,R=1%"),
])
def test_fit_sensitivities_and_worst_case_are_varnel_designs_own(tool, name, series, tolerance):
    keywords, arguments = DESIGNS[name]
    analysis = tool.record(*arguments, "--series", series, "--fit", "--tolerance", tolerance, "--trials", "10",
                           "--check-pass-db", "-1.5")["analysis"]
    percent = {kind: float(value.rstrip("%")) for kind, value in (item.split("=") for item in tolerance.split(","))}

    fit = varnel.fit_standard_values(varnel.design(**keywords), series, check_pass_db=-1.5)
    expected = analysis["fittedValues"]
    assert [e.value for e in fit.design.elements] == [e["fitted"] for e in expected["elements"]]
    assert (fit.margin_db, fit.nearest_margin_db, fit.combinations, fit.check.passes) == (
        expected["marginDb"], expected["nearestMarginDb"], expected["combinations"], expected["check"]["passes"])
    assert {"exhaustive": "exhaustive", "coordinate descent": "coordinateDescent"}[fit.search] == expected["search"]
    assert fit.margin_db >= fit.nearest_margin_db

    ranked = varnel.sensitivities(fit.design, check_pass_db=-1.5)
    assert [(s.designator, s.worst_pass_db_per_percent, s.least_stop_db_per_percent) for s in ranked] == [
        (p["designator"], p["worstPassLossDbPerPercent"], p["leastStopLossDbPerPercent"])
        for p in analysis["sensitivity"]["parts"]]

    worst = varnel.worst_case(fit.design, percent, check_pass_db=-1.5)
    corners = analysis["worstCase"]
    assert (-worst.worst_pass_attenuation_db, worst.pass_corner_hz, -worst.least_stop_attenuation_db,
            worst.stop_corner_hz) == (corners["worstPassDb"], corners["passCornerHz"], corners["leastStopDb"],
                                      corners["stopCornerHz"])
    assert set(worst.pass_factors) == {e.designator for e in fit.design.elements}
