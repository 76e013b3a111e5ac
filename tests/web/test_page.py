"""The studio's page in headless Chromium (Selenium, chromium-driver): live
design as one types, the family changed, the parts table against
varnel-design's record, a pinned design overlaid, the netlist downloaded and
run in ngspice, and a bad value told beside its field while the last good
design stays."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import urllib.parse

import pytest

from conftest import VARNEL_DESIGN

webdriver = pytest.importorskip("selenium.webdriver")
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402


DOWNLOADS = tempfile.mkdtemp(prefix="varnel-downloads-")


@pytest.fixture(scope="module")
def browser():
    options = webdriver.ChromeOptions()
    options.add_experimental_option("prefs", {"download.default_directory": DOWNLOADS,
                                              "download.prompt_for_download": False})
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="varnel-chromium-")
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                 f"--user-data-dir={profile}", "--window-size=1280,1600"):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service(executable_path=shutil.which("chromedriver")),
                              options=options)
    yield driver
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)
    shutil.rmtree(DOWNLOADS, ignore_errors=True)


def wait(driver, condition, seconds=20):
    return WebDriverWait(driver, seconds).until(lambda d: condition(d))


def summary(driver):
    return driver.find_element(By.ID, "summary").text


def type_into(driver, name, text):
    field = driver.find_element(By.ID, "opt-" + name)
    field.clear()
    field.send_keys(text)


def parts_table(driver):
    rows = driver.find_elements(By.CSS_SELECTOR, "#parts tbody tr")
    cells = [r.find_elements(By.TAG_NAME, "td") for r in rows]
    return {c[0].text: float(c[1].get_attribute("data-value")) for c in cells}


def test_a_design_in_the_browser(studio, browser, tmp_path):
    browser.get(f"http://{studio}/?approximation=elliptic&edges=10MHz,13MHz&pass-db=-0.5&stop-db=-50")
    wait(browser, lambda d: d.find_element(By.ID, "verdict").text in ("PASS", "FAIL"))
    points = browser.execute_script("return Chart.getChart('attenuation').data.datasets[0].data.length")
    assert points > 100

    # A scheme typed: the verdict and the plot follow.
    before = summary(browser)
    type_into(browser, "edges", "10MHz,11MHz")
    wait(browser, lambda d: summary(d) != before)
    assert browser.find_element(By.ID, "verdict").text in ("PASS", "FAIL")
    assert "edges=10MHz%2C11MHz" in browser.current_url

    # The family changed: the parts are the record's.
    before = summary(browser)
    Select(browser.find_element(By.ID, "opt-approximation")).select_by_value("chebyshev")
    wait(browser, lambda d: summary(d) != before and "chebyshev" in d.current_url)
    record = json.loads(subprocess.run([VARNEL_DESIGN, "--approximation", "chebyshev", "--edges", "10MHz,11MHz",
                                        "--pass-db", "-0.5", "--stop-db", "-50", "--json", "-"],
                                       capture_output=True, check=True).stdout)
    table = parts_table(browser)
    assert table == {e["designator"]: e["value"] for e in record["elements"]}

    # Pinned, then another design beside it.
    browser.find_element(By.ID, "pin").click()
    before = summary(browser)
    type_into(browser, "stop-db", "-40")
    wait(browser, lambda d: summary(d) != before)
    labels = browser.execute_script("return Chart.getChart('attenuation').data.datasets.map(d => d.label)")
    assert "this design" in labels and "pinned" in labels

    # The netlist as downloaded, run in ngspice: the loss at the pass edge within the scheme.
    browser.find_element(By.ID, "get-netlist").click()
    downloaded = os.path.join(DOWNLOADS, "design.cir")
    wait(browser, lambda d: os.path.exists(downloaded))
    shutil.copy(downloaded, tmp_path / "design.cir")
    run = subprocess.run(["ngspice", "-b", "design.cir"], cwd=tmp_path, capture_output=True, text=True, timeout=60)
    # The page's verdict, PASS, confirmed by ngspice at both edges.
    assert browser.find_element(By.ID, "verdict").text == "PASS"
    gain = {k: float(re.search(rf"att_f{k}\s*=\s*(\S+)", run.stdout).group(1)) for k in (1, 2)}
    assert gain[1] >= -0.5 - 1e-3 and gain[2] <= -40 + 1e-3

    # E24 values fitted and a yield run, as a job with its progress: the report comes.
    type_into(browser, "series", "E24")
    browser.find_element(By.ID, "opt-fit").click()
    type_into(browser, "tolerance", "L=2%,C=2%")
    type_into(browser, "trials", "500")
    browser.find_element(By.ID, "run-analysis").click()
    report = wait(browser, lambda d: d.find_element(By.ID, "report").text, 180)
    assert "Standard values fitted to the scheme, E24" in report and "Tolerance yield" in report

    # A bad value: its message beside the field, the last good design stays.
    shown = parts_table(browser)
    verdict = browser.find_element(By.ID, "verdict").text
    type_into(browser, "edges", "10MHz,zz")
    message = wait(browser, lambda d: d.find_element(By.ID, "msg-edges").text)
    assert message.startswith("--edges")
    assert parts_table(browser) == shown and browser.find_element(By.ID, "verdict").text == verdict


def test_the_touchstone_download_and_a_cancelled_yield_run(studio, browser, tmp_path):
    scheme = {"approximation": "chebyshev", "response": "bandpass", "edges": "9MHz,9.8MHz,10.2MHz,11MHz",
              "order": "14", "ref-ohm": "75"}
    browser.get(f"http://{studio}/?" + urllib.parse.urlencode(scheme))
    wait(browser, lambda d: d.find_element(By.ID, "verdict").text in ("PASS", "FAIL"))

    # The ladder's S-parameters as downloaded: the file varnel-design writes.
    browser.find_element(By.ID, "get-touchstone").click()
    downloaded = os.path.join(DOWNLOADS, "design.s2p")
    wait(browser, lambda d: os.path.exists(downloaded))
    written = tmp_path / "design.s2p"
    subprocess.run([VARNEL_DESIGN, *[a for n, v in scheme.items() for a in (f"--{n}", v)], "--touchstone",
                    str(written)], check=True, capture_output=True)
    with open(downloaded, "rb") as file:
        assert file.read() == written.read_bytes()

    # A long yield run of lossy parts cancelled: it stops and the report is of the trials run.
    type_into(browser, "q", "L=100,C=500")
    type_into(browser, "tolerance", "L=2%,C=2%")
    type_into(browser, "trials", "20000")
    browser.find_element(By.ID, "run-analysis").click()
    wait(browser, lambda d: float(d.find_element(By.ID, "trials").get_attribute("value")) > 0)
    browser.find_element(By.ID, "cancel-analysis").click()
    report = wait(browser, lambda d: d.find_element(By.ID, "report").text, 5)
    assert report.startswith("Cancelled: what was found until then") and "Tolerance yield" in report
    assert not browser.find_element(By.ID, "cancel-analysis").is_displayed()
