#!/usr/bin/env python3
"""Prints one table from the JSON results of the benchmark programs: each figure beside its floor
and the ratio. A benchmark NAME pairs with NAME_Floor; the pairs below are named explicitly."""
import json
import sys

# figure, floor (a benchmark, or None for an absolute target in ms), target ratio or ms, label
PAIRS = [
    ("BM_ConfiguratorStartup", "BM_MinimalWindow", 1.3, "start-up to main window shown"),
    ("BM_ShowReceiveEditor", None, 50.0, "receive editor shown, 250 rows"),
    ("BM_OkChecksAndSave", None, 50.0, "receive editor OK: checks and save"),
    ("BM_ReadBusLog_1M", None, 1000.0, "bus log of 1 million frames read"),
    ("BM_Process_Learn_1M", "BM_Process_LearnFloor_1M", 2.0,
     "cf40718 learn, 1 million frames (process)"),
    ("BM_DataMap250", None, 5.0, "data map of 250 rows built"),
    ("BM_FieldPanelRefresh", None, 2.0, "a keystroke in Start Byte: grid, notes and panel, 250 rows"),
    ("BM_FieldPanelAlone", None, 2.0, "field panel refresh per keystroke (the panel alone), 250 rows"),
    ("BM_Decode1000Fields", None, 0.2, "1000 fields decoded (5 million a second)"),
]

# Plain figures, with no target: commands of a few milliseconds that nobody waiting for a device
# update can feel. floor_write, the C pair writer, is there for scale.
PLAIN = [
    ("BM_Process_BuildImages_Changed",
     "cf40718 build-images, 250 rows changed: pair and record written (process)"),
    ("BM_Process_BuildImages", "cf40718 build-images, 250 rows unchanged (process)"),
    ("BM_Process_Check", "cf40718 check, 250 rows (process)"),
    ("BM_Process_Diff", "cf40718 diff, 250 rows (process)"),
    ("BM_Process_Restore", "cf40718 restore, 250 rows (process)"),
    ("BM_Process_CFloor", "floor_write, the C pair writer (process)"),
]

# Memory that must not grow with the input: figure, smaller input, counter, MB more allowed, label
GROWTH = [
    ("BM_ReadBusLog_1M", "BM_ReadBusLog_10k", "growth_MB", 1.0,
     "bus log memory, 1 million vs 10 thousand frames"),
]

# Listening to the bus, per live path: frames a second against 20 times a saturated NMEA 2000
# bus (1,900 frames a second), no frame lost, CPU time per frame, memory growth as the capture grows.
LISTEN = [
    ("BM_Listen_VirtualCan", "listen, virtual CAN adapter"),
    ("BM_Listen_Tcp", "listen, gateway over TCP"),
    ("BM_Listen_Udp", "listen, gateway over UDP"),
    ("BM_Listen_Serial", "listen, serial gateway (pseudo-terminal)"),
]
LISTEN_RATE = 20 * 1900
LISTEN_GROWTH_MB = 2.0

UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(paths):
    runs, counters = {}, {}
    global ALL_COUNTERS
    ALL_COUNTERS = {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        medians = {b["run_name"].split("/")[0] for b in data.get("benchmarks", [])
                   if b.get("aggregate_name") == "median"}
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            name = b["name"].split("/")[0]
            # A benchmark timed in several runs counts by its median, otherwise by its one run.
            if name in medians:
                if b.get("aggregate_name") != "median":
                    continue
            elif b.get("run_type", "iteration") != "iteration":
                continue
            runs[name] = b["real_time"] * UNIT_TO_MS[b.get("time_unit", "ns")]
            counters[name] = {k: v for k, v in b.items() if k.endswith("_MB")}
            ALL_COUNTERS[name] = b
    return runs, counters


def fmt_ms(v):
    return f"{v:.3f} ms" if v < 10 else f"{v:.1f} ms"


def main():
    runs, counters = load(sys.argv[1:])
    rows = []
    for fig, floor, target, label in PAIRS:
        if fig not in runs:
            continue
        if floor:
            floor_ms = runs.get(floor)
            if not floor_ms:
                continue
            where = floor[3:]
            ratio = runs[fig] / floor_ms
            rows.append((label, fmt_ms(runs[fig]), fmt_ms(floor_ms) + " (" + where + ")",
                         f"{ratio:.2f}", f"<= {target}", ratio <= target))
            for key in sorted(counters.get(fig, {})):
                if key in counters.get(floor, {}) and counters[floor][key]:
                    r = counters[fig][key] / counters[floor][key]
                    rows.append((label + ", " + key.replace("_MB", "").replace("_", " ") + " memory",
                                 f"{counters[fig][key]:.1f} MB", f"{counters[floor][key]:.1f} MB",
                                 f"{r:.2f}", f"<= {target}", r <= target))
        else:
            ratio = runs[fig] / target
            rows.append((label, fmt_ms(runs[fig]), f"{target:.0f} ms (target)", f"{ratio:.2f}",
                         "<= 1", ratio <= 1))
    for fig, label in PLAIN:
        if fig in runs:
            rows.append((label, fmt_ms(runs[fig]), "", "", "", None))
    for fig, base, key, extra, label in GROWTH:
        a = counters.get(fig, {}).get(key)
        b = counters.get(base, {}).get(key)
        if a is None or b is None:
            continue
        rows.append((label, f"{a:.1f} MB", f"{b:.1f} MB ({base[3:]})", f"+{a - b:.1f} MB",
                     f"<= +{extra:.0f} MB", a - b <= extra))
    for name, label in LISTEN:
        b = ALL_COUNTERS.get(name)
        if not b:
            continue
        fps, lost = b.get("frames_per_s", 0), b.get("lost", 0)
        rows.append((label + ", 100 thousand frames", f"{fps:.0f} frames/s, {lost:.0f} lost",
                     f"{LISTEN_RATE} frames/s (20x a full bus)", f"{fps / LISTEN_RATE:.2f}",
                     ">= 1, none lost", fps >= LISTEN_RATE and lost == 0))
        rows.append((label + ", CPU per frame", f"{b.get('cpu_us_per_frame', 0):.2f} us", "", "",
                     "", None))
        g = b.get("growth_MB", 0)
        rows.append((label + ", memory 10 thousand to 100 thousand frames", f"+{g:.1f} MB", "",
                     "", f"<= +{LISTEN_GROWTH_MB:.0f} MB", g <= LISTEN_GROWTH_MB))
    for name in sorted(runs):
        floor = name + "_Floor"
        if floor in runs:
            ratio = runs[name] / runs[floor]
            rows.append((name[3:].replace("_", " "), fmt_ms(runs[name]),
                         fmt_ms(runs[floor]) + " (same bytes, no parsing)", f"{ratio:.2f}", "", None))
    head = ("figure", "value", "floor", "ratio", "target", "")
    table = [head] + [(a, b, c, d, e, "" if ok is None else ("met" if ok else "NOT met"))
                      for a, b, c, d, e, ok in rows]
    widths = [max(len(r[i]) for r in table) for i in range(len(head))]
    for i, r in enumerate(table):
        print("  ".join(c.ljust(widths[j]) for j, c in enumerate(r)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))


if __name__ == "__main__":
    main()
