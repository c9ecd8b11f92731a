#!/usr/bin/env python3
"""The review page as a browser draws it.

Sets up a small bank from the どろどろβ recordings of tests/fixtures/dorodoro (plus a line
whose .wav is missing and a recording with a hostile name) with renzoku-cli --listen
--review, opens the page in headless Chromium and reads the drawn DOM back: one picture per
recording, the aliases labelled in kana, the doubtful list, and the hostile name shown as
text, never as markup.

Usage: browser_test.py CLI TABLE FIXTURES
"""

import html.parser
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HOSTILE = "_あ<b onmouseover>&'\".wav"
MISSING = "_たんたたてぃたとぅた.wav"
RECORDINGS = ["_かんかかきかくか.wav", "_br1.wav", "_さんささすぃさすさ.wav"]
LINES = [
    "_かんかかきかくか.wav=,,,,,",
    "_br1.wav=,,,,,",
    "_さんささすぃさすさ.wav=,,,,,",
    "_br1.wav=息,0,0,0,0,0",  # set up already: copied, not drawn
    MISSING + "=,,,,,",
    HOSTILE + "=,,,,,",
]
KA_ALIASES = ["- か", "a ん", "n か", "a か", "a き", "i か", "a く", "u か"]


class Dom(html.parser.HTMLParser):
    """What the test reads from the drawn page: every tag, and for each recording's
    section its heading, the labels of its aliases and its anchor."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []
        self.event_attributes = []
        self.sections = []  # (id, heading text, [alias labels])
        self.doubtful = []  # (href, name, reason)
        self._in = None
        self._class = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.tags.append(tag)
        self.event_attributes += [name for name in attrs if name.startswith("on")]
        if tag == "section":
            self.sections.append([attrs.get("id"), "", []])
        elif tag == "h3" and self.sections:
            self._in = "h3"
        elif tag == "text" and attrs.get("class") == "l":
            self._in = "label"
            self.sections[-1][2].append("")
        elif tag == "a" and attrs.get("href", "").startswith("#r") and self._in == "li":
            self.doubtful.append([attrs["href"], "", ""])
            self._in = "li-a"
        elif tag == "li":
            self._in = "li"
        elif tag == "span" and self._in == "h3":
            self._in = None

    def handle_endtag(self, tag):
        if tag == "a" and self._in == "li-a":
            self._in = "li"
        elif tag in ("h3", "text", "li"):
            self._in = None

    def handle_data(self, data):
        if self._in == "h3":
            self.sections[-1][1] += data
        elif self._in == "label":
            self.sections[-1][2][-1] += data
        elif self._in == "li-a":
            self.doubtful[-1][1] += data
        elif self._in == "li" and self.doubtful:
            self.doubtful[-1][2] += data


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def main():
    cli, table, fixtures = sys.argv[1:4]
    chromium = shutil.which("chromium")
    check(chromium is not None, "chromium is not installed (./scripts/install-deps installs it)")
    with tempfile.TemporaryDirectory() as temporary:
        bank = Path(temporary) / "bank"
        bank.mkdir()
        for name in RECORDINGS:
            shutil.copy(Path(fixtures) / name, bank / name)
        shutil.copy(Path(fixtures) / RECORDINGS[0], bank / HOSTILE)
        (bank / "oto.ini").write_bytes("".join(l + "\r\n" for l in LINES).encode("cp932"))
        run = subprocess.run(
            [cli, "--table=" + table, "--start-offset=1200", "--increment=500",
             "--consonant=120", "--cutoff=-500", "--preutterance=250", "--overlap=80",
             "--alias-style=vowel-kana", "--listen", "--review", str(bank / "oto.ini")],
            capture_output=True, timeout=120)
        check(run.returncode == 0, "renzoku-cli failed: " + run.stderr.decode(errors="replace"))
        page = bank / "oto.iniedit.html"
        check(page.is_file(), "no review page was written")

        profile = Path(temporary) / "profile"
        drawn = subprocess.run(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--user-data-dir=" + str(profile), "--dump-dom",
             page.as_uri()],
            capture_output=True, timeout=120)
        check(drawn.returncode == 0, "chromium failed: " + drawn.stderr.decode(errors="replace"))
        dom = Dom()
        dom.feed(drawn.stdout.decode("utf-8"))

    # One picture per recording set up; the line set up already is not one.
    check(dom.tags.count("svg") == 5, "expected 5 pictures, found %d" % dom.tags.count("svg"))
    check(len(dom.sections) == 5, "expected 5 sections, found %d" % len(dom.sections))
    headings = [heading for _, heading, _ in dom.sections]

    # The hostile name is shown as written, and no <b> element came of it.
    check("b" not in dom.tags, "a <b> element was made")
    check(any(h.startswith(HOSTILE) for h in headings), "the hostile name is not shown: %r" % headings)
    check(not dom.event_attributes, "event attributes were made: %r" % dom.event_attributes)

    # The aliases of a recording, labelled in kana as they were written.
    ka = [labels for _, heading, labels in dom.sections if heading.startswith(RECORDINGS[0])]
    check(ka == [KA_ALIASES], "aliases of %s: %r" % (RECORDINGS[0], ka))
    hostile = [labels for _, heading, labels in dom.sections if heading.startswith(HOSTILE)]
    check(hostile == [["- あ"]], "aliases of the hostile name: %r" % hostile)

    # The doubtful list: links to pictures that exist; recordings that could not be heard
    # first, the missing one among them; the breath, which spells no syllable, last.
    ids = {"#" + section_id for section_id, _, _ in dom.sections}
    check(all(href in ids for href, _, _ in dom.doubtful), "a link leads nowhere: %r" % dom.doubtful)
    names = [name for _, name, _ in dom.doubtful]
    reasons = [reason.strip() for _, _, reason in dom.doubtful]
    check(MISSING in names, "the missing recording is not listed: %r" % names)
    check(reasons[names.index(MISSING)] == "Recording not found",
          "the missing recording's reason: %r" % reasons[names.index(MISSING)])
    unheard = [r == "Recording not found" or r.startswith("Cannot read") for r in reasons]
    check(unheard == sorted(unheard, reverse=True),
          "recordings that could not be heard are not first: %r" % list(zip(names, reasons)))
    check(names[-1] == "_br1.wav" and reasons[-1].startswith("The name spells no syllable"),
          "the breath is not last: %r" % list(zip(names, reasons)))
    # The doubtful pictures come first, in the list's order.
    check(all(h.startswith(n) for n, h in zip(names, headings)),
          "the pictures are not in the list's order: %r" % headings)
    print("review page drawn: %d pictures, %d doubtful" % (len(dom.sections), len(names)))


if __name__ == "__main__":
    main()
