"""The designs the tests make: every response of the passive ladder, T and
Pi, every family, odd and even orders, chosen orders beyond designer's ten,
the arms of two joined resonators of elliptic and inverse Chebyshev band
filters; active chains with equal capacitors and resistors, one to three
section values (varnel-design's --topology sallen-key-chain, which
varnel.design's topology="sallen-key-chain" or the chain's own keywords ask for). Each as the module's keyword
arguments and as varnel-design's options."""

# varnel-design's options for designer's Sallen-Key chain.
CHAIN = ["--filter", "active", "--topology", "sallen-key-chain"]

DESIGNS = {
    "passive chebyshev lowpass T": (dict(edges_hz=(1e3, 2e3)), ["--edges", "1k,2k"]),
    "passive butterworth lowpass Pi, order 4": (
        dict(approximation="butterworth", ladder="pi", order=4, pass_db=-3, stop_db=-15, edges_hz=(1e3, 2e3)),
        ["--approximation", "butterworth", "--ladder", "pi", "--order", "4", "--pass-db", "-3", "--stop-db", "-15",
         "--edges", "1k,2k"]),
    "passive chebyshev highpass Pi in MHz": (
        dict(response="highpass", stop_db=-30, edges_hz=(1e6, 2e6), ladder="Pi"),
        ["--response", "highpass", "--stop-db", "-30", "--edges", "1M,2M", "--ladder", "pi"]),
    "passive butterworth highpass T": (
        dict(approximation="butterworth", response="highpass", stop_db=-25, edges_hz=(10e3, 30e3)),
        ["--approximation", "butterworth", "--response", "highpass", "--stop-db", "-25", "--edges", "10k,30k"]),
    "passive chebyshev bandpass, 600 ohm": (
        dict(response="bandpass", edges_hz=(1e3, 2e3, 3e3, 5e3), source_ohm=600),
        ["--response", "bandpass", "--edges", "1k,2k,3k,5k", "--source", "600"]),
    "passive butterworth bandreject Pi": (
        dict(approximation="butterworth", response="bandreject", edges_hz=(1e3, 2e3, 3e3, 5e3), source_ohm=75,
             ladder="pi"),
        ["--approximation", "butterworth", "--response", "bandreject", "--edges", "1k,2k,3k,5k", "--source", "75",
         "--ladder", "pi"]),
    "passive chebyshev bandreject, order 6": (
        dict(response="bandreject", pass_db=-0.5, stop_db=-30, edges_hz=(1e3, 2e3, 3e3, 5e3), order=6),
        ["--response", "bandreject", "--pass-db", "-0.5", "--stop-db", "-30", "--edges", "1k,2k,3k,5k",
         "--order", "6"]),
    "passive elliptic lowpass, order 7": (
        dict(approximation="elliptic", stop_db=-50, edges_hz=(1e3, 1.3e3), order=7),
        ["--approximation", "elliptic", "--stop-db", "-50", "--edges", "1k,1.3k", "--order", "7"]),
    "passive elliptic lowpass, estimated even order": (
        dict(approximation="elliptic", stop_db=-50, edges_hz=(1e3, 1.3e3)),
        ["--approximation", "elliptic", "--stop-db", "-50", "--edges", "1k,1.3k"]),
    "passive inverse-chebyshev bandpass Pi, 600 ohm": (
        dict(approximation="inverse-chebyshev", response="bandpass", edges_hz=(1e3, 2e3, 3e3, 5e3), ladder="pi",
             source_ohm=600),
        ["--approximation", "inverse-chebyshev", "--response", "bandpass", "--edges", "1k,2k,3k,5k", "--ladder", "pi",
         "--source", "600"]),
    "passive elliptic bandreject": (
        dict(approximation="elliptic", response="bandreject", pass_db=-0.5, edges_hz=(1e3, 2e3, 3e3, 5e3)),
        ["--approximation", "elliptic", "--response", "bandreject", "--pass-db", "-0.5", "--edges", "1k,2k,3k,5k"]),
    "passive bessel lowpass, order 12": (
        dict(approximation="bessel", pass_db=-3, stop_db=-20, edges_hz=(1e3, 3e3), order=12),
        ["--approximation", "bessel", "--pass-db", "-3", "--stop-db", "-20", "--edges", "1k,3k", "--order", "12"]),
    "passive legendre highpass Pi": (
        dict(approximation="legendre", response="highpass", edges_hz=(1e3, 2e3), ladder="pi"),
        ["--approximation", "legendre", "--response", "highpass", "--edges", "1k,2k", "--ladder", "pi"]),
    "active chebyshev lowpass, equal resistors": (
        dict(filter="active", edges_hz=(1e3, 2e3), equal="r", value=10e3, section_values=(22e3,)),
        [*CHAIN, "--edges", "1k,2k", "--equal", "r", "--value", "10k", "--section-values", "22k"]),
    "active chebyshev lowpass, parts chosen for it": (
        dict(filter="active", topology="sallen-key-chain", edges_hz=(1e3, 2e3)),
        [*CHAIN, "--edges", "1k,2k"]),
    "active chebyshev highpass, parts chosen for it": (
        dict(filter="active", topology="sallen-key-chain", response="highpass", edges_hz=(1e3, 2e3)),
        [*CHAIN, "--response", "highpass", "--edges", "1k,2k"]),
    "active chebyshev highpass, order 6, gain 2": (
        dict(filter="active", response="highpass", pass_db=-0.5, stop_db=-50, edges_hz=(1e3, 2e3), order=6,
             value=10e-9, section_values=(22e-9, 47e-9), gain=2),
        [*CHAIN, "--response", "highpass", "--pass-db", "-0.5", "--stop-db", "-50", "--edges",
         "1k,2k", "--order", "6", "--value", "10n", "--section-values", "22n,47n", "--gain", "2"]),
    "active butterworth highpass, order 4": (
        dict(filter="active", approximation="butterworth", response="highpass", edges_hz=(100, 400), order=4,
             gain=1.5, value=100e-9, section_values=[47e-9]),
        [*CHAIN, "--approximation", "butterworth", "--response", "highpass", "--edges", "100,400",
         "--order", "4", "--gain", "1.5", "--value", "100n", "--section-values", "47n"]),
}
