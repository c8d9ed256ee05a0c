#!/usr/bin/python3
"""The web page in a real browser: Debian's chromium, headless, driven by chromium-driver.

    tests/web/browser_test.py SITE [--axe AXE_JS] [--screenshots DIR] [-k NAME]

SITE is the built page (build-web/site). The estimates and the input rules come from the case
tables the desktop window's test reads too (tests/web/*.json). The last line is
"N passed, N failed".
"""

import argparse
import base64
import contextlib
import functools
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

HERE = pathlib.Path(__file__).resolve().parent
TESTS = []


def test(function):
    TESTS.append(function)
    return function


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}:\n  expected {expected!r}\n  actual   {actual!r}")


# --- the server and the browser -------------------------------------------------------------

class Server:
    """The site on the loopback, as http.server serves it; it notes every path asked for."""

    def __init__(self, site):
        self.paths = []
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=str(site), **kwargs)

            def log_message(self, *args):
                server.paths.append(self.path)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.origin = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium(downloads=None, width=1280, height=800, events=False):
    options = webdriver.ChromeOptions()
    if events:
        # The DevTools protocol's events, read back from the performance log.
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="blockcalc-chromium-")
    for flag in ["--headless=new", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--user-data-dir={profile}", f"--window-size={width},{height}",
                 "--lang=ru"]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.profile = profile
    viewport(driver, width, height)
    if downloads:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": str(downloads)})
    return driver


def viewport(driver, width, height):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1,
                            "mobile": width < 600})


def close(driver):
    driver.quit()
    shutil.rmtree(driver.profile, ignore_errors=True)


@contextlib.contextmanager
def browser(**kwargs):
    driver = chromium(**kwargs)
    try:
        yield driver
    finally:
        close(driver)


def open_page(driver, origin):
    driver.get(origin + "/")
    WebDriverWait(driver, 10).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))


# --- acting on the page as a user does ------------------------------------------------------

def element(driver, name):
    return driver.find_element(By.ID, name)


def type_into(driver, name, text):
    """Selects the field's text and types over it, key by key; a leading minus last, after
    Home, as the desktop's test types it (alone it would read as 0 at once)."""
    field = element(driver, name)
    check(field.is_enabled(), f"{name} is disabled: nothing can be typed into it")
    field.click()
    field.send_keys(Keys.CONTROL, "a")
    if text == "":
        field.send_keys(Keys.DELETE)
    sign_last = len(text) > 1 and text.startswith("-")
    for ch in (text[1:] if sign_last else text):
        field.send_keys(ch)
    if sign_last:
        field.send_keys(Keys.HOME, "-")


def act(driver, action):
    verb = action[0]
    if verb == "type":
        type_into(driver, action[1], action[2])
    elif verb == "pick":
        select = element(driver, action[1])
        check(select.is_enabled(), f"{action[1]} is disabled")
        Select(select).select_by_index(action[2])
    elif verb == "click":
        box = element(driver, action[1])
        check(box.is_enabled(), f"{action[1]} is disabled")
        box.click()
    elif verb == "step":
        field = element(driver, action[1])
        key = Keys.ARROW_UP if action[2] > 0 else Keys.ARROW_DOWN
        for _ in range(abs(action[2])):
            field.send_keys(key)
    elif verb == "leave":
        element(driver, action[1]).send_keys(Keys.TAB)
    elif verb == "open":
        open_file(driver, HERE.parent / "data" / action[1])
        WebDriverWait(driver, 5).until(lambda d: d.execute_script(
            "return document.title.includes(arguments[0]) || document.getElementById('ErrorBox').open",
            pathlib.Path(action[1]).stem))
    elif verb == "calculate":
        element(driver, "ButtonCalc").click()
    elif verb == "enter":
        element(driver, action[1]).send_keys(Keys.ENTER)
    else:
        raise ValueError(f"no such action {verb}")


def open_file(driver, path):
    """Chooses a file to open, as the chooser "Открыть…" brings up does."""
    element(driver, "FileOpen").send_keys(str(path))


def report_lines(driver):
    text = driver.execute_script("return document.getElementById('RichEdit').textContent")
    return text.split("\n") if text else []


def shut(driver, box, answer):
    """`answer()` shuts the box; returns once the page has acted on it. The box shuts at once,
    but its "close" event, on which the page acts, comes as a task of its own later: a
    listener added after the page's runs after it."""
    driver.execute_script("""
        window.boxShut = false;
        document.getElementById(arguments[0]).addEventListener(
            'close', () => { window.boxShut = true; }, { once: true });
    """, box)
    answer()
    WebDriverWait(driver, 10).until(lambda d: d.execute_script("return window.boxShut"))


def error_box(driver):
    """The error box's caption and text while it is open, then closed with its button."""
    if not driver.execute_script("return document.getElementById('ErrorBox').open"):
        return None
    shown = (element(driver, "ErrorBoxCaption").text, element(driver, "ErrorBoxText").text)
    shut(driver, "ErrorBox", element(driver, "ErrorBoxOk").click)
    return shown


STATE_SCRIPT = """
const state = {disabled: [], open: [], ticked: [], texts: {}, items: {}};
for (const el of document.querySelectorAll('#FormCalc input, #FormCalc select')) {
  if (!el.id) continue;
  if (el.disabled) state.disabled.push(el.id);
  if (el.type === 'checkbox') { if (el.checked) state.ticked.push(el.id); }
  else if (el.tagName === 'SELECT') state.items[el.id] = el.selectedIndex;
  else state.texts[el.id] = el.value;
}
for (const g of document.querySelectorAll('fieldset[data-counted]')) {
  const rows = [...g.querySelectorAll('.row')];
  if (rows.slice(1).every((r) => !r.hidden && r.offsetHeight > 0)) state.open.push(g.id);
}
return state;
"""


def form_state(driver, start):
    state = driver.execute_script(STATE_SCRIPT)
    texts = {k: v for k, v in state["texts"].items() if start["texts"].get(k) != v}
    items = {k: v for k, v in state["items"].items() if start["items"].get(k) != v}
    return {"disabled": sorted(state["disabled"]), "open": sorted(state["open"]),
            "ticked": sorted(state["ticked"]), "texts": texts, "items": items,
            "all_texts": state["texts"], "all_items": state["items"]}


# --- the tests ------------------------------------------------------------------------------

@test
def estimates_give_the_desktop_window_s_reports(ctx):
    """Every estimate of the shared table, typed into the page, gives the report lines and the
    error box the desktop window gives."""
    cases = json.loads((HERE / "estimates.json").read_text(encoding="utf-8"))["estimates"]
    failures = []
    with browser() as driver:
        for case in cases:
            open_page(driver, ctx.origin)
            error = None
            for action in case["do"]:
                act(driver, action)
                if action[0] in ("calculate", "enter", "open"):
                    shown = error_box(driver)
                    error = shown[1] if shown else None
                    if shown:
                        check_equal(shown[0], "blockcalc", f"{case['name']}: the error box's caption")
            if report_lines(driver) != case["report"] or error != case["error"]:
                failures.append(f"{case['name']}:\n  expected {case['report']!r} {case['error']!r}"
                                f"\n  actual   {report_lines(driver)!r} {error!r}")
    check(not failures, "\n".join(failures))
    ctx.note(f"{len(cases)} estimates as the desktop gives them")


@test
def input_rules_through_the_real_inputs(ctx):
    table = json.loads((HERE / "rules.json").read_text(encoding="utf-8"))
    start = table["start"]
    failures = []
    with browser() as driver:
        open_page(driver, ctx.origin)
        state = form_state(driver, start)
        check_equal(state["all_texts"], start["texts"], "the start texts")
        check_equal(state["all_items"], start["items"], "the start items")
        for case in table["rules"]:
            open_page(driver, ctx.origin)
            for action in case["do"]:
                act(driver, action)
            state = form_state(driver, start)
            expected = {k: (sorted(case[k]) if isinstance(case[k], list) else case[k])
                        for k in ("disabled", "open", "ticked", "texts", "items")}
            actual = {k: state[k] for k in expected}
            if actual != expected:
                failures.append(f"{case['name']}:\n  expected {expected}\n  actual   {actual}")
    check(not failures, "\n".join(failures))
    ctx.note(f"{len(table['rules'])} rule cases as the desktop shows them")


@test
def the_engine_runs_on_the_portable_80_bit_type(ctx):
    with browser() as driver:
        open_page(driver, ctx.origin)
        backend = driver.execute_script("""
            const core = await BlockcalcCore();
            const at = core._bc_backend();
            return new TextDecoder().decode(core.HEAPU8.subarray(at, at + core._bc_output_size()));
        """)
    check_equal(backend, "float80", "the engine's arithmetic")


@test
def labels_units_hints_and_the_site_link(ctx):
    with browser() as driver:
        open_page(driver, ctx.origin)
        names = driver.execute_script("""
            const out = {};
            for (const el of document.querySelectorAll('#FormCalc input[id], #FormCalc select')) {
              const label = [...el.labels].map((l) => l.textContent).join(' ');
              const hint = el.getAttribute('aria-describedby');
              out[el.id] = [label, hint ? document.getElementById(hint).textContent : null,
                            el.getAttribute('inputmode')];
            }
            return out;
        """)
        check_equal(len(names), 31, "the form's inputs")
        check_equal(names["Edit_b"][0], "Длина строения, м", "Edit_b's name")
        check_equal(names["Edit_S"][0], "Общая площадь стен, м2", "Edit_S's name")
        check_equal(names["CheckBox_WindowS"][0], "Ввести общую площадь окон", "the window box's name")
        check_equal(names["ComboBox_Brick"][0], "Размеры блока", "the block list's name")
        check_equal(names["Edit_h"][1],
                    "Введите параметр высота конструкции по углам.\nВ случае если высота стен "
                    "разная, укажите среднюю высоту (сложите высоты стен и поделите на их "
                    "количество).\nЕдиницы измерения — метры.", "Edit_h's hint")
        check_equal(names["Edit_b"][2], "decimal", "a size's keyboard")
        check_equal(sum(1 for v in names.values() if v[1]), 15, "the inputs with a hint")
        link = element(driver, "LabelSite")
        check_equal(link.get_attribute("href"),
                    "https://example.com/?utm_source=calc&utm_medium=win&utm_campaign=vardemolt"
                    "&utm_term=1.0.0.1", "the site link")
        check_equal(link.text, "example.com", "the site link's text")
        check_equal(driver.title, "Калькулятор полистиролбетонных блоков. Версия 1.0.0.1",
                    "the title")
        check_equal(driver.execute_script("return document.documentElement.lang"), "ru", "language")


@test
def keyboard_alone(ctx):
    """From the first Tab to the report, the alert and the comparison, without a mouse."""
    with browser() as driver:
        open_page(driver, ctx.origin)
        body = driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.TAB)
        active = lambda: driver.execute_script("return document.activeElement.id")
        tabs = 1
        while active() != "Edit_b" and tabs < 10:
            driver.switch_to.active_element.send_keys(Keys.TAB)
            tabs += 1
        check_equal(active(), "Edit_b", "the first field reached with Tab")
        outline = driver.execute_script(
            "return getComputedStyle(document.activeElement).outlineStyle")
        check(outline not in ("none", ""), f"the focused field shows no focus ({outline})")
        keys = driver.switch_to.active_element
        keys.send_keys(Keys.CONTROL, "a")
        keys.send_keys("10")
        # Through the building and the block to the gables' count: the disabled total field
        # is skipped.
        order = []
        for _ in range(14):
            driver.switch_to.active_element.send_keys(Keys.TAB)
            order.append(active())
            if active() == "CSpinEdit_FrontCount":
                break
        check_equal(order, ["Edit_a", "Edit_h", "CheckBox_S", "ComboBox_Brick", "Edit_BrickLong",
                            "Edit_BrickWidth", "Edit_BrickHeight", "Edit_BrickWeight",
                            "Edit_BrickPrice", "ComboBox_WallThickness",
                            "ComboBox_SolutionThickness", "ComboBox_Masonrymesh",
                            "CSpinEdit_FrontCount"], "the order Tab goes in")
        driver.switch_to.active_element.send_keys(Keys.ARROW_UP, Keys.ARROW_UP)
        driver.switch_to.active_element.send_keys(Keys.TAB)
        check_equal(active(), "Edit_FrontWidth", "Tab into the gables the count opened")
        driver.switch_to.active_element.send_keys(Keys.CONTROL, "a")
        driver.switch_to.active_element.send_keys("8", Keys.TAB, Keys.CONTROL, "a")
        driver.switch_to.active_element.send_keys("2,5", Keys.TAB)
        check_equal(active(), "CheckBox_FrontS", "the gables' box")
        driver.switch_to.active_element.send_keys(Keys.SPACE)
        check(element(driver, "CheckBox_FrontS").is_selected(), "Space ticks the box")
        driver.switch_to.active_element.send_keys(Keys.SPACE)
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        lines = report_lines(driver)
        check_equal(lines[:8], ["Периметр ограждающих конструкций: 36 м", "Площадь стен: 108 м2",
                                "", "Фронтоны: 2 шт", "Площадь фронтона: 10 м2",
                                "Общая площадь фронтонов: 20 м2", "", "Общая площадь стен: 128 м2"],
                    "the report after Enter")
        # A fault: the alert takes the focus, Enter closes it and the focus goes back.
        element(driver, "Edit_BrickHeight").send_keys(Keys.CONTROL, "a")
        driver.switch_to.active_element.send_keys("0", Keys.ENTER)
        check_equal(active(), "ErrorBoxOk", "the focus in the alert")
        shut(driver, "ErrorBox", lambda: driver.switch_to.active_element.send_keys(Keys.ENTER))
        check_equal(active(), "Edit_BrickHeight", "the focus back after the alert")
        check(not driver.execute_script("return document.getElementById('ErrorBox').open"),
              "the alert closed")
        # The comparison: opened from its button, sorted from a heading, closed with Esc.
        element(driver, "MenuItem_Compare").send_keys(Keys.ENTER)
        check_equal(active(), "CompareHeading", "the focus on the comparison")
        driver.switch_to.active_element.send_keys(Keys.TAB)
        driver.switch_to.active_element.send_keys(Keys.TAB)
        check_equal(driver.execute_script("return document.activeElement.dataset.column"), "0",
                    "the first heading reached with Tab")
        driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        check(not element(driver, "FormCompare").is_displayed(), "Esc closes the comparison")
        check_equal(active(), "MenuItem_Compare", "the focus back on its button")


@test
def enter_in_every_kind_of_input_and_esc_in_the_comparison(ctx):
    """Enter in a text field, a count, a list or a box calculates, as "Расчитать" does, and
    changes nothing of the input (no tick, no pick, no submitted form); Esc anywhere in the
    comparison closes it and gives the focus back to its button, as the window's Esc closes
    the comparison's window; elsewhere Esc and Enter leave the comparison alone."""
    inputs = [
        ("a size", [], "Edit_b"),
        ("a size in a group a count opened", [["type", "CSpinEdit_FrontCount", "1"]],
         "Edit_FrontWidth"),
        ("a count", [["type", "CSpinEdit_WindowCount", "2"]], "CSpinEdit_WindowCount"),
        ("the block list", [], "ComboBox_Brick"),
        ("the mesh list", [], "ComboBox_Masonrymesh"),
        ("a list in a group", [["type", "CSpinEdit_WindowCount", "2"]], "ComboBox_Window"),
        ("the total area box", [], "CheckBox_S"),
        ("a box in a group", [["type", "CSpinEdit_DoorCount", "1"]], "CheckBox_DoorS"),
    ]
    failures = []
    with browser() as driver:
        for name, actions, field in inputs:
            open_page(driver, ctx.origin)
            for action in actions:
                act(driver, action)
            driver.execute_script("window.__notReloaded = true")
            input_before = driver.execute_script(STATE_SCRIPT)
            driver.execute_script("document.getElementById(arguments[0]).focus()", field)
            driver.switch_to.active_element.send_keys(Keys.ENTER)
            shown = report_lines(driver)
            same_page = driver.execute_script("return window.__notReloaded === true")
            input_after = driver.execute_script(STATE_SCRIPT)
            element(driver, "ButtonCalc").click()
            if not (shown and shown == report_lines(driver) and same_page and
                    input_after == input_before):
                failures.append(f"Enter in {name} ({field}): report {shown[:1]}, "
                                f"the same page {same_page}, the input kept "
                                f"{input_after == input_before}")
        in_comparison = [
            ("its heading", "CompareHeading", None),
            ("a column's heading", None, "#TableCompare thead button"),
            ("a price", None, "#TableCompare tbody input"),
            ("the table's frame", None, ".table-frame"),
            ("Сохранить в CSV…", "ButtonSaveCsv", None),
            ("Закрыть", "ButtonCloseCompare", None),
        ]
        open_page(driver, ctx.origin)
        focus = ("const e = arguments[0] ? document.getElementById(arguments[0]) :"
                 " document.querySelector(arguments[1]);"
                 "e.focus(); return document.activeElement === e;")
        for name, id_, selector in in_comparison:
            element(driver, "MenuItem_Compare").click()
            check(driver.execute_script(focus, id_, selector), f"the focus on {name}")
            driver.switch_to.active_element.send_keys(Keys.ESCAPE)
            closed = not element(driver, "FormCompare").is_displayed()
            back = driver.execute_script("return document.activeElement.id")
            if not closed or back != "MenuItem_Compare":
                failures.append(f"Esc in {name}: closed {closed}, the focus on {back!r}")
        # A price typed for the form's own block, key by key (which adds that block's row
        # from the form), keeps the focus; Enter in it calculates nothing. Esc in the form is
        # not the comparison's.
        element(driver, "MenuItem_Compare").click()
        price = driver.find_element(By.CSS_SELECTOR, "#TableCompare tbody input")
        price.send_keys(Keys.CONTROL, "a")
        price.send_keys("150", Keys.ENTER)
        check_equal((report_lines(driver), price.get_attribute("value"),
                     element(driver, "FormCompare").is_displayed()), ([], "150", True),
                    "Enter in a price: the report, the price, the comparison")
        element(driver, "Edit_b").send_keys(Keys.ESCAPE)
        check(element(driver, "FormCompare").is_displayed(), "Esc in the form: comparing still")
    check(not failures, "\n".join(failures))
    ctx.note(f"Enter in {len(inputs)} inputs, Esc in {len(in_comparison)} places")


def comparison_rows(driver):
    return driver.execute_script("""
        return [...document.querySelectorAll('#TableCompare tbody tr')].map((tr) =>
          [...tr.cells].map((c) => { const i = c.querySelector('input'); return i ? i.value : c.firstChild ? c.firstChild.textContent : ''; }));
    """)


@test
def comparison_sorts_by_number_with_faults_last_and_takes_prices(ctx):
    downloads = pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-downloads-"))
    try:
        with browser(downloads=downloads) as driver:
            open_page(driver, ctx.origin)
            act(driver, ["pick", "ComboBox_Brick", 0])
            act(driver, ["type", "Edit_BrickHeight", "0"])
            element(driver, "MenuItem_Compare").click()
            rows = comparison_rows(driver)
            check_equal(len(rows), 12, "rows: the catalogue and the form's own block")
            check_equal(rows[-1][0], "Свои размеры", "the form's block last")
            check_equal(rows[-1][2], "Деление на ноль", "its fault across the row")
            check_equal(len(rows[-1]), 3, "a fault's row: name, price, the fault in one cell")
            # By blocks, most first: by number ("10" before "9"), the fault still last.
            heading = driver.find_element(By.CSS_SELECTOR, "#TableCompare th:nth-child(4) button")
            heading.click()
            heading.click()
            counts = [float(r[3]) for r in comparison_rows(driver)[:-1]]
            check_equal(counts, sorted(counts, reverse=True), "blocks, descending by number")
            check_equal(comparison_rows(driver)[-1][0], "Свои размеры", "the fault last going down")
            check_equal(driver.find_element(By.CSS_SELECTOR, "#TableCompare th:nth-child(4)")
                        .get_attribute("aria-sort"), "descending", "the sorted heading")
            # A price typed: the row's cost follows, the order stays; a bad one says why.
            first = driver.find_element(By.CSS_SELECTOR, "#TableCompare tbody tr:first-child input")
            name = comparison_rows(driver)[0][0]
            first.send_keys(Keys.CONTROL, "a")
            first.send_keys("12 500,50")
            row = comparison_rows(driver)[0]
            check_equal(row[0], name, "the priced row stays where it is")
            check(row[6] != "", f"the priced row's cost: {row}")
            second = driver.find_element(By.CSS_SELECTOR, "#TableCompare tbody tr:nth-child(2) input")
            second.send_keys(Keys.CONTROL, "a")
            second.send_keys("-5")
            check_equal(second.get_attribute("aria-invalid"), "true", "a negative price refused")
            check_equal(second.get_attribute("title"), "Цена не может быть отрицательной.",
                        "the refusal's reason")
            check_equal(comparison_rows(driver)[1][6], "", "no cost without a price")
            element(driver, "ButtonSaveCsv").click()
            WebDriverWait(driver, 10).until(lambda d: any(downloads.glob("*.csv")))
            csv = next(downloads.glob("*.csv"))
            check(csv.name.startswith("Сравнение блоков ") and csv.name.endswith(".csv"),
                  f"the CSV's name {csv.name}")
            data = csv.read_bytes()
            check(data.startswith(b"\xef\xbb\xbf"), "the CSV's byte-order mark")
            lines = data[3:].decode("utf-8").split("\r\n")
            check_equal(lines[-1], "", "CR LF after the last line")
            check_equal(lines[0].split(";")[:3], ["Блок", "Цена 1 блока, р", "Толщина стены, мм"],
                        "the CSV's headings")
            shown = comparison_rows(driver)
            check_equal(lines[1].split(";")[0], shown[0][0], "the CSV in the order shown")
            check_equal(lines[1].split(";")[3], shown[0][3].replace(".", ","),
                        "a comma as the decimal point")
            check(unsaved(driver), "a typed price is an unsaved change")
    finally:
        shutil.rmtree(downloads, ignore_errors=True)


def unsaved(driver):
    return driver.execute_script(
        "return document.title.includes('*') || window.__blockcalcUnsaved === true") or \
        driver.execute_script("""
            const e = new Event('beforeunload', {cancelable: true});
            window.dispatchEvent(e);
            return e.defaultPrevented;""")


@test
def files_the_desktop_reads_and_writes(ctx):
    """A file the desktop saved opens and is saved again byte for byte as the window saves it;
    bad files are refused with the reader's reason, the page as it was."""
    downloads = pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-downloads-"))
    folder = pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-files-"))
    good = (HERE.parent / "data" / "estimate-version-1.blockcalc").read_bytes()
    bad = {
        "twice.blockcalc": (good.replace(b'"version": 1,', b'"version": 1, "version": 1,'),
                            "поле «версия формата» записано дважды"),
        "newer.blockcalc": (good.replace(b'"version": 1', b'"version": 3'),
                            "файл сохранён более новой версией программы"),
        "big.blockcalc": (b" " * (1 << 20) + good, "файл больше 1 МиБ"),
        "latin1.blockcalc": (good.replace(b'"2,7"', b'"2\xe9"'), "файл не в кодировке UTF-8"),
        "count.blockcalc": (good.replace(b'"count": 6', b'"count": 10000'),
                            "поле «Оконные проемы → Количество окон» должно быть целым числом "
                            "от 0 до 9999"),
    }
    try:
        for name, (data, _) in bad.items():
            (folder / name).write_bytes(data)
        with browser(downloads=downloads) as driver:
            open_page(driver, ctx.origin)
            act(driver, ["type", "Edit_b", "15"])
            act(driver, ["calculate"])
            before = (driver.execute_script(STATE_SCRIPT), report_lines(driver), driver.title)
            for name, (_, reason) in bad.items():
                open_file(driver, folder / name)
                WebDriverWait(driver, 5).until(
                    lambda d: d.execute_script("return document.getElementById('ErrorBox').open"))
                shown = error_box(driver)
                check_equal(shown, ("Калькулятор полистиролбетонных блоков",
                                    f"Не удалось открыть файл «{name}»: {reason}."), name)
                check_equal((driver.execute_script(STATE_SCRIPT), report_lines(driver),
                             driver.title), before, f"the page after {name} was refused")
            act(driver, ["open", "estimate-version-1.blockcalc"])
            check(driver.title.startswith("estimate-version-1 — "), driver.title)
            element(driver, "MenuItem_Save").click()
            WebDriverWait(driver, 10).until(lambda d: any(downloads.glob("*.blockcalc")))
            saved = next(downloads.glob("*.blockcalc"))
            check_equal(saved.name, "estimate-version-1.blockcalc", "the saved file's name")
            check_equal(saved.read_bytes(), (HERE / "saved-after-opening.blockcalc").read_bytes(),
                        "the saved file, as the desktop window saves it")
            check(not unsaved(driver), "nothing unsaved after saving")
    finally:
        shutil.rmtree(downloads, ignore_errors=True)
        shutil.rmtree(folder, ignore_errors=True)


@test
def printing_puts_the_inputs_then_the_report_on_paper(ctx):
    with browser() as driver:
        open_page(driver, ctx.origin)
        act(driver, ["type", "CSpinEdit_WindowCount", "3"])
        act(driver, ["pick", "ComboBox_Window", 1])
        act(driver, ["calculate"])
        lines = report_lines(driver)
        pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {})["data"])
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "page.pdf"
        path.write_bytes(pdf)
        text = subprocess.run(["pdftotext", "-layout", str(path), "-"], check=True,
                              capture_output=True, text=True).stdout
    printed = [line.strip() for line in text.splitlines() if line.strip()]
    check_equal(printed[0], "Калькулятор полистиролбетонных блоков. Версия 1.0.0.1", "the title")
    check(printed[1].count(".") == 2 and len(printed[1]) == 10, f"the date: {printed[1]}")
    check_equal(printed[2], "Исходные данные", "the inputs' heading")
    results = printed.index("Результаты расчёта")
    check_equal(printed[3:results], [
        "Строение: длина 7 м, ширина 8 м, высота по углам 3 м", "Фронтоны: нет",
        "Окна: 3 шт, ширина 1.15 м, высота 1.90 м", "Двери: нет", "Блок: 600*100*300 (D400)",
        "Размер блока: 600х100х300 мм, вес 6.7 кг, цена 0 р",
        "Кладка: стены в 0,5 бл., раствор 10 мм, сетка через 5 рядов"], "the inputs on paper")
    check_equal(printed[results + 1:], [line for line in lines if line],
                "the report's lines on paper")
    for hidden in ("Расчитать", "Сравнить блоки", "Длина строения"):
        check(hidden not in text, f"{hidden!r} is not printed")


@test
def private_and_self_contained(ctx):
    with browser() as driver:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.__violations = [];
            document.addEventListener('securitypolicyviolation',
                                      (e) => window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));
        """})
        open_page(driver, ctx.origin)
        act(driver, ["type", "CSpinEdit_DoorCount", "1"])
        act(driver, ["calculate"])
        element(driver, "MenuItem_Compare").click()
        found = driver.execute_script("""
            const names = performance.getEntriesByType('resource').map((e) => e.name);
            return {resources: names, origin: location.origin, cookie: document.cookie,
                    local: localStorage.length, session: sessionStorage.length,
                    databases: (await indexedDB.databases()).length,
                    violations: window.__violations,
                    csp: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content};
        """)
        off = [name for name in found["resources"] if not name.startswith(found["origin"] + "/")]
        check_equal(off, [], "requests off the page's origin")
        check_equal((found["cookie"], found["local"], found["session"], found["databases"]),
                    ("", 0, 0, 0), "cookies, local and session storage, databases")
        check_equal(found["violations"], [], "what the policy blocked while the page was used")
        check("script-src 'self' 'wasm-unsafe-eval'" in found["csp"] and
              "default-src 'none'" in found["csp"], f"the policy: {found['csp']}")
        # The policy is in force: a request elsewhere is refused, and seen refused.
        blocked = driver.execute_script("""
            try { await fetch('https://example.com/'); return 'fetched'; }
            catch (e) {
              await new Promise((done) => setTimeout(done, 200));
              return window.__violations.join();
            }
        """)
        check("connect-src" in blocked, f"an off-origin request under the policy: {blocked}")
    check(all(p.split("?")[0] in ("/", "/index.html", "/blockcalc.css", "/blockcalc.js",
                                  "/blockcalc-core.js", "/blockcalc-core.wasm", "/icon.svg",
                                  "/sw.js")
              for p in ctx.server.paths), f"asked of the server: {sorted(set(ctx.server.paths))}")


@test
def works_offline_once_opened(ctx):
    server = Server(ctx.site)
    try:
        with browser() as driver:
            open_page(driver, server.origin)
            driver.execute_script("await navigator.serviceWorker.ready;")
            cached = driver.execute_script("""
                const names = await caches.keys();
                const cache = await caches.open(names[0]);
                return [names.length, (await cache.keys()).map((r) => new URL(r.url).pathname).sort()];
            """)
            check_equal(cached[0], 1, "one cache, the page's own")
            server.stop()
            server = None
            open_page(driver, driver.current_url.rsplit("/", 1)[0])
            act(driver, ["calculate"])
            check_equal(report_lines(driver)[0], "Периметр ограждающих конструкций: 30 м",
                        "a calculation offline")
    finally:
        if server:
            server.stop()
    ctx.note(f"offline from its cache of {len(cached[1])} files")


def protocol_events(driver, method):
    """The parameters of the DevTools protocol's events `method` since the last call."""
    found = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == method:
            found.append(message["params"])
    return found


def dialogs_opened(driver):
    """The kinds of the JavaScript dialogs the page asked for since the last call. WebDriver
    accepts a question before unloading by itself; the protocol's event still tells it."""
    return [params["type"] for params in protocol_events(driver, "Page.javascriptDialogOpening")]


@test
def asks_before_unsaved_inputs_are_lost(ctx):
    with browser(events=True) as driver:
        open_page(driver, ctx.origin)
        act(driver, ["type", "Edit_b", "7"])
        dialogs_opened(driver)
        driver.execute_script("location.reload()")
        open_page(driver, ctx.origin)
        check_equal(dialogs_opened(driver), [], "questions before the start values were lost")
        act(driver, ["type", "Edit_b", "12"])
        driver.execute_script("location.reload()")
        open_page(driver, ctx.origin)
        check_equal(dialogs_opened(driver), ["beforeunload"],
                    "questions before unsaved inputs were lost")
        # Typed and typed back, it is no change.
        act(driver, ["type", "Edit_b", "12"])
        act(driver, ["type", "Edit_b", "7"])
        driver.execute_script("location.reload()")
        open_page(driver, ctx.origin)
        check_equal(dialogs_opened(driver), [], "questions after the input was typed back")


# --- a new estimate, and the question before unsaved inputs are lost -------------------------

PROGRAM = "Калькулятор полистиролбетонных блоков"
NEW_QUESTION = (PROGRAM, "Сохранить новый расчёт?", "Если не сохранить его, он будет потерян.")
FILE_QUESTION = (PROGRAM, "Сохранить изменения в расчёте «estimate-version-1»?",
                 "Если не сохранить их, они будут потеряны.")
CHANGES = [["type", "Edit_b", "11"], ["type", "CSpinEdit_FrontCount", "2"],
           ["pick", "ComboBox_Brick", 5], ["calculate"]]
QUESTION_BUTTONS = {"save": "SaveChangesSave", "discard": "SaveChangesDiscard",
                    "cancel": "SaveChangesCancel"}


def question_box(driver):
    """The question while it is open: its caption, question and explanation."""
    if not driver.execute_script("return document.getElementById('SaveChangesBox').open"):
        return None
    return tuple(element(driver, name).text
                 for name in ("SaveChangesCaption", "SaveChangesText", "SaveChangesDetail"))


def answer_question(driver, reply):
    """A button of the question clicked, or Esc or Enter pressed where the focus is; returns
    once the page has acted on the answer."""
    if reply == "escape":
        answer = lambda: driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    elif reply == "enter":
        answer = lambda: driver.switch_to.active_element.send_keys(Keys.ENTER)
    else:
        answer = element(driver, QUESTION_BUTTONS[reply]).click
    shut(driver, "SaveChangesBox", answer)


def act_on_page(driver, action):
    """The case tables' actions, and the page's own: its buttons and a price typed."""
    if action[0] in ("save", "compare"):
        element(driver, {"save": "MenuItem_Save", "compare": "MenuItem_Compare"}[action[0]]).click()
    elif action[0] == "price":
        price = driver.find_elements(By.CSS_SELECTOR, "#TableCompare tbody input")[action[1]]
        price.send_keys(Keys.CONTROL, "a")
        price.send_keys(action[2])
    else:
        act(driver, action)


def page_shown(driver):
    return {"inputs": driver.execute_script(STATE_SCRIPT), "report": report_lines(driver),
            "title": driver.title,
            "prices": [row[1] for row in comparison_rows(driver)]
            if element(driver, "FormCompare").is_displayed() else []}


def downloaded(folder, before=()):
    """The files downloaded into `folder` but those named in `before`, once none is partial."""
    time.sleep(0.3)
    WebDriverWait(folder, 10).until(lambda f: not any(f.glob("*.crdownload")))
    return sorted(f.name for f in folder.iterdir() if f.name not in before)


@test
def new_estimate_asks_first_about_unsaved_inputs(ctx):
    """"Новый расчёт" gives the start values, an empty report and no file, as the window's does.
    The window's question comes first only while the inputs differ from those the page started
    with, saved or opened; "Сохранить" downloads the estimate, "Не сохранять" goes on, "Отмена"
    or Esc leave the page as it was."""
    opened = ["open", "estimate-version-1.blockcalc"]
    cases = [
        # name, what is done first, the question asked, the answer
        ("the start values", [], None, None),
        ("a report, the inputs as they started", [["calculate"]], None, None),
        ("typed and typed back", [["type", "Edit_b", "12"], ["type", "Edit_b", "7"],
                                  ["calculate"]], None, None),
        ("changed, then saved", CHANGES + [["save"]], None, None),
        ("a file opened", [opened], None, None),
        ("changed: Отмена", CHANGES, NEW_QUESTION, "cancel"),
        ("changed: Esc", CHANGES, NEW_QUESTION, "escape"),
        ("changed: Не сохранять", CHANGES, NEW_QUESTION, "discard"),
        ("changed: Сохранить", CHANGES, NEW_QUESTION, "save"),
        ("changed: Enter, the default answer", CHANGES, NEW_QUESTION, "enter"),
        ("a file opened and changed: Не сохранять", [opened, ["type", "Edit_a", "20"]],
         FILE_QUESTION, "discard"),
        ("a file opened and changed: Отмена", [opened, ["type", "Edit_a", "20"]],
         FILE_QUESTION, "cancel"),
        ("the comparison open, a price typed: Не сохранять",
         [["compare"], ["price", 0, "150"], ["type", "Edit_b", "9"]], NEW_QUESTION, "discard"),
    ]
    failures = []
    shared_downloads = pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-downloads-"))
    shared = chromium(downloads=shared_downloads)
    open_page(shared, ctx.origin)
    act_on_page(shared, ["compare"])
    catalogue_prices = page_shown(shared)["prices"]
    for name, actions, question, reply in cases:
        # A case that downloads has a browser of its own: Chromium lets a page download one
        # file unasked.
        own = reply in ("save", "enter") or ["save"] in actions
        downloads = (pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-downloads-")) if own
                     else shared_downloads)
        try:
            with browser(downloads=downloads) if own else contextlib.nullcontext(shared) as driver:
                open_page(driver, ctx.origin)
                start = page_shown(driver)
                for action in actions:
                    act_on_page(driver, action)
                    error_box(driver)
                comparing = element(driver, "FormCompare").is_displayed()
                before = page_shown(driver)
                files = downloaded(downloads)
                element(driver, "MenuItem_New").click()
                asked = question_box(driver)
                if asked != question:
                    failures.append(f"{name}: asked {asked}, not {question}")
                    continue
                if question:
                    check_equal(driver.execute_script("return document.activeElement.id"),
                                "SaveChangesSave", f"{name}: the focus on the default answer")
                    answer_question(driver, reply)
                    check(not question_box(driver), f"{name}: the question open after {reply}")
                shown = page_shown(driver)
                focus = driver.execute_script(
                    "const e = document.activeElement;"
                    "return [e.id, e.selectionStart === 0 && e.selectionEnd === e.value.length];")
                new_files = downloaded(downloads, files)
                left_unsaved = unsaved(driver)
            if reply in ("cancel", "escape"):
                expected = {"page": before, "focus": ["MenuItem_New", False], "downloads": [],
                            "unsaved": True}
            else:
                # The start values again, the comparison open as it was with the catalogue's
                # prices, the first field's text selected for typing over.
                expected = {"page": dict(start, prices=catalogue_prices if comparing else []),
                            "focus": ["Edit_b", True],
                            "downloads": ["Расчёт.blockcalc"] if reply in ("save", "enter") else [],
                            "unsaved": False}
            actual = {"page": shown, "focus": focus, "downloads": new_files,
                      "unsaved": left_unsaved}
            for part in expected:
                if part == "page":
                    for key in expected["page"]:
                        if shown[key] != expected["page"][key]:
                            failures.append(f"{name}: {key}:\n  expected {expected['page'][key]}"
                                            f"\n  actual   {shown[key]}")
                elif actual[part] != expected[part]:
                    failures.append(f"{name}: {part}: expected {expected[part]}, "
                                    f"actual {actual[part]}")
            if new_files:
                saved = json.loads((downloads / new_files[0]).read_text(encoding="utf-8"))
                check_equal((saved["building"]["length"], saved["gables"]["count"],
                             saved["block"]["type"]), ("11", 2, 5),
                            f"{name}: the estimate saved before the new one")
        finally:
            if own:
                shutil.rmtree(downloads, ignore_errors=True)
    close(shared)
    shutil.rmtree(shared_downloads, ignore_errors=True)
    check(not failures, "\n".join(failures))
    ctx.note(f"{len(cases)} cases")


DROP = """
const transfer = new DataTransfer();
transfer.items.add(new File([arguments[0]], arguments[1]));
document.getElementById('RichEdit').dispatchEvent(
    new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
"""


@test
def open_and_a_dropped_file_ask_first_too(ctx):
    """Before "Открыть…" brings up its chooser, and before a file dropped on the page is
    opened, the same question while the inputs are unsaved: "Отмена" leaves the page as it
    was, "Не сохранять" goes on."""
    name = "estimate-version-1.blockcalc"
    text = (HERE.parent / "data" / name).read_text(encoding="utf-8")
    with browser(events=True) as driver:
        open_page(driver, ctx.origin)
        driver.execute_cdp_cmd("Page.setInterceptFileChooserDialog", {"enabled": True})
        choosers = lambda: len(protocol_events(driver, "Page.fileChooserOpened"))
        element(driver, "MenuItem_Open").click()
        check_equal((question_box(driver), choosers()), (None, 1),
                    "the start values: the chooser at once")
        act(driver, ["type", "Edit_b", "11"])
        before = page_shown(driver)
        element(driver, "MenuItem_Open").click()
        check_equal(question_box(driver), NEW_QUESTION, "the question before the chooser")
        answer_question(driver, "cancel")
        check_equal((page_shown(driver), choosers()), (before, 0), "Отмена: no chooser")
        element(driver, "MenuItem_Open").click()
        answer_question(driver, "discard")
        check_equal((page_shown(driver), choosers()), (before, 1),
                    "Не сохранять: the chooser, the page as it is until a file is chosen")
        driver.execute_script(DROP, text, name)
        check_equal(question_box(driver), NEW_QUESTION, "the question before a dropped file")
        answer_question(driver, "escape")
        check_equal(page_shown(driver), before, "Esc: the dropped file not opened")
        driver.execute_script(DROP, text, name)
        answer_question(driver, "discard")
        WebDriverWait(driver, 5).until(lambda d: d.title.startswith("estimate-version-1 — "))
        check_equal(element(driver, "Edit_b").get_attribute("value"), "10",
                    "Не сохранять: the dropped file opened")
        # Opened, nothing is unsaved: the next file is opened unasked.
        driver.execute_script(DROP, text.replace('"length": "10"', '"length": "14"'),
                              "другой.blockcalc")
        WebDriverWait(driver, 5).until(lambda d: d.title.startswith("другой — "))
        check_equal(question_box(driver), None, "a file after a file, nothing unsaved")


AXE_RUN = """
const result = await axe.run(document, {resultTypes: ['violations']});
return result.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '));
"""


@test
def no_accessibility_violations(ctx):
    if not ctx.axe:
        raise Failure("axe-core was not given (--axe)")
    script = pathlib.Path(ctx.axe).read_text(encoding="utf-8")
    with browser() as driver:
        open_page(driver, ctx.origin)
        found = {}
        driver.execute_script(script)
        found["the page"] = driver.execute_script(AXE_RUN)
        act(driver, ["type", "CSpinEdit_WindowCount", "2"])
        act(driver, ["calculate"])
        found["the page with a report"] = driver.execute_script(AXE_RUN)
        element(driver, "MenuItem_Compare").click()
        found["the open comparison"] = driver.execute_script(AXE_RUN)
        act(driver, ["type", "Edit_BrickLong", "0"])
        act(driver, ["calculate"])
        check(driver.execute_script("return document.getElementById('ErrorBox').open"),
              "the alert is open")
        found["the alert"] = driver.execute_script(AXE_RUN)
        role = element(driver, "ErrorBox").get_attribute("role")
        check_equal(role, "alertdialog", "the alert's role")
        viewport(driver, 360, 740)
        found["the page at 360 px"] = driver.execute_script(AXE_RUN)
        error_box(driver)
        element(driver, "MenuItem_New").click()
        check(question_box(driver), "the question is open")
        found["the question"] = driver.execute_script(AXE_RUN)
        check_equal(element(driver, "SaveChangesBox").get_attribute("role"), "alertdialog",
                    "the question's role")
    check_equal({k: v for k, v in found.items() if v}, {}, "axe-core's violations")


@test
def usable_at_360_px_with_a_thumb(ctx):
    with browser(width=360, height=740) as driver:
        open_page(driver, ctx.origin)
        act(driver, ["type", "CSpinEdit_FrontCount", "1"])
        sizes = driver.execute_script("""
            const small = [];
            for (const el of document.querySelectorAll('button, input, select, a')) {
              if (el.closest('[hidden]') || el.type === 'file' || el.closest('dialog')) continue;
              const r = el.getBoundingClientRect();
              if (el.type === 'checkbox') {
                const label = el.labels[0].getBoundingClientRect();
                if (Math.max(r.height, label.height) < 44) small.push(el.id + ' ' + label.height);
              } else if (r.height < 44 || r.width < 44) small.push((el.id || el.textContent) + ' ' + r.width + 'x' + r.height);
            }
            return {small, width: document.documentElement.scrollWidth};
        """)
        check_equal(sizes["small"], [], "targets smaller than 44 px")
        check_equal(sizes["width"], 360, "the page's width at 360 px (no sideways scrolling)")
        report = element(driver, "RichEdit").rect
        form = element(driver, "FormCalc").rect
        check(report["y"] >= form["y"] + form["height"], "the report below the inputs")
        # A fault: the alert whole on the screen.
        act(driver, ["type", "Edit_BrickLong", "0"])
        act(driver, ["calculate"])
        inside = """
            const r = document.getElementById(arguments[0]).getBoundingClientRect();
            return r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight;
        """
        check(driver.execute_script(inside, "ErrorBox"), "the alert on the screen")
        error_box(driver)
        # The comparison (its own row a fault): the table scrolls in its frame, the page does
        # not; the blocks' names stay in view; the box lines up with the report's.
        element(driver, "MenuItem_Compare").click()
        check_equal(driver.execute_script("return document.documentElement.scrollWidth"), 360,
                    "the page's width with the comparison open")
        held = driver.execute_script("""
            const frame = document.querySelector('.table-frame');
            frame.scrollLeft = 300;
            const name = document.querySelector('#TableCompare tbody th');
            return [frame.scrollLeft,
                    name.getBoundingClientRect().left - frame.getBoundingClientRect().left];
        """)
        check(held[0] > 0 and abs(held[1]) < 1, f"the names held at the left, scrolled {held}")
        compare = element(driver, "FormCompare").rect
        report = element(driver, "RichEdit").rect
        check_equal((compare["x"], compare["width"]), (report["x"], report["width"]),
                    "the comparison's edges and the report's")
        act(driver, ["calculate"])
        check(driver.execute_script(inside, "ErrorBox"), "the alert on the screen, comparing")
        error_box(driver)
        element(driver, "MenuItem_New").click()
        check(driver.execute_script(inside, "SaveChangesBox"), "the question on the screen")
        answer_question(driver, "cancel")
    with browser() as driver:
        open_page(driver, ctx.origin)
        report = element(driver, "RichEdit").rect
        form = element(driver, "FormCalc").rect
        check(report["x"] >= form["x"] + form["width"], "the report beside the inputs at 1280 px")
        # A long report scrolls in its box, and the box is on the screen whole from the start.
        for action in [["type", "CSpinEdit_FrontCount", "2"],
                       ["type", "CSpinEdit_WindowCount", "4"], ["type", "CSpinEdit_DoorCount", "2"],
                       ["calculate"]]:
            act(driver, action)
        box = driver.execute_script("""
            window.scrollTo(0, 0);
            const report = document.getElementById('RichEdit');
            return [report.scrollHeight > report.clientHeight,
                    report.getBoundingClientRect().bottom, innerHeight];
        """)
        check(box[0] and box[1] <= box[2],
              f"the long report's box on the screen (its bottom at {box[1]:.0f} of {box[2]})")


@test
def every_list_shows_its_items_whole(ctx):
    """Each list is wide enough for its longest item, at a phone's width, a small laptop's and
    a desktop's: «Через 5 рядов» cut to «Через 5 рядо» hides what is picked."""
    for width, height in [(360, 740), (800, 600), (1024, 768), (1280, 800)]:
        with browser(width=width, height=height) as driver:
            open_page(driver, ctx.origin)
            for count in ["CSpinEdit_FrontCount", "CSpinEdit_WindowCount", "CSpinEdit_DoorCount"]:
                act(driver, ["type", count, "1"])
            cut = driver.execute_script("""
                const canvas = document.createElement('canvas').getContext('2d');
                const cut = [];
                for (const select of document.querySelectorAll('#FormCalc select')) {
                  const style = getComputedStyle(select);
                  canvas.font = style.font;
                  // The text's room: the box less its padding and the arrow, which takes about
                  // a line's height at the right.
                  const room = select.clientWidth - parseFloat(style.paddingLeft) -
                               parseFloat(style.paddingRight) - parseFloat(style.fontSize) * 1.5;
                  for (const option of select.options) {
                    const needs = canvas.measureText(option.text).width;
                    if (needs > room) cut.push(`${select.id}: «${option.text}» ${needs.toFixed(0)} px in ${room.toFixed(0)}`);
                  }
                }
                return cut;
            """)
            check_equal(cut, [], f"list items cut at {width} px")


def screenshots(ctx):
    """The README's pictures of the page, at 360 x 740 and 1280 x 800."""
    folder = pathlib.Path(ctx.screenshots)
    with browser(width=1280, height=800) as driver:
        open_page(driver, ctx.origin)
        for action in [["type", "CSpinEdit_FrontCount", "2"], ["type", "Edit_FrontWidth", "8"],
                       ["type", "Edit_FrontLong", "2,5"], ["type", "CSpinEdit_WindowCount", "4"],
                       ["pick", "ComboBox_Window", 1], ["calculate"]]:
            act(driver, action)
        driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")
        driver.save_screenshot(str(folder / "web-1280.png"))
        element(driver, "MenuItem_Compare").click()
        driver.find_element(By.CSS_SELECTOR, "#TableCompare th:nth-child(13) button").click()
        driver.execute_script("document.activeElement.blur(); "
                              "document.querySelector('.table-frame').scrollLeft = 0; "
                              "document.getElementById('FormCompare').scrollIntoView()")
        driver.save_screenshot(str(folder / "web-compare-1280.png"))
    with browser(width=360, height=740) as driver:
        open_page(driver, ctx.origin)
        driver.save_screenshot(str(folder / "web-360.png"))
        for action in [["type", "CSpinEdit_WindowCount", "4"], ["pick", "ComboBox_Window", 1],
                       ["calculate"]]:
            act(driver, action)
        driver.execute_script("document.activeElement.blur(); "
                              "document.getElementById('RichEdit').scrollIntoView()")
        driver.save_screenshot(str(folder / "web-360-report.png"))


class Context:
    def __init__(self, args, server):
        self.site = args.site
        self.axe = args.axe
        self.screenshots = args.screenshots
        self.server = server
        self.origin = server.origin
        self.notes = []

    def note(self, text):
        self.notes.append(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--axe")
    parser.add_argument("--screenshots")
    parser.add_argument("-k", dest="only")
    args = parser.parse_args()
    server = Server(args.site)
    ctx = Context(args, server)
    passed = failed = 0
    try:
        if args.screenshots:
            screenshots(ctx)
            return 0
        for function in TESTS:
            if args.only and args.only not in function.__name__:
                continue
            started = time.monotonic()
            try:
                ctx.notes = []
                function(ctx)
                passed += 1
                notes = f" ({'; '.join(ctx.notes)})" if ctx.notes else ""
                print(f"PASS {function.__name__} {time.monotonic() - started:.1f} s{notes}",
                      flush=True)
            except Exception as e:  # a test's failure of any kind is reported, and the rest run
                failed += 1
                print(f"FAIL {function.__name__}", flush=True)
                if isinstance(e, Failure):
                    print(f"  {e}", flush=True)
                else:
                    traceback.print_exc()
    finally:
        server.stop()
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
