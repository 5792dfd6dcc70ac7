"""Reads the VERSIONINFO of shipped binaries (as 7-Zip shows it) and checks that each carries the
project's one version; for the program also the application manifest."""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(__file__))
import sevenzip  # noqa: E402

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
WS2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
WINDOWS_7 = "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"


def version_info(binary):
    text = sevenzip.extract(binary, ".rsrc/version.txt").decode("utf-16-le", "replace")
    fixed = dict(re.findall(r"^\s*(FILEVERSION|PRODUCTVERSION|FILETYPE)\s+(.+?)\s*$", text, re.M))
    strings = dict(re.findall(r'VALUE\s+"([^"]+)",\s*"([^"]*)"', text))
    return {k: v.replace(" ", "") if k != "FILETYPE" else v for k, v in fixed.items()}, strings


def check_manifest(binary, dotted, errors):
    root = ET.fromstring(sevenzip.extract(binary, ".rsrc/MANIFEST/1"))
    name = os.path.basename(binary)
    identity = root.find(f"{ASM_V1}assemblyIdentity")
    if identity is None or identity.get("version") != dotted:
        errors.append(f"{name}: manifest version is not {dotted}")
    level = root.find(f".//{ASM_V3}requestedExecutionLevel")
    if level is None or level.get("level") != "asInvoker":
        errors.append(f"{name}: manifest does not ask to run asInvoker")
    # The common controls 6 come with the second manifest, the activation context of the windows
    # made of them; the program's own asks for none, so the console starts without comctl32.
    themed = ET.fromstring(sevenzip.extract(binary, ".rsrc/MANIFEST/2"))
    controls = [a for a in themed.iter(f"{ASM_V1}assemblyIdentity")
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    if not controls or controls[0].get("version") != "6.0.0.0":
        errors.append(f"{name}: the controls' manifest does not ask for common controls 6")
    if any(a.get("name") == "Microsoft.Windows.Common-Controls"
           for a in root.iter(f"{ASM_V1}assemblyIdentity")):
        errors.append(f"{name}: the program's manifest asks for common controls at start")
    systems = {e.get("Id") for e in root.iter(f"{COMPAT}supportedOS")}
    for system in (WINDOWS_7, WINDOWS_10):
        if system not in systems:
            errors.append(f"{name}: manifest does not name the system {system}")
    aware = root.find(f".//{WS2005}dpiAware")
    if aware is None or aware.text.strip().lower() != "true":
        errors.append(f"{name}: manifest does not declare DPI awareness")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--name", required=True, help="the product name")
    ap.add_argument("--text", required=True, help="the version text, e.g. 4.7b6")
    ap.add_argument("--numbers", required=True, help="the numeric version, e.g. 4,7,0,6")
    ap.add_argument("--manifest", help="the binary that carries the application manifest")
    ap.add_argument("binaries", nargs="+")
    args = ap.parse_args()

    errors = []
    for binary in args.binaries:
        name = os.path.basename(binary)
        fixed, strings = version_info(binary)
        want = {
            "FILEVERSION": args.numbers, "PRODUCTVERSION": args.numbers,
        }
        for key, value in want.items():
            if fixed.get(key) != value:
                errors.append(f"{name}: {key} is {fixed.get(key)!r}, not {value!r}")
        wanted_strings = {
            "FileVersion": args.text, "ProductVersion": args.text, "ProductName": args.name,
            "OriginalFilename": name,
        }
        for key, value in wanted_strings.items():
            if strings.get(key) != value:
                errors.append(f"{name}: {key} is {strings.get(key)!r}, not {value!r}")
        for key in ("FileDescription", "LegalCopyright"):
            if not strings.get(key):
                errors.append(f"{name}: no {key}")
        expected_type = "VFT_APP" if name.lower().endswith(".exe") else "VFT_DLL"
        if fixed.get("FILETYPE") != expected_type:
            errors.append(f"{name}: FILETYPE is {fixed.get('FILETYPE')!r}, not {expected_type}")
        print(f"{name}: {strings.get('FileDescription')} {strings.get('FileVersion')} "
              f"({fixed.get('FILEVERSION')})")
    if args.manifest:
        dotted = args.numbers.replace(",", ".")
        check_manifest(args.manifest, dotted, errors)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
