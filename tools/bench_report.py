#!/usr/bin/env python3
"""Turns the native benchmark results (Google Benchmark JSON) and the Wine driver's figures into
one table of the performance budgets, and draws the completion pass and the dropdown fill against
the number of candidates as an SVG, and the keystroke under Wine against the number of candidates
as another.

    bench_report.py native.json wine.txt plot.svg [keystroke.svg]
"""
import json
import math
import sys


def load_native(path):
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        # CPU time: each figure is one thread's work, and on a shared machine the wall clock
        # counts the other programs' turns too.
        runs[name] = dict(b, ms=b["cpu_time"] * to_ms)
    return runs


def load_wine(path):
    figures = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                figures[parts[0]] = float(parts[1])
    return figures


def row(rows, where, figure, value, unit, base_name, base, budget, absolute=None):
    ratio = value / base if base and base > 0 and value >= 0 else float("nan")
    if math.isnan(value):
        return
    holds = ratio <= budget if budget else True
    if absolute is not None:
        holds = holds and value < absolute[0]
    budget_text = []
    if budget:
        budget_text.append(f"<= {budget:g}x")
    if absolute is not None:
        budget_text.append(f"< {absolute[0]:g} {absolute[1]}")
    rows.append((where, figure, f"{value:.3f} {unit}", f"{base:.3f} {unit}" if base else "",
                 base_name, f"{ratio:.2f}x" if not math.isnan(ratio) else "",
                 " and ".join(budget_text), "yes" if holds else "NO"))


def table(native, wine):
    rows = []
    n = lambda name: native.get(name, {}).get("ms", float("nan"))
    row(rows, "native", "completion pass, 100k candidates", n("BM_CompletionPassBudget/100000"),
        "ms", "prefix scan", n("BM_PrefixScanBaseline/100000"), 3, (1, "ms"))
    row(rows, "native", "completion pass, 100k all matching",
        n("BM_CompletionPassAllMatchBudget/100000"), "ms", "prefix scan",
        n("BM_PrefixScanBaselineAllMatch/100000"), 3, (1, "ms"))
    row(rows, "native", "completion pass after one more character, 100k candidates",
        n("BM_CompletionPassOneMoreBudget/100000"), "ms", "prefix scan",
        n("BM_PrefixScanBaseline/100000"), 3, (1, "ms"))
    row(rows, "native", "completion pass after one more character, 100k all matching",
        n("BM_CompletionPassOneMoreAllMatchBudget/100000"), "ms", "prefix scan",
        n("BM_PrefixScanBaselineAllMatch/100000"), 3, (1, "ms"))
    other = "list of other matches, 100k aliases + 5k plug-in strings"
    base = n("BM_OtherMatchesBaseline/100000")
    row(rows, "native", f"{other}, one more character", n("BM_OtherMatchesPassBudget/100000"),
        "ms", "prefix scan", base, 3, (1, "ms"))
    row(rows, "native", f"{other}, built afresh", n("BM_OtherMatchesPassFreshBudget/100000"), "ms",
        "prefix scan", base, 3, (1, "ms"))
    row(rows, "native", f"{other}, built afresh, the list switched off",
        n("BM_OtherMatchesOffPass/100000"), "ms", "prefix scan", base, 3, (1, "ms"))
    row(rows, "native", f"{other}, two common letters",
        n("BM_OtherMatchesPassCommonLetters/100000"), "ms", "prefix scan", base, None, (1, "ms"))
    row(rows, "native", f"{other}, first after the aliases changed",
        n("BM_OtherMatchesFirstPass/100000"), "ms", "prefix scan", base, None)
    row(rows, "native", "alias file load, 100k lines", n("BM_AliasFileLoad/100000"), "ms",
        "one read", n("BM_ReadBaseline/100000"), 3)
    row(rows, "native", "alias file save, 100k lines", n("BM_AliasFileSave/100000"), "ms",
        "one write", n("BM_WriteBaseline/100000"), 3)
    row(rows, "native", "history add and save, 10k (MaxHistory)",
        n("BM_HistoryAddAndSave/10000"), "ms", "", 0, None, (2, "ms"))
    w = lambda key: wine.get(key, float("nan"))
    row(rows, "Wine", "start-up and exit, 10k aliases + 10k history", w("startup_korvex_ms"), "ms",
        "bare tray program", w("startup_bare_floor_ms"), 1.1)
    row(rows, "Wine", "start-up and exit, 100k aliases + 100k history", w("startup_korvex_100k_ms"),
        "ms", "bare tray program", w("startup_bare_floor_ms"), 1.15)
    row(rows, "Wine", "start-up and exit, 10k aliases + 10k history", w("startup_korvex_ms"), "ms",
        "the project's floor", w("startup_floor_ms"), 1.1)
    row(rows, "Wine", "peak working set", w("peak_ws_korvex_kib") / 1024, "MiB", "floor",
        w("peak_ws_floor_kib") / 1024, 1.3)
    row(rows, "Wine", "peak pagefile usage", w("peak_pf_korvex_kib") / 1024, "MiB", "floor",
        w("peak_pf_floor_kib") / 1024, 1.3)
    row(rows, "Wine", "hotkey to the typed character on the screen (RereadHotKey on)",
        w("hotkey_korvex_ms"), "ms", "floor console", w("hotkey_floor_ms"), 1.1)
    for n, budget, absolute in [("1k", None, None), ("10k", 1.5, None), ("100k", 3, (5, "ms"))]:
        row(rows, "Wine", f"keystroke to its completion on the screen, {n} aliases all matching",
            w(f"keystroke_korvex_{n}_ms"), "ms", "floor console's echo", w("keystroke_floor_ms"),
            budget, absolute)
    row(rows, "Wine", "keystroke to its completion on the screen, 100k aliases + 5k Start menu "
        "shortcuts", w("keystroke_korvex_100k_startmenu_ms"), "ms", "floor console's echo",
        w("keystroke_floor_ms"), 3, (5, "ms"))
    row(rows, "Wine", "Start menu catalog built on the plug-in's thread, 5k shortcuts",
        w("startmenu_catalog_5k_ms"), "ms", "", 0, None)
    for n, budget in [("10k", None), ("100k", 1.25)]:
        row(rows, "Wine", f"peak working set above the bare floor, {n} + {n}, typed",
            (w(f"peak_ws_korvex_keystroke_{n}_kib") - w("peak_ws_bare_floor_keystroke_kib")) / 1024,
            "MiB", "data files", w(f"data_files_keystroke_{n}_kib") / 1024, budget)
    row(rows, "Wine", "Alt+Down to shown list, 20k history lines",
        w("altdown_history20000_ms"), "ms", "10 lines", w("altdown_history10_ms"), 1.2)
    row(rows, "Wine", "Alt+Down to shown list, 20k history lines",
        w("altdown_history20000_ms"), "ms", "11 lines (scroll bar)", w("altdown_history11_ms"), 1.2)
    return rows


def breakdown(native, wine):
    """Where start-up time and memory go: each variant differs from the full start by one part."""
    w = lambda key: wine.get(key, float("nan"))
    full = w("startup_korvex_ms")
    lines = [
        ("bare tray program", w("startup_bare_floor_ms")),
        ("the project's floor (also comctl32 and ole32)", w("startup_floor_ms")),
        ("Korvex, no data, shipped plug-ins", w("startup_korvex_nodata_ms")),
        ("Korvex, 10k aliases only", w("startup_korvex_aliasesonly_ms")),
        ("Korvex, 10k history only", w("startup_korvex_historyonly_ms")),
        ("Korvex, 10k + 10k, no plug-ins", w("startup_korvex_noplugins_ms")),
        ("Korvex, 10k + 10k, shipped plug-ins", full),
        ("Korvex, 100k + 100k, shipped plug-ins", w("startup_korvex_100k_ms")),
    ]
    out = ["| start-up variant (Wine) | ms |", "|---|---:|"]
    out += [f"| {name} | {value:.1f} |" for name, value in lines]
    mem = native.get("BM_MemoryHeld/10000/iterations:1", {})
    if mem:
        out += ["", "| held in memory (native, 10k lines each) | bytes |", "|---|---:|"]
        for key, label in [("alias_file_bytes", "alias file"), ("alias_list_bytes", "alias list"),
                           ("history_file_bytes", "history file"), ("history_bytes", "history list"),
                           ("candidate_bytes", "candidates of a pass all 20k lines match")]:
            out.append(f"| {label} | {mem.get(key, float('nan')):,.0f} |")
    n = lambda name: native.get(name, {}).get("ms", float("nan"))
    out += ["", "| alias file load, 100k lines (native) | ms |", "|---|---:|"]
    for label, name in [("one read", "BM_ReadBaseline/100000"),
                        ("one read and one std::string per line",
                         "BM_ReadAndLineStringsBaseline/100000"),
                        ("the alias list's load", "BM_AliasFileLoad/100000")]:
        out.append(f"| {label} | {n(name):.3f} |")
    out += ["", "| peak memory (Wine) | working set MiB | pagefile MiB |", "|---|---:|---:|"]
    for who, key in [("bare tray program", "bare_floor"), ("the project's floor", "floor"),
                     ("Korvex, no data", "korvex_nodata"), ("Korvex, 10k + 10k", "korvex"),
                     ("Korvex, 100k + 100k", "korvex_100k")]:
        out.append(f"| {who} | {w('peak_ws_' + key + '_kib') / 1024:.1f} | "
                   f"{w('peak_pf_' + key + '_kib') / 1024:.1f} |")
    out += ["", "| typed and closed (Wine), aliases all matching | peak working set MiB "
            "| data files MiB |", "|---|---:|---:|",
            f"| bare floor console, typed | {w('peak_ws_bare_floor_keystroke_kib') / 1024:.1f} | |"]
    for n in ["1k", "10k", "100k"]:
        out.append(f"| Korvex, {n} + {n} | {w(f'peak_ws_korvex_keystroke_{n}_kib') / 1024:.1f} | "
                   f"{w(f'data_files_keystroke_{n}_kib') / 1024:.1f} |")
    return out


def series(native, prefix):
    points = []
    for name, b in native.items():
        if name.startswith(prefix + "/"):
            try:
                points.append((int(name.split("/")[1]), b["ms"]))
            except ValueError:
                pass
    return sorted(points)


def finish_svg(out, curves, px, py, width, right, top, path):
    """Draws each curve (label, points, colour, marked) with its legend entry on the right, then
    writes the picture; a curve without points keeps its place in the legend empty."""
    for i, (label, s, colour, marked) in enumerate(curves):
        if not s:
            continue
        d = " ".join(f"{'M' if j == 0 else 'L'}{px(x):.1f},{py(y):.1f}" for j, (x, y) in enumerate(s))
        out.append(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="2"/>')
        if marked:
            for x, y in s:
                out.append(f'<circle cx="{px(x):.1f}" cy="{py(y):.1f}" r="3" fill="{colour}"/>')
        ly = top + 10 + i * 18
        out.append(f'<line x1="{width - right + 10}" y1="{ly}" x2="{width - right + 30}" '
                   f'y2="{ly}" stroke="{colour}" stroke-width="2"/>')
        out.append(f'<text x="{width - right + 35}" y="{ly + 4}">{label}</text>')
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def svg(native, path):
    curves = [
        ("completion pass", series(native, "BM_CompletionPassBudget"), "#1f77b4"),
        ("completion pass, all matching", series(native, "BM_CompletionPassAllMatchBudget"),
         "#d62728"),
        ("one more character, all matching",
         series(native, "BM_CompletionPassOneMoreAllMatchBudget"), "#9467bd"),
        ("prefix scan baseline", series(native, "BM_PrefixScanBaseline"), "#7f7f7f"),
        ("prefix scan baseline, all matching", series(native, "BM_PrefixScanBaselineAllMatch"),
         "#bcbd22"),
        ("dropdown items (history)", series(native, "BM_DropDownItemsHistory"), "#2ca02c"),
        ("other matches, + 5k plug-in strings", series(native, "BM_OtherMatchesPassBudget"),
         "#ff7f0e"),
        ("other matches, built afresh", series(native, "BM_OtherMatchesPassFreshBudget"),
         "#8c564b"),
        ("prefix scan of the same", series(native, "BM_OtherMatchesBaseline"), "#17becf"),
    ]
    pts = [p for _, s, _ in curves for p in s if p[1] > 0]
    if not pts:
        return
    width, height, left, right, top, bottom = 760, 460, 70, 270, 30, 50
    xs = [math.log10(x) for x, _ in pts]
    ys = [math.log10(y) for _, y in pts]
    x0, x1 = math.floor(min(xs)), math.ceil(max(xs))
    y0, y1 = math.floor(min(ys)), math.ceil(max(ys))
    px = lambda x: left + (math.log10(x) - x0) / max(x1 - x0, 1) * (width - left - right)
    py = lambda y: height - bottom - (math.log10(y) - y0) / max(y1 - y0, 1) * (height - top - bottom)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{left}" y="18" font-size="13">Native time per call against the number of '
           f'candidates (log-log)</text>']
    for e in range(x0, x1 + 1):
        x = px(10 ** e)
        out.append(f'<line x1="{x:.1f}" y1="{top}" x2="{x:.1f}" y2="{height - bottom}" '
                   f'stroke="#ddd"/>')
        out.append(f'<text x="{x:.1f}" y="{height - bottom + 15}" text-anchor="middle">'
                   f'{10 ** e:,}</text>')
    for e in range(y0, y1 + 1):
        y = py(10 ** e)
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{width - right}" y2="{y:.1f}" '
                   f'stroke="#ddd"/>')
        out.append(f'<text x="{left - 5}" y="{y + 4:.1f}" text-anchor="end">{10 ** e:g} ms</text>')
    out.append(f'<text x="{(left + width - right) / 2}" y="{height - 12}" text-anchor="middle">'
               f'candidates</text>')
    curves = [(label, [p for p in s if p[1] > 0], colour, True) for label, s, colour in curves]
    finish_svg(out, curves, px, py, width, right, top, path)


def keystroke_svg(wine, path):
    """Keystroke to its completion on the screen under Wine against the number of candidates,
    with the floor console's echo of the same character."""
    points = [(n, wine.get(f"keystroke_korvex_{k}_ms", float("nan")))
              for n, k in [(1000, "1k"), (10000, "10k"), (100000, "100k")]]
    points = [(n, ms) for n, ms in points if ms > 0]
    floor = wine.get("keystroke_floor_ms", float("nan"))
    if not points or not floor > 0:
        return
    width, height, left, right, top, bottom = 720, 360, 70, 230, 30, 50
    y1 = max([ms for _, ms in points] + [floor, 5.0]) * 1.15
    px = lambda n: left + (math.log10(n) - 3) / 2 * (width - left - right)
    py = lambda ms: height - bottom - ms / y1 * (height - top - bottom)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{left}" y="18" font-size="13">Keystroke to its completion on the screen '
           f'(Wine, median) against the candidates</text>']
    for n in (1000, 10000, 100000):
        x = px(n)
        out.append(f'<line x1="{x:.1f}" y1="{top}" x2="{x:.1f}" y2="{height - bottom}" '
                   f'stroke="#ddd"/>')
        out.append(f'<text x="{x:.1f}" y="{height - bottom + 15}" text-anchor="middle">'
                   f'{n:,}</text>')
    step = 1 if y1 <= 10 else 5
    for ms in range(0, int(y1) + 1, step):
        y = py(ms)
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{width - right}" y2="{y:.1f}" '
                   f'stroke="#ddd"/>')
        out.append(f'<text x="{left - 5}" y="{y + 4:.1f}" text-anchor="end">{ms} ms</text>')
    out.append(f'<text x="{(left + width - right) / 2}" y="{height - 12}" text-anchor="middle">'
               f'aliases, all matching the typed character</text>')
    curves = [("Korvex", points, "#d62728"),
              ("floor console's echo", [(1000, floor), (100000, floor)], "#7f7f7f"),
              ("3x the echo", [(1000, 3 * floor), (100000, 3 * floor)], "#bcbd22"),
              ("5 ms", [(1000, 5.0), (100000, 5.0)], "#9467bd")]
    finish_svg(out, [(label, s, colour, label == "Korvex") for label, s, colour in curves], px, py,
               width, right, top, path)


def main():
    native = load_native(sys.argv[1])
    wine = load_wine(sys.argv[2])
    print("| where | figure | Korvex | floor / baseline | against | ratio | budget | holds |")
    print("|---|---|---:|---:|---|---:|---|---|")
    for r in table(native, wine):
        print("| " + " | ".join(r) + " |")
    if wine.get("hotkey_failed_rounds"):
        print(f"\nHotkey rounds left out, the window unpainted on the screen for 2 s: "
              f"{wine['hotkey_failed_rounds']:.0f}")
    print()
    print("\n".join(breakdown(native, wine)))
    svg(native, sys.argv[3])
    if len(sys.argv) > 4:
        keystroke_svg(wine, sys.argv[4])


if __name__ == "__main__":
    main()
