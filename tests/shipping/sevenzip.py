"""Listing archives and Windows binaries with 7-Zip (Debian 7zip: 7zz, or p7zip-full: 7z)."""
import shutil
import subprocess
import sys


def tool():
    for name in ("7zz", "7z", "7za"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("7-Zip is needed: Debian's 7zip or p7zip-full")


def entries(archive):
    """The items of an archive as dicts of 7-Zip's technical listing (-slt), with "/" paths."""
    out = subprocess.run([tool(), "l", "-slt", "-ba", archive], check=True, capture_output=True,
                         text=True, errors="replace").stdout
    items, item = [], {}
    for line in out.splitlines():
        if not line.strip():
            if item:
                items.append(item)
            item = {}
            continue
        key, sep, value = line.partition(" = ")
        if sep:
            item[key] = value
    if item:
        items.append(item)
    for it in items:
        it["Path"] = it.get("Path", "").replace("\\", "/")
    return items


def extract(archive, path):
    """The bytes of one item of an archive."""
    return subprocess.run([tool(), "e", "-so", archive, path], check=True,
                          capture_output=True).stdout
