"""The workers of a fit or a yield run: any number gives the same results,
and a bad number is refused in one line naming the keyword or the variable."""

import pytest
import varnel


def yield_summary(run):
    return (run.passing, run.worst_pass_attenuation_db.p1, run.worst_pass_attenuation_db.p50,
            run.least_stop_attenuation_db.p99)


def test_one_or_two_threads_give_the_same_yield_and_fit(monkeypatch):
    design = varnel.design(edges_hz=(1e3, 2e3), pass_db=-0.5)
    runs = [varnel.tolerance_yield(design, {"L": 5, "C": 5}, trials=600, seed=4, check_pass_db=-1, threads=threads)
            for threads in (1, 2)]
    assert yield_summary(runs[0]) == yield_summary(runs[1])
    monkeypatch.setenv("VARNEL_THREADS", "2")
    from_variable = varnel.tolerance_yield(design, {"L": 5, "C": 5}, trials=600, seed=4, check_pass_db=-1)
    assert yield_summary(from_variable) == yield_summary(runs[0])
    fits = [varnel.fit_standard_values(design, "E12", threads=threads) for threads in (1, 2)]
    assert fits[0].margin_db == fits[1].margin_db
    assert fits[0].design.to_json() == fits[1].design.to_json()


@pytest.mark.parametrize("threads, shown", [(0, "0"), (1025, "1025"), (2.0, "2.0"), (True, "True"), ("2", "'2'")])
def test_a_bad_thread_count_is_refused(threads, shown):
    design = varnel.design(edges_hz=(1e3, 2e3))
    with pytest.raises(ValueError) as refused:
        varnel.tolerance_yield(design, 5, trials=10, threads=threads)
    assert str(refused.value) == f"threads: allowed is a whole number 1..1024, not {shown}"


def test_a_bad_variable_is_refused_by_name(monkeypatch):
    monkeypatch.setenv("VARNEL_THREADS", "all")
    with pytest.raises(ValueError) as refused:
        varnel.tolerance_yield(varnel.design(edges_hz=(1e3, 2e3)), 5, trials=10)
    assert str(refused.value) == "VARNEL_THREADS: allowed is a whole number 1..1024, not 'all'"
