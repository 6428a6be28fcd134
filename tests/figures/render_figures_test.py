#!/usr/bin/env python3
"""The figures renderer on small results of a benchmark, the browser test and the
test command: the rows it writes into a doc's sections, the sections it leaves
alone, and the inputs it refuses.

    render_figures_test.py RENDERER FIXTURE_FOLDER
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

RENDERER, FIXTURES = sys.argv[1:3]

DOC = """# Figures

Hand-written words stay.

<!-- measured: undo -->
old undo table
<!-- end measured: undo -->

<!-- measured: idle -->
a table no result of this run replaces
<!-- end measured: idle -->

<!-- measured: rules -->
<!-- end measured: rules -->

<!-- measured: web-sizes -->
<!-- end measured: web-sizes -->

<!-- measured: web-times -->
<!-- end measured: web-times -->

<!-- measured: test-command -->
<!-- end measured: test-command -->

The goal stays too.
"""

EXPECTED = """# Figures

Hand-written words stay.

<!-- measured: undo -->

Measured by `scripts/figures.sh undo` on 2026-12-18 01:28 UTC, 15 cores, load average 10.0, 4.7, 4.1 (1, 5, 15 minutes) as it started.

| `tavrel-bench-undo` | Time | CPU | Iterations | moves | of_a_frame | items_per_second |
|---|---|---|---|---|---|---|
| UndoOnALongLine | 0.178 ms | 0.178 ms | 4,003 | 20,000 | 0.00355 |  |
| Replay/moves | 14.8 ms | 14.7 ms | 48 |  |  | 67,639,053 |
| IdleFrame/scale:1 | failed: needs an X display (DISPLAY) |  |  |  |  |  |

<!-- end measured: undo -->

<!-- measured: idle -->
a table no result of this run replaces
<!-- end measured: idle -->

<!-- measured: rules -->

Measured by `scripts/figures.sh undo` on 2026-12-18 01:29 UTC, 15 cores, load average 1.0, 2.0, 3.0 (1, 5, 15 minutes) as it started.

| `tavrel-bench-rules` | Time | CPU | Iterations |
|---|---|---|---|
| Feed | 14.8 ns | 14.8 ns | 47,086,951 |

<!-- end measured: rules -->

<!-- measured: web-sizes -->

Measured by `scripts/web.sh test` on 2026-12-18 02:01 UTC, 2 cores, load average 0.5, 1.2, 3.0 (1, 5, 15 minutes) as it started.

| | Raw | Gzipped |
|---|---|---|
| `tavrel.wasm` | 1,506 KB | 501 KB |
| `tavrel.js` | 156 KB | 37.0 KB |
| the whole site | 1,662 KB | 538 KB |

<!-- end measured: web-sizes -->

<!-- measured: web-times -->

Measured by `scripts/web.sh test` on 2026-12-18 02:01 UTC, 2 cores, load average 0.5, 1.2, 3.0 (1, 5, 15 minutes) as it started.

| From navigation, served from 127.0.0.1 | Loads | Time |
|---|---|---|
| the game starts | 2 | 72 to 143 ms, median 143 ms |
| the first frame, a first visit | 3 | 152 to 346 ms, median 210 ms |
| the first frame, a return visit | 0 | not measured in this run |
| main-thread CPU of one idle frame | 2 | 4.81, 4.79 ms |

<!-- end measured: web-times -->

<!-- measured: test-command -->

Measured by `TAVREL_JOBS=15 scripts/test.sh` on 2026-12-18 00:10 UTC, 15 cores, load average 12.0, 10.5, 9.2 (1, 5, 15 minutes) as it started.

| Step | Starts at | Takes |
|---|---|---|
| layout | 0 min 3 s | 1 min 2 s |
| the plain build's tests | 1 min 5 s | 7 min 45 s |
| the whole run (every test passed) | | 8 min 50 s |

<!-- end measured: test-command -->

The goal stays too.
"""


def load(name):
    with open(os.path.join(FIXTURES, name), encoding="utf-8") as file:
        return json.load(file)


class Render(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.doc = os.path.join(self.folder.name, "figures.md")
        with open(self.doc, "w", encoding="utf-8") as file:
            file.write(DOC)

    def tearDown(self):
        self.folder.cleanup()

    def result(self, name, content):
        path = os.path.join(self.folder.name, name)
        with open(path, "w", encoding="utf-8") as file:
            file.write(content if isinstance(content, str) else json.dumps(content))
        return path

    def render(self, *results):
        return subprocess.run([sys.executable, RENDERER, "--command", "scripts/figures.sh undo",
                               "--doc", self.doc, *results],
                              capture_output=True, text=True, check=False)

    def doc_text(self):
        with open(self.doc, encoding="utf-8") as file:
            return file.read()

    def test_rows_of_benchmarks_and_of_the_browser(self):
        # A program without counters: no column for them.
        plain = self.result("rules.json", {
            "context": {"date": "2026-12-18T01:29:00+00:00", "executable": "tavrel-bench-rules",
                        "num_cpus": 15, "load_avg": [1, 2, 3]},
            "benchmarks": [{"name": "Feed", "run_type": "iteration", "iterations": 47086951,
                            "real_time": 14.81, "cpu_time": 14.79, "time_unit": "ns"}]})
        results = [os.path.join(FIXTURES, name)
                   for name in ("benchmark.json", "browser.json", "test-timing.json")] + [plain]
        run = self.render(*results)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(self.doc_text(), EXPECTED)
        # Rendering the same results again changes nothing.
        self.assertEqual(self.render(*results).returncode, 0)
        self.assertEqual(self.doc_text(), EXPECTED)

    def test_malformed_results_are_refused_by_name_and_the_doc_kept(self):
        benchmark = load("benchmark.json")
        browser = load("browser.json")
        timing = load("test-timing.json")

        def changed(base, change):
            copy = json.loads(json.dumps(base))
            change(copy)
            return copy

        cases = [
            ("cut short", '{"context": {', "not JSON"),
            ("a list", [1, 2], "not a JSON object"),
            ("neither kind", {"context": {}}, "not Google Benchmark's JSON, the browser test's"),
            ("no runs", changed(benchmark, lambda r: r.update(benchmarks=[])), "no benchmarks"),
            ("run without a time",
             changed(benchmark, lambda r: r["benchmarks"][0].pop("real_time")),
             "benchmark UndoOnALongLine has no real_time"),
            ("counter of text",
             changed(benchmark, lambda r: r["benchmarks"][0].update(moves="many")),
             'counter moves is "many", not a number'),
            ("no load average", changed(benchmark, lambda r: r["context"].pop("load_avg")),
             "context has no load_avg"),
            ("a date of no time",
             changed(benchmark, lambda r: r["context"].update(date="yesterday")),
             'date "yesterday" is no ISO 8601 time'),
            ("two load averages",
             changed(browser, lambda r: r["context"].update(load_avg=[1, 2])),
             "load_avg holds 2 figures"),
            ("cores as text", changed(browser, lambda r: r["context"].update(num_cpus="2")),
             'num_cpus is "2", not a number'),
            ("a time of text",
             changed(browser, lambda r: r["first_frame_ms"].append("slow")),
             "first_frame_ms holds something other than numbers"),
            ("no site", changed(browser, lambda r: r.pop("site")), "has no site"),
            ("a step's start of text",
             changed(timing, lambda r: r["steps"][1].update(start_s="1 min")),
             'step 2: start_s is "1 min", not a number'),
            ("steps out of order", changed(timing, lambda r: r["steps"][1].update(start_s=600)),
             "step the plain build's tests starts after the next one"),
            ("no section for it",
             changed(benchmark, lambda r: r["context"].update(executable="tavrel-bench-newest")),
             "no section in the docs for newest"),
        ]
        for name, content, message in cases:
            with self.subTest(name):
                path = self.result("result.json", content)
                run = self.render(os.path.join(FIXTURES, "browser.json"), path)
                self.assertEqual(run.returncode, 1, run.stdout)
                self.assertIn(message, run.stderr)
                self.assertIn("result.json" if name != "no section for it" else "newest",
                              run.stderr)
                self.assertEqual(self.doc_text(), DOC)

    def test_a_missing_result_is_named(self):
        missing = os.path.join(self.folder.name, "gone.json")
        run = self.render(missing)
        self.assertEqual(run.returncode, 1)
        self.assertIn(f"{missing}: No such file or directory", run.stderr)
        self.assertEqual(self.doc_text(), DOC)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
