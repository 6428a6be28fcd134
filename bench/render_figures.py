#!/usr/bin/env python3
"""Writes measured figures into the docs' generated sections.

    render_figures.py --command TEXT --doc FILE [--doc FILE...] RESULT.json...

Each RESULT is the JSON of a Google Benchmark program (--benchmark_out), the
browser test's figures or the test command's timing. A doc's generated section
lies between the lines "<!-- measured: NAME -->" and "<!-- end measured: NAME
-->"; NAME is the benchmark program's name less "tavrel-bench-" (undo, rules,
...), web-sizes and web-times for the browser test, test-command and
test-command-quick for the test command. Sections without a result are left as
they are, so a run of some benchmarks rewrites only theirs. Each table says
which command measured it, when, and on how many cores under what load.
"""

import argparse
import datetime
import json
import os
import re
import sys


class Malformed(Exception):
    """A result or a doc this script cannot read; the message names it."""


# The keys Google Benchmark writes for every run; any other number is a counter.
RUN_KEYS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time",
    "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "error_occurred",
    "error_message", "label",
}


def number(value):
    """A figure to three significant digits, without exponents."""
    if value == 0:
        return "0"
    size = abs(value)
    if float(value).is_integer() and size >= 1:
        return f"{int(value):,}"
    if size >= 100:
        return f"{value:,.0f}"
    if size >= 10:
        return f"{value:.1f}"
    if size >= 1:
        return f"{value:.2f}"
    return f"{value:.3g}"


def field(record, key, kind, where):
    if key not in record:
        raise Malformed(f"{where} has no {key}")
    value = record[key]
    # JSON's true and false are no figures, though Python counts them as ints.
    if not isinstance(value, kind) or isinstance(value, bool):
        raise Malformed(f"{where}: {key} is {json.dumps(value)}, not {kind_name(kind)}")
    return value


def kind_name(kind):
    return {str: "text", list: "a list", dict: "an object"}.get(kind, "a number")


NUMBER = (int, float)


def numbers(record, key, where):
    values = field(record, key, list, where)
    if not all(isinstance(v, NUMBER) and not isinstance(v, bool) for v in values):
        raise Malformed(f"{where}: {key} holds something other than numbers")
    return values


def stamp(command, context, where):
    date = field(context, "date", str, where)
    try:
        when = datetime.datetime.fromisoformat(date).astimezone(datetime.timezone.utc)
    except ValueError:
        raise Malformed(f"{where}: date {json.dumps(date)} is no ISO 8601 time") from None
    cores = field(context, "num_cpus", NUMBER, where)
    load = numbers(context, "load_avg", where)
    if len(load) != 3:
        raise Malformed(f"{where}: load_avg holds {len(load)} figures, not those of 1, 5 and 15 minutes")
    loads = ", ".join(f"{v:.1f}" for v in load)
    return (f"Measured by `{command}` on {when:%Y-%m-%d %H:%M} UTC, {cores} cores, "
            f"load average {loads} (1, 5, 15 minutes) as it started.")


def benchmark_table(path, result, command):
    context = field(result, "context", dict, path)
    runs = field(result, "benchmarks", list, path)
    program = os.path.basename(field(context, "executable", str, f"{path}: context"))
    if not runs:
        raise Malformed(f"{path}: no benchmarks (was a filter given that matches none?)")
    rows = []
    counters = []
    for index, run in enumerate(runs):
        where = f"{path}: benchmark {index + 1}"
        if not isinstance(run, dict):
            raise Malformed(f"{where} is no object")
        name = field(run, "name", str, where)
        where = f"{path}: benchmark {name}"
        if run.get("run_type", "iteration") != "iteration":
            continue
        if run.get("error_occurred"):
            rows.append((name, None, run.get("error_message", "failed"), {}))
            continue
        unit = field(run, "time_unit", str, where)
        times = (field(run, "real_time", NUMBER, where), field(run, "cpu_time", NUMBER, where),
                 unit, field(run, "iterations", NUMBER, where))
        values = {}
        for key, value in run.items():
            if key in RUN_KEYS:
                continue
            if not isinstance(value, NUMBER) or isinstance(value, bool):
                raise Malformed(f"{where}: counter {key} is {json.dumps(value)}, not a number")
            values[key] = value
            if key not in counters:
                counters.append(key)
        rows.append((name, times, None, values))
    heading = [f"`{program}`", "Time", "CPU", "Iterations"] + counters
    lines = [stamp(command, context, f"{path}: context"), "",
             "| " + " | ".join(heading) + " |", "|---" * len(heading) + "|"]
    for name, times, failure, values in rows:
        if times is None:
            cells = [f"failed: {failure}", "", ""] + [""] * len(counters)
        else:
            real, cpu, unit, iterations = times
            cells = [f"{number(real)} {unit}", f"{number(cpu)} {unit}", f"{iterations:,}"]
            cells += [number(values[key]) if key in values else "" for key in counters]
        lines.append(f"| {name} | " + " | ".join(cells) + " |")
    return {program.removeprefix("tavrel-bench-"): "\n".join(lines)}


def spread(times):
    ordered = sorted(times)
    middle = ordered[len(ordered) // 2]
    return f"{ordered[0]:.0f} to {ordered[-1]:.0f} ms, median {middle:.0f} ms"


def browser_tables(path, result, command):
    context = field(result, "context", dict, path)
    said = stamp(command, context, f"{path}: context")
    sizes = [said, "", "| | Raw | Gzipped |", "|---|---|---|"]
    for index, entry in enumerate(field(result, "files", list, path)):
        where = f"{path}: file {index + 1}"
        if not isinstance(entry, dict):
            raise Malformed(f"{where} is no object")
        name = field(entry, "name", str, where)
        raw = field(entry, "bytes", NUMBER, f"{path}: file {name}")
        packed = field(entry, "gzipped", NUMBER, f"{path}: file {name}")
        sizes.append(f"| `{name}` | {number(raw / 1000)} KB | {number(packed / 1000)} KB |")
    site = field(result, "site", dict, path)
    sizes.append(f"| the whole site | {number(field(site, 'bytes', NUMBER, f'{path}: site') / 1000)} KB"
                 f" | {number(field(site, 'gzipped', NUMBER, f'{path}: site') / 1000)} KB |")
    times = [said, "", "| From navigation, served from 127.0.0.1 | Loads | Time |", "|---|---|---|"]
    for key, what in (("game_start_ms", "the game starts"),
                      ("first_frame_ms", "the first frame, a first visit"),
                      ("return_first_frame_ms", "the first frame, a return visit"),
                      ("idle_frame_cpu_ms", "main-thread CPU of one idle frame")):
        measured = numbers(result, key, path)
        if not measured:
            times.append(f"| {what} | 0 | not measured in this run |")
        elif key == "idle_frame_cpu_ms":
            times.append(f"| {what} | {len(measured)} | "
                         + ", ".join(f"{v:.2f}" for v in measured) + " ms |")
        else:
            times.append(f"| {what} | {len(measured)} | {spread(measured)} |")
    return {"web-sizes": "\n".join(sizes), "web-times": "\n".join(times)}


def minutes(seconds):
    return f"{seconds // 60} min {seconds % 60} s"


def timing_table(path, result):
    context = field(result, "context", dict, path)
    tier = field(result, "tier", str, path)
    lines = [stamp(field(result, "command", str, path), context, f"{path}: context"), "",
             "| Step | Starts at | Takes |", "|---|---|---|"]
    steps = field(result, "steps", list, path)
    starts = []
    for index, entry in enumerate(steps):
        where = f"{path}: step {index + 1}"
        if not isinstance(entry, dict):
            raise Malformed(f"{where} is no object")
        starts.append((field(entry, "title", str, where), field(entry, "start_s", int, where)))
    if not starts:
        raise Malformed(f"{path}: no steps")
    for (title, start), (_, end) in zip(starts, starts[1:]):
        if end < start:
            raise Malformed(f"{path}: step {title} starts after the next one")
        lines.append(f"| {title} | {minutes(start)} | {minutes(end - start)} |")
    title, end = starts[-1]
    lines.append(f"| the whole run ({title}) | | {minutes(end)} |")
    return {"test-command" if tier == "all" else f"test-command-{tier}": "\n".join(lines)}


def tables_of(path, command):
    try:
        with open(path, encoding="utf-8") as file:
            result = json.load(file)
    except OSError as error:
        raise Malformed(f"{path}: {error.strerror}") from None
    except (json.JSONDecodeError, UnicodeDecodeError) as error:
        raise Malformed(f"{path}: not JSON ({error})") from None
    if not isinstance(result, dict):
        raise Malformed(f"{path}: not a JSON object")
    if result.get("kind") == "browser figures":
        # Written by every run of the browser test, whoever started it.
        return browser_tables(path, result, "scripts/web.sh test")
    if result.get("kind") == "test timing":
        return timing_table(path, result)
    if "benchmarks" not in result:
        raise Malformed(f"{path}: not Google Benchmark's JSON, the browser test's figures or the test"
                    " command's timing")
    return benchmark_table(path, result, command)


SECTION = re.compile(r"(<!-- measured: ([\w-]+) -->\n)(.*?)(<!-- end measured: \2 -->)", re.S)


def rewrite(text, tables, used):
    def replace(match):
        name = match.group(2)
        if name not in tables:
            return match.group(0)
        used.add(name)
        return match.group(1) + "\n" + tables[name] + "\n\n" + match.group(4)
    return SECTION.sub(replace, text)


def main(arguments):
    parser = argparse.ArgumentParser(description="Writes measured figures into the docs.")
    parser.add_argument("--command", required=True, help="the command that measured them")
    parser.add_argument("--doc", action="append", required=True, help="a doc with sections")
    parser.add_argument("results", nargs="+", help="Google Benchmark or browser figures JSON")
    options = parser.parse_args(arguments)
    try:
        tables = {}
        for path in options.results:
            tables.update(tables_of(path, options.command))
        used = set()
        texts = {}
        for doc in options.doc:
            try:
                with open(doc, encoding="utf-8") as file:
                    texts[doc] = rewrite(file.read(), tables, used)
            except OSError as error:
                raise Malformed(f"{doc}: {error.strerror}") from None
        unplaced = sorted(set(tables) - used)
        if unplaced:
            raise Malformed("no section in the docs for " + ", ".join(unplaced)
                            + " (add <!-- measured: NAME --> ... <!-- end measured: NAME -->)")
    except Malformed as error:
        print(f"render_figures.py: {error}", file=sys.stderr)
        return 1
    for doc, text in texts.items():
        with open(doc + ".new", "w", encoding="utf-8") as file:
            file.write(text)
        os.replace(doc + ".new", doc)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
