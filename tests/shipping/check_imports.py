"""Reads the import tables of shipped binaries (objdump -p) and fails for every imported function
or DLL that the oldest supported Windows lacks: such an import stops the program from starting
there at all, before any of its own code could choose another way."""
import argparse
import fnmatch
import os
import re
import subprocess
import sys


def imports(objdump, binary):
    """{dll (lower case): [function names]} of one binary."""
    out = subprocess.run([objdump, "-p", binary], check=True, capture_output=True,
                         text=True, errors="replace").stdout
    table, dll = {}, None
    for line in out.splitlines():
        named = re.match(r"\s*DLL Name:\s*(\S+)", line)
        if named:
            dll = named.group(1).lower()
            table.setdefault(dll, [])
            continue
        # "\t<vma>  <hint>  <name>" under the DLL; ordinal-only imports have no name.
        entry = re.match(r"\s+[0-9a-fA-F]{4,}\s+\d+\s+(\S+)\s*$", line)
        if dll and entry:
            table[dll].append(entry.group(1))
        elif line and not line[0].isspace():
            dll = None  # the next part of objdump's listing
    return table


def read_missing(path):
    """Patterns of DLL names (with a dot) and function names, '#' starts a comment."""
    dlls, functions = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            name = line.split("#", 1)[0].strip()
            if name:
                (dlls if "." in name else functions).append(name.lower())
    return dlls, set(functions)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--missing", required=True, help="what the oldest system lacks")
    parser.add_argument("binaries", nargs="+")
    args = parser.parse_args()
    missing_dlls, missing_functions = read_missing(args.missing)
    errors = []
    for binary in args.binaries:
        name = os.path.basename(binary)
        table = imports(args.objdump, binary)
        if not table:
            errors.append(f"{name}: no import table found")
        for dll, functions in sorted(table.items()):
            if any(fnmatch.fnmatch(dll, pattern) for pattern in missing_dlls):
                errors.append(f"{name}: imports {dll}")
            for function in functions:
                if function.lower() in missing_functions:
                    errors.append(f"{name}: imports {dll}!{function}")
        count = sum(len(f) for f in table.values())
        print(f"{name}: {count} functions from {len(table)} DLLs")
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
