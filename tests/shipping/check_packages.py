"""Checks the installer and the portable zip: each holds every shipped file, as built, and no
other file of ours."""
import argparse
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(__file__))
import sevenzip  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--setup", required=True)
    ap.add_argument("--zip", required=True)
    ap.add_argument("--list", required=True,
                    help="shipped files: a line each, its place, a tab, the built file")
    ap.add_argument("--root", required=True, help="the zip's top folder")
    args = ap.parse_args()

    sources = dict(l.rstrip("\n").split("\t") for l in open(args.list) if l.strip())
    shipped = list(sources)
    errors = []
    if not shipped:
        errors.append("the list of shipped files is empty")

    def built(place):
        return sources[place]

    # The zip: exactly the shipped files below one folder, each with the built file's bytes.
    zipped = {e["Path"]: e for e in sevenzip.entries(args.zip) if e.get("Folder") != "+"}
    expected = {f"{args.root}/{p}": p for p in shipped}
    for path in sorted(set(expected) - set(zipped)):
        errors.append(f"zip: missing {path}")
    for path in sorted(set(zipped) - set(expected)):
        errors.append(f"zip: not a shipped file: {path}")
    for path, place in expected.items():
        if path in zipped:
            data = open(built(place), "rb").read()
            if int(zipped[path].get("CRC", "0"), 16) != zlib.crc32(data):
                errors.append(f"zip: {path} differs from the build's {place}")

    # The installer: NSIS keeps the names below the install folder; its own helpers live in
    # $PLUGINSDIR and the like.
    installed = {e["Path"]: e for e in sevenzip.entries(args.setup)
                 if e.get("Folder") != "+" and not e["Path"].startswith("$")}
    for place in shipped:
        if place not in installed:
            errors.append(f"installer: missing {place}")
        elif int(installed[place].get("Size", "-1")) != os.path.getsize(built(place)):
            errors.append(f"installer: {place} differs from the build's file")
    # The uninstaller is written at install time and listed with the files.
    if "Uninstall.exe" not in installed:
        errors.append("installer: no uninstaller")
    for path in sorted(set(installed) - set(shipped) - {"Uninstall.exe"}):
        errors.append(f"installer: not a shipped file: {path}")

    for e in errors:
        print(e)
    print(f"{len(shipped)} shipped files checked in {os.path.basename(args.setup)} and "
          f"{os.path.basename(args.zip)}: {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
