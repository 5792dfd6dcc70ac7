"""Checks the compiled help files against the pages in the repo: each .chm holds every page, the
contents and the index, every link of a page leads to a page, every language has the same
pages as English, and the settings page has the topic of each page of the settings dialog."""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import sevenzip  # noqa: E402

LINK = re.compile(r'(?:href|src|value)="([^"#:]+\.(?:html|css|png))"', re.I)
# F1 in the settings dialog opens settings.html at the row of the page shown, anchored by the page
# list entry's key without "settings".
SETTINGS_PAGES = os.path.join(os.path.dirname(__file__), "..", "..", "launcher", "settings",
                              "SettingsPages.cpp")


def settings_topics():
    table = open(SETTINGS_PAGES, encoding="latin-1").read()
    return re.findall(r'\{"settings(\w+)", "fra\w+"', table)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pages", required=True, help="the help folder of the repo")
    ap.add_argument("help", nargs="+", help="FOLDER=COMPILED.chm, English first")
    args = ap.parse_args()

    errors = []
    topics = settings_topics()
    if len(topics) != 18:
        errors.append(f"{SETTINGS_PAGES}: {len(topics)} pages found, not 18")
    english_pages = None
    for pair in args.help:
        folder, chm = pair.split("=", 1)
        source = os.path.join(args.pages, folder)
        pages = sorted(f for f in os.listdir(source) if f.endswith(".html"))
        if english_pages is None:
            english_pages = pages
        elif pages != english_pages:
            errors.append(f"{folder}: pages {pages} differ from English {english_pages}")
        if "index.html" not in pages:
            errors.append(f"{folder}: no index.html")

        project = open(os.path.join(source, "Korvex.hhp"), encoding="latin-1").read()
        listed = re.search(r"\[FILES\]\s*(.*)", project, re.S).group(1).split()
        for page in pages:
            if page not in listed:
                errors.append(f"{folder}/Korvex.hhp does not list {page}")

        for name in pages + ["Korvex.hhc", "Korvex.hhk"]:
            text = open(os.path.join(source, name), encoding="latin-1").read()
            if name.endswith(".html") and not re.search(r"<title>[^<]+</title>", text):
                errors.append(f"{folder}/{name}: no title")
            for target in LINK.findall(text):
                if not os.path.exists(os.path.join(source, target)):
                    errors.append(f"{folder}/{name}: link to missing {target}")
        settings = open(os.path.join(source, "settings.html"), encoding="latin-1").read()
        for topic in topics:
            if f'id="{topic}"' not in settings:
                errors.append(f"{folder}/settings.html has no topic {topic}")
        contents = open(os.path.join(source, "Korvex.hhc"), encoding="latin-1").read()
        for page in pages:
            if f'value="{page}"' not in contents:
                errors.append(f"{folder}/Korvex.hhc does not lead to {page}")

        if not os.path.exists(chm):
            errors.append(f"{chm} was not built")
            continue
        inside = {e["Path"].lstrip("/") for e in sevenzip.entries(chm)}
        for name in pages + ["style.css", "Korvex.hhc", "Korvex.hhk"]:
            if name not in inside:
                errors.append(f"{os.path.basename(chm)} does not hold {name}")
        print(f"{os.path.basename(chm)}: {len(pages)} pages from help/{folder}")

    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
