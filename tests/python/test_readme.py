"""The README's Python sessions give what they show: the ```python blocks of
its Python section run in turn as one doctest session."""

import doctest
import pathlib
import re

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def python_sessions():
    text = README.read_text(encoding="utf-8")
    section = text[text.index("### Python\n"):]
    section = section[:section.index("\n## ")]
    return re.findall(r"```python\n(.*?)```", section, flags=re.DOTALL)


def test_the_readme_sessions_give_what_they_show():
    sessions = python_sessions()
    assert len(sessions) >= 2
    test = doctest.DocTestParser().get_doctest("\n".join(sessions), {}, "README", str(README), 0)
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    runner.run(test)
    assert runner.summarize(verbose=False).failed == 0, "the README's Python section differs (see above)"
