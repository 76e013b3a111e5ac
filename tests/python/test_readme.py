"""The Python sessions of the README and of every page under docs/ give what
they show: the ```python blocks of each page run in turn as one doctest
session."""

import doctest
import pathlib
import re

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
PAGES = [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]


def python_sessions(page):
    return re.findall(r"```python\n(.*?)```", page.read_text(encoding="utf-8"), flags=re.DOTALL)


def test_the_python_sessions_are_shown_somewhere():
    assert sum(len(python_sessions(page)) for page in PAGES) >= 2


@pytest.mark.parametrize("page", [p for p in PAGES if python_sessions(p)], ids=lambda p: p.name)
def test_the_sessions_give_what_they_show(page):
    sessions = python_sessions(page)
    test = doctest.DocTestParser().get_doctest("\n".join(sessions), {}, page.name, str(page), 0)
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    runner.run(test)
    assert runner.summarize(verbose=False).failed == 0, f"the Python sessions of {page.name} differ (see above)"
