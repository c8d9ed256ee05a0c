#!/usr/bin/python3
"""The web page's figures, in Debian's headless chromium on this machine. Not a test: it
asserts nothing, it prints a table.

    tests/web/bench.py SITE [LOADS]

- the compressed transfer size of every file of the page (gzip -9 and brotli -q 11);
- navigation to a usable form: the median of LOADS cold loads (no HTTP cache, no service
  worker) from a local server, read from the Performance API, beside the same page as plain
  HTML: the same form and style sheet, no script and no WebAssembly;
- the same on a phone: the CPU slowed 4 times and DevTools' "Slow 4G" network (562.5 ms
  latency, 1.44 Mbit/s down, 675 kbit/s up), from a server that compresses what it sends
  with gzip as a web host does; the page cold (its first visit) and warm (opened again, from
  its service worker), beside the plain page cold. "Usable" is the later of the form's first
  paint and its taking input: the core started for the page, the document parsed for the
  plain one;
- "Расчитать" to the report shown, and the comparison's full recompute: medians of many.
"""

import gzip
import http.server
import io
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browser_test as bt  # noqa: E402


def sizes(site):
    rows = []
    for path in sorted(site.iterdir()):
        data = path.read_bytes()
        zipped = len(gzip.compress(data, 9))
        brotli = len(subprocess.run(["brotli", "-c", "-q", "11", str(path)], check=True,
                                    capture_output=True).stdout)
        rows.append((path.name, len(data), zipped, brotli))
    return rows


class GzipServer(bt.Server):
    """The site served as a web host serves it: each file compressed with gzip for a browser
    that takes it."""

    def __init__(self, site):
        self.paths = []
        directory = str(site)

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=directory, **kwargs)

            def log_message(self, *args):
                pass

            def send_head(self):
                path = self.translate_path(self.path)
                if pathlib.Path(path).is_dir():
                    path = str(pathlib.Path(path) / "index.html")
                if "gzip" not in self.headers.get("Accept-Encoding", "") or \
                        not pathlib.Path(path).is_file():
                    return super().send_head()
                data = gzip.compress(pathlib.Path(path).read_bytes(), 9)
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                return io.BytesIO(data)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.origin = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()


# DevTools' "Slow 4G" (which it called "Fast 3G" before): its figures with its own factors.
SLOW_4G = {"offline": False, "latency": 150 * 3.75, "downloadThroughput": 1.6e6 / 8 * 0.9,
           "uploadThroughput": 750e3 / 8 * 0.9}

PHONE_USABLE = """
const paint = performance.getEntriesByName('first-contentful-paint')[0];
const mark = performance.getEntriesByName('blockcalc-usable')[0];
const nav = performance.getEntriesByType('navigation')[0];
const input = mark ? mark.startTime : nav.domContentLoadedEventEnd;
if (!paint || !input) return null;
return Math.max(paint.startTime, input);
"""


def phone_times(driver, url, loads, ready, warm):
    """Navigations on a phone's CPU and network, each to a usable form. Cold: nothing kept
    from before; warm: the service worker answers, as on a second visit."""
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": not warm})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", SLOW_4G)
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
    times = []
    try:
        for _ in range(loads):
            driver.get("about:blank")
            driver.get(url)
            bt.WebDriverWait(driver, 60).until(lambda d: d.execute_script(ready))
            times.append(bt.WebDriverWait(driver, 10).until(
                lambda d: d.execute_script(PHONE_USABLE)))
    finally:
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                               {"offline": False, "latency": 0, "downloadThroughput": -1,
                                "uploadThroughput": -1})
    return times


def plain_page(site, folder):
    """The page without its script: the form as it is written, usable as soon as it is parsed."""
    html = (site / "index.html").read_text(encoding="utf-8")
    for script in ('<script src="blockcalc-core.js" defer></script>\n',
                   '<script src="blockcalc.js" defer></script>\n',
                   '<link rel="preload" href="blockcalc-core.wasm" as="fetch" type="application/wasm" crossorigin>\n'):
        html = html.replace(script, "")
    html = html.replace(" inert>", ">")
    (folder / "plain.html").write_text(html, encoding="utf-8")
    shutil.copy(site / "blockcalc.css", folder / "blockcalc.css")
    shutil.copy(site / "icon.svg", folder / "icon.svg")


USABLE = """
const mark = performance.getEntriesByName('blockcalc-usable')[0];
if (mark) return mark.startTime;
const nav = performance.getEntriesByType('navigation')[0];
return document.readyState === 'complete' || nav.domContentLoadedEventEnd > 0
    ? nav.domContentLoadedEventEnd : null;
"""


def load_times(driver, url, loads, ready):
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    times = []
    for _ in range(loads):
        driver.get("about:blank")
        driver.get(url)
        bt.WebDriverWait(driver, 10).until(lambda d: d.execute_script(ready))
        times.append(driver.execute_script(USABLE))
    return times


CALCULATE = """
const button = document.getElementById('ButtonCalc');
const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
const shown = [], painted = [];
for (let i = 0; i < 200; ++i) {
  document.getElementById('RichEdit').textContent = '';
  await frame();
  const start = performance.now();
  button.click();
  shown.push(performance.now() - start);
  await frame();
  painted.push(performance.now() - start);
}
return [shown, painted];
"""

COMPARE = """
const core = await BlockcalcCore();
const field = document.getElementById('Edit_b');
const core_times = [], page_times = [];
core._bc_compare(1);
for (let i = 0; i < 200; ++i) {
  const start = performance.now();
  core._bc_compare(1);
  core_times.push(performance.now() - start);
}
for (let i = 0; i < 200; ++i) {
  field.value = String(7 + (i % 2));
  const start = performance.now();
  field.dispatchEvent(new Event('input', {bubbles: true}));
  page_times.push(performance.now() - start);
}
return [core_times, page_times];
"""


def median(values):
    return statistics.median(values)


def main():
    site = pathlib.Path(sys.argv[1])
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    rows = sizes(site)
    print("| file | bytes | gzip -9 | brotli -q 11 |")
    print("|---|---|---|---|")
    for name, raw, zipped, brot in rows:
        print(f"| `{name}` | {raw:,} | {zipped:,} | {brot:,} |")
    total = [sum(r[i] for r in rows) for i in (1, 2, 3)]
    print(f"| all | {total[0]:,} | {total[1]:,} ({total[1] / 1024:.1f} KiB) | "
          f"{total[2]:,} ({total[2] / 1024:.1f} KiB) |")
    print()

    with tempfile.TemporaryDirectory() as folder:
        plain_page(site, pathlib.Path(folder))
        page_server = bt.Server(site)
        plain_server = bt.Server(folder)
        try:
            with bt.browser() as driver:
                # One load first, so that the browser's own start is not in the figures.
                bt.open_page(driver, page_server.origin)
                page = load_times(driver, page_server.origin + "/", loads,
                                  "return document.documentElement.dataset.ready === 'true'")
                plain = load_times(driver, plain_server.origin + "/plain.html", loads,
                                   "return document.readyState !== 'loading'")
            phone_loads = max(5, loads // 2)
            page_host = GzipServer(site)
            plain_host = GzipServer(folder)
            try:
                with bt.browser() as driver:
                    bt.open_page(driver, page_host.origin)
                    phone_cold = phone_times(driver, page_host.origin + "/", phone_loads,
                                             "return document.documentElement.dataset.ready === 'true'",
                                             warm=False)
                    driver.execute_script("await navigator.serviceWorker.ready;")
                    phone_warm = phone_times(driver, page_host.origin + "/", phone_loads,
                                             "return document.documentElement.dataset.ready === 'true'",
                                             warm=True)
                    phone_plain = phone_times(driver, plain_host.origin + "/plain.html",
                                              phone_loads,
                                              "return document.readyState !== 'loading'",
                                              warm=False)
            finally:
                page_host.stop()
                plain_host.stop()
            with bt.browser() as driver:
                bt.open_page(driver, page_server.origin)
                shown, painted = driver.execute_script(CALCULATE)
                bt.open_page(driver, page_server.origin)
                bt.element(driver, "MenuItem_Compare").click()
                core_times, page_times = driver.execute_script(COMPARE)
        finally:
            page_server.stop()
            plain_server.stop()
    print("| measure | page | plain HTML | goal |")
    print("|---|---|---|---|")
    print(f"| navigation to a usable form, median of {loads} cold loads | {median(page):.1f} ms | "
          f"{median(plain):.1f} ms | ≤ 150 ms |")
    print(f"| on a phone (CPU 4× slower, Slow 4G, gzip): navigation to a usable form, median of "
          f"{phone_loads} cold loads | {median(phone_cold):.0f} ms | {median(phone_plain):.0f} ms | "
          f"≤ 1,000 ms, ≤ 2× plain ({median(phone_cold) / median(phone_plain):.2f}×) |")
    print(f"| the same, opened again (from the service worker), median of {phone_loads} | "
          f"{median(phone_warm):.0f} ms | | ≤ 1,000 ms |")
    print(f"| \"Расчитать\" to the report in the page (median of 200) | {median(shown):.2f} ms | | "
          f"≤ 5 ms |")
    print(f"| \"Расчитать\" to the next frame painted (median of 200) | {median(painted):.2f} ms | | |")
    print(f"| the comparison's full recompute in the core, 12 estimates (median of 200) | "
          f"{median(core_times):.2f} ms | | ≤ 5 ms |")
    print(f"| a field typed with the comparison open: recompute and table shown (median of 200) | "
          f"{median(page_times):.2f} ms | | |")


if __name__ == "__main__":
    main()
