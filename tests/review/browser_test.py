#!/usr/bin/env python3
"""The review page as a browser draws it and a maker uses it.

Sets up a small bank from the どろどろβ recordings of tests/fixtures/dorodoro (plus a line
whose .wav is missing and a recording with a hostile name) with renzoku-cli --listen
--review, opens the page in headless Chromium driven by chromedriver (Debian's
chromium-driver and python3-selenium) and reads the drawn DOM back: one picture per
recording, the aliases labelled in kana and drawn in a Japanese font, the doubtful list,
and the hostile name shown as text, never as markup, in the players' addresses too. Then
it clicks an alias, which must play its recording from the alias's offset, and checks that
the page's content-security policy blocked nothing.

Usage: browser_test.py CLI TABLE FIXTURES
"""

import base64
import hashlib
import html.parser
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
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
# Fonts that draw kana, as the page names them; scripts/install-deps installs IPAGothic.
KANA_FONTS = ("IPAPGothic", "IPA Pゴシック", "IPAexGothic", "Noto Sans CJK JP", "Yu Gothic UI",
              "Meiryo", "Hiragino Sans")
# Chromium's own fallback would hide a page that names no font with kana: the test's
# browser must draw the kana in one the page names.
WATCH_POLICY = """window.__violations = [];
document.addEventListener("securitypolicyviolation", function (e) {
  window.__violations.push(e.violatedDirective + " " + e.blockedURI);
});"""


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


def start_chromium(profile):
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError:
        fail("python3-selenium is not installed (./scripts/install-deps installs it)")
    chromium, chromedriver = shutil.which("chromium"), shutil.which("chromedriver")
    check(chromium is not None, "chromium is not installed (./scripts/install-deps installs it)")
    check(chromedriver is not None,
          "chromedriver is not installed (./scripts/install-deps installs chromium-driver)")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--mute-audio",
                 "--window-size=1300,1000", "--user-data-dir=" + str(profile)]:
        options.add_argument(flag)
    return webdriver.Chrome(service=Service(chromedriver), options=options)


def check_script_allowed_by_its_hash(driver):
    """The page's one script is allowed by the hash its policy names, and by nothing else."""
    policy = driver.execute_script(
        "return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
    scripts = driver.execute_script(
        "return Array.from(document.scripts).map(function (s) { return s.textContent; })")
    check(len(scripts) == 1, "expected the page's one script, found %d" % len(scripts))
    digest = base64.b64encode(hashlib.sha256(scripts[0].encode("utf-8")).digest()).decode()
    check("script-src 'sha256-%s'" % digest in policy,
          "the policy does not name the script's hash %s: %s" % (digest, policy))
    check("unsafe-inline'" not in policy.split("script-src")[1], "scripts inline allowed: " + policy)
    check("media-src 'self'" in policy, "media from elsewhere allowed: " + policy)


def check_kana_drawn_in_a_japanese_font(driver):
    """The fonts that drew an alias's label: one the page names, with kana in it."""
    root = driver.execute_cdp_cmd("DOM.getDocument", {})["root"]["nodeId"]
    label = driver.execute_cdp_cmd("DOM.querySelector",
                                   {"nodeId": root, "selector": "g[data-b] text.l"})["nodeId"]
    driver.execute_cdp_cmd("CSS.enable", {})
    fonts = driver.execute_cdp_cmd("CSS.getPlatformFontsForNode", {"nodeId": label})["fonts"]
    families = [font["familyName"] for font in fonts]
    check(any(family in KANA_FONTS for family in families),
          "the aliases are drawn in %r, none of which the page names for kana" % families)


def check_players(driver, bank):
    """A player for each recording that is there, whose address names that file."""
    players = driver.execute_script(
        "return Array.from(document.querySelectorAll('section')).map(function (s) {"
        "  var a = s.querySelector('audio');"
        "  return [s.querySelector('h3').firstChild.textContent,"
        "          a && a.getAttribute('src'), a && a.src]; })")
    by_name = {name.strip(): (source, address) for name, source, address in players}
    for name in RECORDINGS + [HOSTILE]:
        check(name in by_name and by_name[name][0] is not None, "no player for " + name)
        source, address = by_name[name]
        check(source == urllib.parse.quote(name, safe=""),
              "the player's address of %s is %r" % (name, source))
        check(address == (bank / name).as_uri(), "%s plays %s" % (name, address))
    check(by_name[MISSING][0] is None, "a player for the missing recording")


def check_a_click_plays_the_alias(driver):
    """A click on an alias's label moves its recording's player to the alias's offset and
    plays it; the line in the picture shows where."""
    section = driver.execute_script(
        "var name = arguments[0];"
        "return Array.from(document.querySelectorAll('section')).find(function (s) {"
        "  return s.querySelector('h3').textContent.indexOf(name) === 0; })",
        RECORDINGS[0])
    aliases = section.find_elements("css selector", "g[data-b]")
    alias = aliases[3]
    begin = float(alias.get_attribute("data-b")) / 1000
    end = float(alias.get_attribute("data-e")) / 1000
    alias.find_element("css selector", "text.l").click()
    audio = section.find_element("css selector", "audio")
    position = None
    for _ in range(100):
        position = driver.execute_script(
            "var a = arguments[0]; return [a.currentTime, a.readyState, a.error && a.error.code]",
            audio)
        if position[1] >= 1:
            break
        time.sleep(0.05)
    current, ready, error = position
    check(error is None, "the recording could not be played (error %r)" % error)
    check(ready >= 1, "the recording was never loaded")
    check(begin - 0.001 <= current <= end + 0.3,
          "after a click on the alias at %.3f s the player is at %.3f s" % (begin, current))
    marker = section.find_element("css selector", ".cur")
    check("go" in marker.get_attribute("class").split(), "no line shows what is heard")
    transform = marker.get_attribute("transform") or ""
    moved = re.match(r"translate\(([\d.]+) 0\)", transform)
    check(moved is not None and float(moved.group(1)) > 0,
          "the line stays at the start: %r" % transform)


def main():
    cli, table, fixtures = sys.argv[1:4]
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

        driver = start_chromium(Path(temporary) / "profile")
        try:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": WATCH_POLICY})
            driver.get(page.as_uri())
            dom = Dom()
            dom.feed(driver.page_source)
            check_script_allowed_by_its_hash(driver)
            check_kana_drawn_in_a_japanese_font(driver)
            check_players(driver, bank)
            check_a_click_plays_the_alias(driver)
            violations = driver.execute_script("return window.__violations")
            check(violations == [], "the page's policy blocked: %r" % violations)
        finally:
            driver.quit()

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
    print("review page drawn and played: %d pictures, %d doubtful" % (len(dom.sections), len(names)))


if __name__ == "__main__":
    main()
