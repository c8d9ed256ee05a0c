#!/usr/bin/python3
"""The web page in a real browser: Debian's chromium, headless, driven by chromium-driver.

    tests/web/browser_test.py SITE [--axe AXE_JS] [--screenshots DIR] [-k NAME]

SITE is the built page (build-web/site). The estimates, the input rules and the order sheets
come from the case tables the desktop window's test reads too (tests/web/*.json). The last line is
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
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

HERE = pathlib.Path(__file__).resolve().parent
GUIDE = HERE.parent.parent / "docs" / "guide.md"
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


def into_view(driver, field):
    """Scrolls the input to the middle of the screen, as a user does before tapping it: the
    commands' bar at the foot of the screen covers what is scrolled just into view there."""
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", field)
    return field


def type_into(driver, name, text):
    """Selects the field's text and types over it, key by key; a leading minus last, after
    Home, as the desktop's test types it (alone it would read as 0 at once)."""
    field = into_view(driver, element(driver, name))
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
        select = into_view(driver, element(driver, action[1]))
        check(select.is_enabled(), f"{action[1]} is disabled")
        Select(select).select_by_index(action[2])
    elif verb == "click":
        box = into_view(driver, element(driver, action[1]))
        check(box.is_enabled(), f"{action[1]} is disabled")
        box.click()
    elif verb == "step":
        field = element(driver, action[1])
        key = Keys.ARROW_UP if action[2] > 0 else Keys.ARROW_DOWN
        for _ in range(abs(action[2])):
            field.send_keys(key)
    elif verb == "leave":
        element(driver, action[1]).send_keys(Keys.TAB)
    elif verb == "setting":
        type_into(driver, setting_id(action[1]), action[2])
    elif verb == "settingPick":
        select = into_view(driver, element(driver, setting_id(action[1])))
        check(select.is_enabled(), f"{action[1]} is disabled")
        Select(select).select_by_index(action[2])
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


def setting_id(key):
    """The input of the order sheet's setting `key` (its key in the estimate file)."""
    return f"Order_{key}"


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
              const hint = el.getAttribute('aria-describedby');
              out[el.id] = [null, hint ? document.getElementById(hint).textContent : null,
                            el.getAttribute('inputmode')];
            }
            return out;
        """)
        # Named as a screen reader names them, the groups open: a hidden input has no name.
        for count in ["CSpinEdit_FrontCount", "CSpinEdit_WindowCount", "CSpinEdit_DoorCount"]:
            act(driver, ["type", count, "1"])
        for name in names:
            names[name][0] = element(driver, name).accessible_name
        check_equal(len(names), 31, "the form's inputs")
        check_equal(names["Edit_b"][0], "Длина строения, м", "Edit_b's name")
        check_equal(names["Edit_S"][0], "Общая площадь стен, м2", "Edit_S's name")
        check_equal(names["CheckBox_WindowS"][0], "Ввести общую площадь окон", "the window box's name")
        check_equal(names["CSpinEdit_DoorCount"][0], "Количество дверей, шт", "a count's name")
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


def printed_text(driver):
    """The page printed to PDF as Chromium prints it, read back with pdftotext."""
    pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {})["data"])
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "page.pdf"
        path.write_bytes(pdf)
        return subprocess.run(["pdftotext", "-layout", str(path), "-"], check=True,
                              capture_output=True, text=True).stdout


def printed_lines(driver):
    return [line.strip() for line in printed_text(driver).splitlines() if line.strip()]


ORDER = "Что купить"


def report_part(printed, results):
    """The printed report: the lines after "Результаты расчёта", up to the order sheet."""
    end = printed.index(ORDER) if ORDER in printed else len(printed)
    return printed[results + 1:end]


@test
def printing_puts_the_inputs_then_the_report_on_paper(ctx):
    with browser() as driver:
        open_page(driver, ctx.origin)
        act(driver, ["type", "CSpinEdit_WindowCount", "3"])
        act(driver, ["pick", "ComboBox_Window", 1])
        act(driver, ["calculate"])
        lines = report_lines(driver)
        text = printed_text(driver)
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
    check_equal(report_part(printed, results), [line for line in lines if line],
                "the report's lines on paper")
    for hidden in ("Расчитать", "Сравнить блоки", "Длина строения"):
        check(hidden not in text, f"{hidden!r} is not printed")


# The typical house, 10 x 8 x 3 m with two gables, six windows and two doors: the longest report.
HOUSE = [["type", "Edit_b", "10"], ["type", "Edit_a", "8"], ["type", "Edit_h", "3"],
         ["type", "CSpinEdit_FrontCount", "2"], ["type", "Edit_FrontWidth", "8"],
         ["type", "Edit_FrontLong", "2,5"], ["type", "CSpinEdit_WindowCount", "6"],
         ["pick", "ComboBox_Window", 1], ["type", "CSpinEdit_DoorCount", "2"],
         ["pick", "ComboBox_Door", 3]]
OUTDATED = ("Данные изменены после расчёта\u00a0— отчёт ниже относится к прежним данным. "
            "Нажмите «Расчитать».")


def outdated_mark(driver):
    """The line above the report while its inputs have changed, with whether it shows above
    the report; None while there is no such line."""
    return driver.execute_script("""
        const mark = document.getElementById('ReportOutdated');
        const box = mark.getBoundingClientRect();
        if (mark.textContent === '' && box.height === 0) return null;
        const report = document.getElementById('RichEdit').getBoundingClientRect();
        return [mark.textContent, box.height > 0 && box.bottom <= report.top &&
                getComputedStyle(mark).visibility === 'visible'];
    """)


@test
def the_report_says_when_its_inputs_have_changed(ctx):
    """Once an input differs from what the report was calculated from, a line above the report
    says so, until the next calculation; an input typed back takes it away, as does a new
    estimate or an opened file; a price in the comparison is none of the report's inputs."""
    with browser() as driver:
        open_page(driver, ctx.origin)
        check_equal(outdated_mark(driver), None, "no report: no mark")
        for action in HOUSE:
            act(driver, action)
        check_equal(outdated_mark(driver), None, "inputs typed, no report yet")
        act(driver, ["calculate"])
        report = report_lines(driver)
        check_equal(outdated_mark(driver), None, "calculated")
        steps = [
            ("the height", ["type", "Edit_h", "4,5"], True),
            ("the height typed back", ["type", "Edit_h", "3"], False),
            ("the window count", ["type", "CSpinEdit_WindowCount", "9"], True),
            ("and the height", ["type", "Edit_h", "4,5"], True),
            ("the window count back", ["type", "CSpinEdit_WindowCount", "6"], True),
            ("both back", ["type", "Edit_h", "3"], False),
            ("another mesh", ["pick", "ComboBox_Masonrymesh", 2], True),
            ("the mesh back", ["pick", "ComboBox_Masonrymesh", 5], False),
            ("a box ticked", ["click", "CheckBox_DoorS"], True),
            ("and cleared", ["click", "CheckBox_DoorS"], False),
        ]
        failures = []
        for name, action, outdated in steps:
            act(driver, action)
            shown = outdated_mark(driver)
            if shown != ([OUTDATED, True] if outdated else None):
                failures.append(f"{name}: {shown}")
            if report_lines(driver) != report:
                failures.append(f"{name}: the report changed without a calculation")
        check(not failures, "\n".join(failures))
        element(driver, "MenuItem_Compare").click()
        act_on_page(driver, ["price", 2, "150"])
        check_equal(outdated_mark(driver), None, "a price typed in the comparison")
        act(driver, ["type", "Edit_h", "5"])
        check_equal(outdated_mark(driver), [OUTDATED, True], "the height again")
        check_equal(driver.execute_script(
            "return document.getElementById('ReportOutdated').getAttribute('role')"), "status",
            "the mark's role: announced as it comes")
        act(driver, ["calculate"])
        check_equal(outdated_mark(driver), None, "calculated again")
        check(report_lines(driver) != report, "the new report")
        # A new estimate: no report, no mark.
        act(driver, ["type", "Edit_h", "4"])
        element(driver, "MenuItem_New").click()
        answer_question(driver, "discard")
        check_equal((report_lines(driver), outdated_mark(driver)), ([], None), "a new estimate")
        # A file opened is calculated: no mark, also once its inputs were changed before.
        act(driver, ["calculate"])
        act(driver, ["type", "Edit_b", "12"])
        check_equal(outdated_mark(driver), [OUTDATED, True], "before the file")
        open_file(driver, HERE.parent / "data" / "estimate-version-1.blockcalc")
        WebDriverWait(driver, 5).until(lambda d: d.title.startswith("estimate-version-1"))
        check_equal(outdated_mark(driver), None, "a file opened")
        check(report_lines(driver), "the file's report")


@test
def paper_describes_the_inputs_the_report_was_calculated_from(ctx):
    """Calculated, then the height and the window count changed without calculating: paper
    carries the inputs of the report it prints, not the fields; without a report, the fields'
    inputs and a line that says there are no results."""
    calculated = ["Строение: длина 10 м, ширина 8 м, высота по углам 3 м",
                  "Фронтоны: 2 шт, ширина 8 м, высота 2,5 м",
                  "Окна: 6 шт, ширина 1.15 м, высота 1.90 м",
                  "Двери: 2 шт, ширина 0.8 м, высота 2 м", "Блок: 600*100*300 (D400)",
                  "Размер блока: 600х100х300 мм, вес 6.7 кг, цена 0 р",
                  "Кладка: стены в 0,5 бл., раствор 10 мм, сетка через 5 рядов"]
    changed = [calculated[0].replace("по углам 3 м", "по углам 4,5 м"), calculated[1],
               calculated[2].replace("6 шт", "9 шт")] + calculated[3:]
    with browser() as driver:
        open_page(driver, ctx.origin)
        for action in HOUSE:
            act(driver, action)
        act(driver, ["calculate"])
        report = [line for line in report_lines(driver) if line]
        act(driver, ["type", "Edit_h", "4,5"])
        act(driver, ["type", "CSpinEdit_WindowCount", "9"])
        check_equal(outdated_mark(driver), [OUTDATED, True], "the mark on the screen")
        printed = printed_lines(driver)
        results = printed.index("Результаты расчёта")
        check_equal(printed[2:results], ["Исходные данные"] + calculated,
                    "the inputs on paper: the calculated ones")
        check_equal(report_part(printed, results), report, "the report on paper")
        check("Данные изменены" not in "\n".join(printed), "the mark is not printed")
        # Calculated again: the new inputs with their report.
        act(driver, ["calculate"])
        printed = printed_lines(driver)
        results = printed.index("Результаты расчёта")
        check_equal(printed[2:results], ["Исходные данные"] + changed, "the new inputs on paper")
        check_equal(report_part(printed, results), [line for line in report_lines(driver) if line],
                    "the new report on paper")
        # No report: the inputs as they are, and no results.
        element(driver, "MenuItem_New").click()
        answer_question(driver, "discard")
        act(driver, ["type", "Edit_h", "4,5"])
        printed = printed_lines(driver)
        results = printed.index("Результаты расчёта")
        check_equal(printed[3], "Строение: длина 7 м, ширина 8 м, высота по углам 4,5 м",
                    "no report: the inputs as they are")
        check_equal(printed[results + 1:], ["Расчёт по этим данным не выполнялся."],
                    "no report: no results, and no order sheet")


@test
def blocks_without_a_price_have_no_cost(ctx):
    """The catalogue's "0" is no price: the cost is an empty cell with a note that says why,
    and sorts last either way, never first as the cheapest."""
    with browser() as driver:
        open_page(driver, ctx.origin)
        element(driver, "MenuItem_Compare").click()
        act_on_page(driver, ["price", 2, "150"])
        act_on_page(driver, ["price", 5, "90"])
        act_on_page(driver, ["price", 7, "0,00"])
        cost = driver.find_element(By.CSS_SELECTOR, "#TableCompare th:nth-child(7) button")
        names = [row[0] for row in comparison_rows(driver)]
        priced = [names[5], names[2]]
        cells = """
            return [...document.querySelectorAll('#TableCompare tbody tr')].map((tr) => {
              const td = tr.cells[6];
              return [tr.cells[0].firstChild.textContent, td.textContent, td.title,
                      getComputedStyle(td, '::after').content];
            });
        """
        for clicks, order in [(1, priced), (1, priced[::-1])]:
            for _ in range(clicks):
                cost.click()
            shown = driver.execute_script(cells)
            check_equal([row[0] for row in shown[:2]], order, "the priced blocks first")
            check(all(row[1] and row[2] == "" and row[3] in ("none", "normal") for row in shown[:2]),
                  f"a cost and no note: {shown[:2]}")
            for row in shown[2:]:
                check_equal(row[1:], ["", "Цена 1 блока 0, то есть не указана: стоимость не "
                                          "считается.", '"нет цены"'],
                            f"{row[0]}: no cost, and why")
        note = driver.find_element(By.CSS_SELECTOR, "#TableCompare tbody tr:last-child td.price input")
        check_equal(note.get_attribute("title"), "Цена 0 означает, что цены нет.",
                    "the price's note")


# --- a calculation as a link ----------------------------------------------------------------

LINK_COPIED = "Ссылка на расчёт скопирована: её можно вставить в сообщение."
LINK_TO_COPY = "Браузер не дал скопировать ссылку: она выделена ниже, скопируйте её сами."


def allow_clipboard(driver, origin):
    driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})


def share_link(driver):
    """"Ссылка на расчёт" pressed; returns the notice once it shows."""
    element(driver, "ButtonShareLink").click()
    WebDriverWait(driver, 5).until(
        lambda d: d.execute_script("return document.getElementById('LinkNotice').textContent"))
    return element(driver, "LinkNotice").text


def shared_address(driver, origin):
    """The typical house, calculated, and its link copied: the address on the clipboard."""
    allow_clipboard(driver, origin)
    open_page(driver, origin)
    for action in HOUSE:
        act(driver, action)
    act(driver, ["calculate"])
    check_equal(share_link(driver), LINK_COPIED, "the notice")
    return driver.execute_script("return await navigator.clipboard.readText()")


def page_now(driver):
    return {"inputs": driver.execute_script(STATE_SCRIPT), "report": report_lines(driver),
            "title": driver.title, "address": driver.current_url}


def link_payload(fragment):
    body = fragment.split(".")[1]
    return base64.urlsafe_b64decode(body + "=" * (-len(body) % 4))


def framed(version, payload):
    """A link of `version` around `payload`, its check right."""
    checked = f"calc{version}." + base64.urlsafe_b64encode(payload).decode().rstrip("=")
    return f"{checked}.{zlib.crc32(checked.encode()):08x}"


def tampered(fragment):
    """The link with the building's length "10" made "11" in its payload, the check left as it
    was: a link as well formed as any, only the check can tell."""
    head, body, check = fragment.split(".")
    payload = link_payload(fragment)
    assert payload[1:4] == b"\x0210", payload
    body = base64.urlsafe_b64encode(payload[:3] + b"1" + payload[4:]).decode().rstrip("=")
    return f"{head}.{body}.{check}"


def relinked(fragment, version):
    """The link's payload under another version, its check made right."""
    return framed(version, link_payload(fragment))


def without_settings(fragment):
    """The typical house's payload but for its count of the order sheet's settings, 0."""
    payload = link_payload(fragment)
    assert payload[-1:] == b"\0", payload
    return payload[:-1]


# The order sheet's settings a buyer has typed: a reserve of 7 %, 40 kg bags, a lorry's trip.
TYPED_SETTINGS = {"blockReserve": "7", "bagWeight": 2, "tripPrice": "9 000"}


@test
def a_link_carries_the_calculation_to_another_browser(ctx):
    """"Ссылка на расчёт" copies the page's address with the inputs in its fragment; opened in
    a fresh browser, it fills the form as the file would, with the same report, nothing unsaved
    and the address without the inputs; the comparison's prices go with it, and so do the
    order sheet's settings (saved again there, the estimate is the one the sender had); a link
    of version 1, made before links kept the settings, still opens."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-link-"))
    (folder / "sent").mkdir()
    (folder / "received").mkdir()
    try:
        with browser(downloads=folder / "sent") as sender:
            address = shared_address(sender, ctx.origin)
            sent = page_now(sender)
            check(address.startswith(ctx.origin + "/#calc2."), f"the address: {address}")
            check(not element(sender, "LinkBox").is_displayed(), "copied: no address to copy")
            check_equal(sender.current_url, ctx.origin + "/", "the sender's address, unchanged")
            fragment = address.split("#", 1)[1]
            element(sender, "MenuItem_Compare").click()
            act_on_page(sender, ["price", 3, "12 500"])
            share_link(sender)
            priced = sender.execute_script("return await navigator.clipboard.readText()")
            prices = page_shown(sender)["prices"]
            # The settings typed (in a saved estimate, until the page has the sheet's fields),
            # the estimate opened and its link copied.
            element(sender, "MenuItem_Save").click()
            estimate = json.loads((folder / "sent" / downloaded(folder / "sent")[0])
                                  .read_text(encoding="utf-8"))
            estimate["order"].update(TYPED_SETTINGS)
            typed = folder / "Дом.blockcalc"
            typed.write_text(json.dumps(estimate, ensure_ascii=False, indent=4), encoding="utf-8")
            open_file(sender, typed)
            WebDriverWait(sender, 5).until(lambda d: "Дом" in d.title)
            check_equal(error_box(sender), None, "the estimate with its settings opened")
            element(sender, "ButtonShareLink").click()
            WebDriverWait(sender, 5).until(lambda d: d.execute_script(
                "return await navigator.clipboard.readText()") != priced)
            with_settings = sender.execute_script("return await navigator.clipboard.readText()")
            with_settings_page = page_now(sender)
        settings_fragment = with_settings.split("#", 1)[1]
        ctx.note(f"the typical house's fragment {len(fragment)} characters, "
                 f"its address here {len(address)}; with a price in the comparison and "
                 f"three settings typed {len(settings_fragment)}")
        with browser(downloads=folder / "received") as receiver:
            receiver.get(address)
            WebDriverWait(receiver, 10).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            check_equal(page_now(receiver), dict(sent, address=ctx.origin + "/"),
                        "the inputs, the report, the title and the address")
            check_equal(error_box(receiver), None, "no error")
            check(not unsaved(receiver), "nothing unsaved: the inputs are in the link")
            receiver.get(priced)
            WebDriverWait(receiver, 10).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            element(receiver, "MenuItem_Compare").click()
            check_equal(page_shown(receiver)["prices"], prices, "the comparison's prices")
        with browser(downloads=folder / "received") as receiver:
            receiver.get(with_settings)
            WebDriverWait(receiver, 10).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            check_equal(error_box(receiver), None, "the link with the settings: no error")
            opened = page_now(receiver)
            check_equal((opened["inputs"], opened["report"]),
                        (with_settings_page["inputs"], with_settings_page["report"]),
                        "the link with the settings: the inputs and the report")
            element(receiver, "MenuItem_Save").click()
            saved = json.loads((folder / "received" / downloaded(folder / "received")[0])
                               .read_text(encoding="utf-8"))
            check_equal(saved["order"], estimate["order"], "the settings the link carried")
            check_equal(saved, estimate, "the estimate the link carried, saved again")
        with browser() as receiver:
            receiver.get(ctx.origin + "/#" + framed(1, without_settings(fragment)))
            WebDriverWait(receiver, 10).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            check_equal(error_box(receiver), None, "a link of version 1: no error")
            check_equal(page_now(receiver), dict(sent, address=ctx.origin + "/"),
                        "a link of version 1: the inputs, the report, the title and the address")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


@test
def a_cut_or_altered_link_is_refused_with_its_reason(ctx):
    """A link cut short, altered, of a newer version, no link at all or one whose setting the
    order sheet refuses is refused with the reader's reason: on opening, the page at its start;
    once the address changes, the page as it was (after the question, as its inputs are
    unsaved)."""
    with browser() as driver:
        address = shared_address(driver, ctx.origin)
    fragment = address.split("#", 1)[1]
    middle = len(fragment) // 2
    damaged = "Не удалось открыть ссылку на расчёт: ссылка повреждена или обрезана."
    bad = [
        ("cut short", fragment[:-7], damaged),
        ("cut in the middle", fragment[:middle], damaged),
        ("a character altered", fragment[:middle] + ("B" if fragment[middle] != "B" else "C") +
         fragment[middle + 1:], damaged),
        ("the length made 11", tampered(fragment), damaged),
        ("a newer version", relinked(fragment, 3),
         "Не удалось открыть ссылку на расчёт: ссылка сделана более новой версией программы."),
        # A reserve of 31 %; the no-break space before "%" as WebDriver reads it, a blank.
        ("a setting the sheet refuses", framed(2, without_settings(fragment) + b"\x01\x00\x0231"),
         "Не удалось открыть ссылку на расчёт: поле «Что купить → Блоки → Запас на подрезку и "
         "бой» должно быть от 0 до 30 %."),
        ("no link", "Исходные%20данные",
         "Не удалось открыть ссылку на расчёт: это не ссылка на расчёт."),
        ("too long", "calc2." + "A" * 4100,
         "Не удалось открыть ссылку на расчёт: ссылка длиннее 4000 символов."),
    ]
    failures = []
    with browser() as driver:
        open_page(driver, ctx.origin)
        start = page_now(driver)
        for name, link, reason in bad:
            driver.get(ctx.origin + "/#" + link)
            WebDriverWait(driver, 10).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            shown = error_box(driver)
            if shown != (PROGRAM, reason) or page_now(driver) != start:
                failures.append(f"opened with {name}: {shown}, the page {page_now(driver)}")
        for action in HOUSE[:3]:
            act(driver, action)
        act(driver, ["calculate"])
        before = page_now(driver)
        for name, link, reason in bad:
            driver.execute_script("location.hash = arguments[0]", link)
            WebDriverWait(driver, 5).until(lambda d: question_box(d))
            answer_question(driver, "discard")
            WebDriverWait(driver, 5).until(
                lambda d: d.execute_script("return document.getElementById('ErrorBox').open"))
            shown = error_box(driver)
            if shown != (PROGRAM, reason) or page_now(driver) != before:
                failures.append(f"{name} once open: {shown}, the page {page_now(driver)}")
    check(not failures, "\n".join(failures))


@test
def a_link_asks_before_unsaved_inputs_are_lost(ctx):
    """The question before "Новый расчёт" and "Открыть…" comes before a link replaces unsaved
    inputs too: "Отмена" leaves the page as it was, "Не сохранять" opens the link; with nothing
    unsaved the link opens unasked."""
    with browser() as driver:
        address = shared_address(driver, ctx.origin)
        linked = page_now(driver)
    fragment = address.split("#", 1)[1]
    with browser() as driver:
        open_page(driver, ctx.origin)
        act(driver, ["type", "Edit_b", "12"])
        act(driver, ["calculate"])
        before = page_now(driver)
        open_link = lambda: driver.execute_script("location.hash = arguments[0]", fragment)
        open_link()
        WebDriverWait(driver, 5).until(lambda d: question_box(d))
        check_equal(question_box(driver), NEW_QUESTION, "the question")
        answer_question(driver, "cancel")
        check_equal(page_now(driver), before, "Отмена: the page as it was")
        open_link()
        WebDriverWait(driver, 5).until(lambda d: question_box(d))
        answer_question(driver, "discard")
        check_equal(page_now(driver), linked, "Не сохранять: the link opened")
        act(driver, ["type", "Edit_a", "9"])
        act(driver, ["type", "Edit_a", "8"])
        open_link()
        WebDriverWait(driver, 5).until(lambda d: d.current_url == ctx.origin + "/")
        check_equal((question_box(driver), page_now(driver)), (None, linked),
                    "nothing unsaved: opened unasked")


@test
def the_link_is_shown_to_copy_where_the_clipboard_is_not_allowed(ctx):
    """Where the page may not write the clipboard (refused, or no clipboard on an address
    without https), the address is shown selected, for the user to copy; Esc or "Закрыть" puts
    it away."""
    with browser() as driver:
        for refusal in ["navigator.clipboard.writeText = () => "
                        "Promise.reject(new DOMException('Write permission denied.', "
                        "'NotAllowedError'));",
                        "Object.defineProperty(Navigator.prototype, 'clipboard', "
                        "{get: () => undefined});"]:
            open_page(driver, ctx.origin)
            driver.execute_script(refusal)
            act(driver, ["type", "Edit_b", "10"])
            check_equal(share_link(driver), LINK_TO_COPY, "the notice")
            shown = driver.execute_script("""
                const field = document.getElementById('LinkAddress');
                return [field.value, document.activeElement === field, field.selectionStart,
                        field.selectionEnd, field.getBoundingClientRect().height > 0];
            """)
            address = shown[0]
            check(address.startswith(ctx.origin + "/#calc2."), f"the address shown: {address}")
            check_equal(shown[1:], [True, 0, len(address), True], "shown, focused and selected")
            driver.switch_to.active_element.send_keys(Keys.ESCAPE)
            check(not element(driver, "LinkBox").is_displayed(), "Esc puts it away")
            check_equal(driver.execute_script("return document.activeElement.id"),
                        "ButtonShareLink", "the focus back on the button")
        with browser() as receiver:
            receiver.get(address)
            WebDriverWait(receiver, 10).until(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            check_equal(element(receiver, "Edit_b").get_attribute("value"), "10",
                        "the address shown opens the estimate")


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
    check(all(p.split("?")[0] in ("/", "/index.html", "/guide.html", "/blockcalc.css",
                                  "/blockcalc.js", "/blockcalc-core.js", "/blockcalc-core.wasm",
                                  "/icon.svg", "/blockcalc.webmanifest", "/icon-192.png",
                                  "/icon-512.png", "/sw.js")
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


def first_heading_of_the_guide():
    """The guide's first heading, from its Markdown in the repository."""
    for line in GUIDE.read_text(encoding="utf-8").splitlines():
        if line.startswith("# "):
            return line[2:].strip()
    raise Failure(f"{GUIDE} has no first heading")


def open_guide(driver, width=1280, height=800):
    """Follows "Справка", which opens the guide in a tab of its own; returns once its page has
    loaded there, with the driver on it and the screen the calculator's tab had."""
    before = set(driver.window_handles)
    into_view(driver, element(driver, "LinkGuide")).click()
    WebDriverWait(driver, 10).until(lambda d: len(set(d.window_handles) - before) == 1)
    driver.switch_to.window((set(driver.window_handles) - before).pop())
    viewport(driver, width, height)
    WebDriverWait(driver, 10).until(
        lambda d: d.execute_script("return document.readyState === 'complete'"))


GUIDE_FACTS = """
const links = [...document.querySelectorAll('#Guide a')].map((a) => a.getAttribute('href'));
const dead = links.filter((href) => !href.startsWith('#') ||
                                    !document.getElementById(decodeURIComponent(href.slice(1))));
const h1 = document.querySelector('h1');
return {
  heading: h1 ? h1.textContent : null,
  headingShown: h1 ? h1.getBoundingClientRect().height > 0 && getComputedStyle(h1).visibility === 'visible' : false,
  headings: document.querySelectorAll('#Guide h2').length,
  lists: document.querySelectorAll('#Guide li').length,
  cells: document.querySelectorAll('#Guide td').length,
  links: links.length, dead,
  resources: performance.getEntriesByType('resource').map((e) => e.name),
  addresses: [...document.querySelectorAll('[href], [src]')].map((e) => e.href || e.src),
  origin: location.origin,
  policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content,
  stylesheets: document.styleSheets.length,
  width: document.documentElement.scrollWidth,
  back: document.getElementById('LinkCalculator')?.getAttribute('href'),
};
"""


@test
def the_guide_opens_from_its_link_offline(ctx):
    """"Справка" opens the user's guide, made from docs/guide.md, as a page of the site, also
    with the server gone: its first heading, its contents leading to its sections, the page's
    own policy and style, nothing asked of another origin, and the way back."""
    server = Server(ctx.site)
    try:
        with browser() as driver:
            open_page(driver, server.origin)
            policy = driver.execute_script(
                "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
            driver.execute_script("await navigator.serviceWorker.ready;")
            server.stop()
            server = None
            open_page(driver, driver.current_url.rsplit("/", 1)[0])
            act(driver, ["calculate"])
            calculator = driver.current_window_handle
            open_guide(driver)
            facts = driver.execute_script(GUIDE_FACTS)
            check_equal(facts["heading"], first_heading_of_the_guide(), "the guide's first heading")
            check(facts["headingShown"], "the first heading is shown")
            check(driver.title.startswith("Руководство — "), f"the guide's title: {driver.title}")
            check(facts["headings"] >= 10 and facts["lists"] >= 20 and facts["cells"] >= 10,
                  f"the whole guide, sections, lists and tables: {facts}")
            check(facts["links"] >= 10, f"the contents' links: {facts['links']}")
            check_equal(facts["dead"], [], "links that lead to no section")
            check_equal(facts["policy"], policy, "the guide's policy, the calculator's")
            check(facts["stylesheets"] == 1, "the site's style sheet")
            off = [name for name in facts["resources"] + facts["addresses"]
                   if not name.startswith(facts["origin"] + "/")]
            check_equal(off, [], "requests and links off the page's origin")
            # A link of the contents brings its section to the top.
            target = driver.execute_script("""
                const link = document.querySelectorAll('#Guide a')[5];
                link.click();
                return decodeURIComponent(link.getAttribute('href').slice(1));
            """)
            WebDriverWait(driver, 5).until(lambda d: d.execute_script(
                "return Math.abs(document.getElementById(arguments[0]).getBoundingClientRect().top) < 2",
                target))
            # The calculator is still in its own tab as it was; from the guide's tab the link
            # leads back to it, offline too.
            check_equal(facts["back"], "./", "the way back")
            element(driver, "LinkCalculator").click()
            WebDriverWait(driver, 10).until(
                lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
            driver.close()
            driver.switch_to.window(calculator)
            check_equal(report_lines(driver)[0], "Периметр ограждающих конструкций: 30 м",
                        "the calculator in its tab, its report as it was")
    finally:
        if server:
            server.stop()
    ctx.note(f"{facts['headings']} sections, {facts['links']} links")


@test
def the_guide_reads_on_a_phone(ctx):
    with browser(width=360, height=740) as driver:
        open_page(driver, ctx.origin)
        open_guide(driver, 360, 740)
        facts = driver.execute_script(GUIDE_FACTS)
        check_equal(facts["width"], 360, "the guide's width at 360 px (no sideways scrolling)")
        back = element(driver, "LinkCalculator").rect
        check(back["height"] >= 44 and back["width"] >= 44, f"the way back, {back}")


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


@test
def files_are_named_as_the_window_names_them(ctx):
    """A file dropped on the page names the estimate as the window names it: the title with its
    mark while unsaved, the paper's heading without it, the question, and the name "Сохранить"
    downloads it under. Also a file named only by the extension, one without an extension and
    one of another."""
    text = (HERE.parent / "data" / "estimate-version-1.blockcalc").read_text(encoding="utf-8")
    base = "Калькулятор полистиролбетонных блоков. Версия 1.0.0.1"
    for file, name, saved, renamed in [
            ("Дом у реки.blockcalc", "Дом у реки", "Дом у реки.blockcalc", "Дом у реки"),
            (".blockcalc", ".blockcalc", "Расчёт.blockcalc", "Расчёт"),
            ("дом", "дом", "дом.blockcalc", "дом"),
            ("дом.txt", "дом.txt", "дом.txt", "дом.txt")]:
        downloads = pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-downloads-"))
        try:
            with browser(downloads=downloads) as driver:
                open_page(driver, ctx.origin)
                driver.execute_script(DROP, text, file)
                WebDriverWait(driver, 5).until(lambda d: d.title != base)
                heading = lambda: element(driver, "PrintTitle").get_attribute("textContent")
                check_equal((driver.title, heading()), (f"{name} — {base}",) * 2,
                            f"{file}: the title and the heading as opened")
                act(driver, ["type", "Edit_b", "11"])
                check_equal((driver.title, heading()), (f"{name}* — {base}", f"{name} — {base}"),
                            f"{file}: the title and the heading once changed")
                element(driver, "MenuItem_New").click()
                check_equal(question_box(driver),
                            ("Калькулятор полистиролбетонных блоков",
                             f"Сохранить изменения в расчёте «{name}»?",
                             "Если не сохранить их, они будут потеряны."), f"{file}: the question")
                answer_question(driver, "cancel")
                element(driver, "MenuItem_Save").click()
                check_equal(downloaded(downloads), [saved], f"{file}: the download's name")
                check_equal(driver.title, f"{renamed} — {base}", f"{file}: the title once saved")
        finally:
            shutil.rmtree(downloads, ignore_errors=True)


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
        found["the page with a report and its order sheet"] = driver.execute_script(AXE_RUN)
        act(driver, ["setting", "blockReserve", "40"])
        for toggle in driver.find_elements(By.CSS_SELECTOR, "#FormOrder .hint-toggle")[:3]:
            into_view(driver, toggle).click()
        found["a refused setting, hints shown"] = driver.execute_script(AXE_RUN)
        act(driver, ["setting", "blockReserve", "5"])
        act(driver, ["type", "Edit_h", "4"])
        found["the report and the sheet outdated"] = driver.execute_script(AXE_RUN)
        viewport(driver, 360, 740)
        found["the sheet's cards at 360 px"] = driver.execute_script(AXE_RUN)
        viewport(driver, 1280, 800)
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
        answer_question(driver, "cancel")
        open_guide(driver)
        driver.execute_script(script)
        found["the guide"] = driver.execute_script(AXE_RUN)
        viewport(driver, 360, 740)
        found["the guide at 360 px"] = driver.execute_script(AXE_RUN)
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
        # The comparison (its own row a fault): the page does not scroll sideways; the box
        # lines up with the report's.
        element(driver, "MenuItem_Compare").click()
        check_equal(driver.execute_script("return document.documentElement.scrollWidth"), 360,
                    "the page's width with the comparison open")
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


@test
def every_list_shows_its_items_whole(ctx):
    """Each list, the order sheet's settings' too, is wide enough for its longest item, at a
    phone's width, a small laptop's and a desktop's: «Через 5 рядов» cut to «Через 5 рядо» hides
    what is picked."""
    for width, height in [(360, 740), (800, 600), (1024, 768), (1280, 800)]:
        with browser(width=width, height=height) as driver:
            open_page(driver, ctx.origin)
            for count in ["CSpinEdit_FrontCount", "CSpinEdit_WindowCount", "CSpinEdit_DoorCount"]:
                act(driver, ["type", count, "1"])
            cut = driver.execute_script("""
                const canvas = document.createElement('canvas').getContext('2d');
                const cut = [];
                for (const select of document.querySelectorAll('#FormCalc select, #FormOrder select')) {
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


# --- the page as people use it: a phone, a wide screen, paper, a dark theme, an app ----------



def settled(driver):
    """Waits until the page has stopped scrolling (a smooth scroll takes a few frames)."""
    last = None
    for _ in range(100):
        now = driver.execute_script("""
            await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
            return scrollY;""")
        if now == last:
            return now
        last = now
    raise Failure("the page goes on scrolling")


def zoomed(driver, width, height, scale):
    """The screen at `scale` times the page's size: 1280 x 800 at 200 % is 640 x 400 in CSS px."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": scale,
                            "mobile": False})


# Where the commands stand: their boxes, and whether each is the element at its own centre
# (not under anything) and on the screen.
AT_HAND = """
return ['ButtonCalc', 'ButtonPrint'].map((id) => {
  const r = document.getElementById(id).getBoundingClientRect();
  const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  return [id, Math.round(r.top), r.top >= 0 && r.bottom <= innerHeight && hit && hit.id === id];
});
"""


@test
def a_calculation_you_see(ctx):
    """At 360 x 740, "Расчитать" (or Enter in a field) brings the report's top into view, the
    report is written into its live region once, and the focus stays where it was. The
    commands are on the screen wherever the page is scrolled, on a phone and at 1280 x 800."""
    failures = []
    with browser(width=360, height=740) as driver:
        open_page(driver, ctx.origin)
        for action in HOUSE:
            act(driver, action)
        driver.execute_script("""
            window.__changes = 0;
            new MutationObserver((records) => { window.__changes += records.length; })
                .observe(document.getElementById('RichEdit'),
                         {childList: true, subtree: true, characterData: true});""")
        for how in ("the button", "Enter in a field", "the button again, a new report"):
            driver.execute_script("window.scrollTo(0, 0); window.__changes = 0;")
            settled(driver)
            if how == "Enter in a field":
                act(driver, ["type", "Edit_h", "3,1"])
                act(driver, ["enter", "Edit_h"])
            else:
                if how.endswith("a new report"):
                    act(driver, ["type", "Edit_h", "3,2"])
                    driver.execute_script("window.scrollTo(0, 0)")
                element(driver, "ButtonCalc").click()
            settled(driver)
            shown = driver.execute_script("""
                const top = document.querySelector('.report').getBoundingClientRect().top;
                return [top, innerHeight, window.__changes, document.activeElement.id];""")
            focus = "Edit_h" if how == "Enter in a field" else "ButtonCalc"
            if not (0 <= shown[0] <= shown[1] / 2 and shown[2] == 1 and shown[3] == focus):
                failures.append(f"{how}: the report's top at {shown[0]:.0f} of {shown[1]}, "
                                f"{shown[2]} changes of the live region, the focus on {shown[3]}")
        for where in ("0", "document.body.scrollHeight / 3", "document.body.scrollHeight"):
            driver.execute_script(f"window.scrollTo(0, {where})")
            settled(driver)
            placed = driver.execute_script(AT_HAND)
            if not all(p[2] for p in placed):
                failures.append(f"at 360 px, scrolled to {where}: the commands {placed}")
    with browser() as driver:
        open_page(driver, ctx.origin)
        for action in HOUSE[:3]:
            act(driver, action)
        for where in ("0", "document.body.scrollHeight / 3"):
            driver.execute_script(f"window.scrollTo(0, {where})")
            settled(driver)
            placed = driver.execute_script(AT_HAND)
            if not all(p[2] for p in placed):
                failures.append(f"at 1280 px, scrolled to {where}: the commands {placed}")
    check(not failures, "\n".join(failures))


@test
def numbers_stay_with_their_units(ctx):
    """On phones' widths every report line that breaks breaks in its label: its number and
    unit stay on one line («0.384 м3», never «0.384» above «м3»). The report's text is still
    the report's, letter for letter, ordinary spaces and all, and so is what a copy takes."""
    for width in (320, 360):
        with browser(width=width, height=740) as driver:
            open_page(driver, ctx.origin)
            for action in HOUSE + [["calculate"]]:
                act(driver, action)
            lines = report_lines(driver)
            found = driver.execute_script("""
                const report = document.getElementById('RichEdit');
                const parted = [];
                let wrapped = 0;
                for (const value of report.querySelectorAll('.value')) {
                  const range = document.createRange();
                  range.selectNodeContents(value);
                  const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
                  if (tops.size > 1) parted.push(value.textContent);
                  const line = document.createRange();
                  line.setStartBefore(value.previousSibling);
                  line.setEndAfter(value);
                  if (new Set([...line.getClientRects()].map((r) => Math.round(r.top))).size > 1) wrapped += 1;
                }
                const selection = getSelection();
                selection.selectAllChildren(report);
                const copied = selection.toString();
                selection.removeAllRanges();
                return [parted, wrapped, copied];
            """)
            check_equal(found[0], [], f"at {width} px, numbers parted from their units")
            check(found[1] > 0, f"at {width} px no line wraps: the case shows nothing")
            # (A selection's text leaves out the empty line at the report's end.)
            check_equal(found[2].rstrip("\n").split("\n"), "\n".join(lines).rstrip("\n").split("\n"),
                        f"at {width} px, the report as copied")
            check("\u00a0" not in found[2], "a no-break space in the copied report")
    ctx.note(f"{len(lines)} lines")


# Every element but the page itself whose content scrolls inside it, either way.
SCROLLERS = """
const found = [];
for (const el of document.querySelectorAll('body *')) {
  const s = getComputedStyle(el);
  const across = ['auto', 'scroll'].includes(s.overflowX) && el.scrollWidth > el.clientWidth;
  const down = ['auto', 'scroll'].includes(s.overflowY) && el.scrollHeight > el.clientHeight;
  if (across || down) found.push(`${el.id || el.className} ${el.scrollWidth}x${el.scrollHeight} in ${el.clientWidth}x${el.clientHeight}`);
}
return found;
"""

# The report's last line scrolled to, as a reader scrolls the page to it: on the screen, and
# not under anything (the commands' bar).
LAST_LINE = """
const values = document.querySelectorAll('#RichEdit .value');
const last = values[values.length - 1];
last.scrollIntoView({block: 'end'});
await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
const r = last.getBoundingClientRect();
const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
return [last.parentElement.id, r.top >= 0 && r.bottom <= innerHeight && hit === last,
        Math.round(r.bottom), innerHeight];
"""


@test
def nothing_scrolls_inside_the_page(ctx):
    """The longest report at 1280 x 800 and at 200 % zoom (640 x 400 in CSS px), with the
    comparison open too: no element scrolls inside the scrolling page, and the report's last
    line can be scrolled to and read."""
    failures = []
    for width, height, scale in [(1280, 800, 1), (1280, 800, 2), (1920, 1080, 1)]:
        with browser(width=width, height=height) as driver:
            zoomed(driver, width // scale, height // scale, scale)
            open_page(driver, ctx.origin)
            for action in HOUSE + [["calculate"]]:
                act(driver, action)
            size = f"{width // scale} x {height // scale} at {scale * 100} %"
            check_equal(len(report_lines(driver)), 39, f"{size}: the report's lines")
            for state in ("a report", "the comparison open"):
                if state == "the comparison open":
                    element(driver, "MenuItem_Compare").click()
                found = driver.execute_script(SCROLLERS)
                if found:
                    failures.append(f"{size}, {state}: scrolling inside the page: {found}")
                last = driver.execute_script(LAST_LINE)
                if not last[1]:
                    failures.append(f"{size}, {state}: the report's last line hidden (its bottom "
                                    f"at {last[2]} of {last[3]})")
    check(not failures, "\n".join(failures))


COMPARISON_FIT = """
const frame = document.querySelector('.table-frame');
const table = document.getElementById('TableCompare');
const width = document.documentElement.clientWidth;
const out = {page: document.documentElement.scrollWidth, width, table: table.scrollWidth,
             frame: frame.clientWidth, right: Math.round(table.getBoundingClientRect().right),
             cut: [], unlabelled: []};
for (const cell of table.querySelectorAll('th, td')) {
  const r = cell.getBoundingClientRect();
  if (cell.scrollWidth > cell.clientWidth + 1 || r.right > width + 0.5 || r.left < -0.5) {
    out.cut.push(`${cell.textContent.slice(0, 40)} ${Math.round(r.left)}..${Math.round(r.right)}`);
  }
}
const heads = [...table.tHead.rows[0].cells].map((th) => th.dataset.label);
for (const tr of table.tBodies[0].rows) {
  [...tr.cells].forEach((cell, i) => {
    if (cell.tagName !== 'TD' || cell.classList.contains('fault')) return;
    const label = getComputedStyle(cell, '::before').content;
    if (label !== 'none' && label !== JSON.stringify(heads[i])) out.unlabelled.push(`${i}: ${label}`);
  });
}
out.cards = getComputedStyle(table.tBodies[0].rows[0]).display !== 'table-row';
const name = [...table.tBodies[0].rows].find((tr) => tr.classList.contains('current')).cells[0];
out.nameLines = Math.round(name.getBoundingClientRect().height /
                           parseFloat(getComputedStyle(name).lineHeight || '20'));
return out;
"""


@test
def the_comparison_fits_its_screen(ctx):
    """With the form's own block in it («…, из формы расчёта», the longest name): at 1280 and
    1920 px the whole table within the page, nothing scrolled sideways and no cell cut, the
    long name wrapped; at 360 and 768 px a card per block, each value with its heading, all of
    it within the screen."""
    failures = []
    for width, cards in [(1920, False), (1280, False), (768, True), (360, True)]:
        with browser(width=width, height=800) as driver:
            open_page(driver, ctx.origin)
            act(driver, ["type", "Edit_BrickPrice", "150"])
            element(driver, "MenuItem_Compare").click()
            fit = driver.execute_script(COMPARISON_FIT)
            problems = []
            if fit["page"] > fit["width"] or fit["table"] > fit["frame"] or fit["right"] > fit["width"]:
                problems.append(f"the table {fit['table']} px in a frame of {fit['frame']}, its "
                                f"right edge at {fit['right']}, the page {fit['page']} px wide")
            if fit["cut"]:
                problems.append(f"cells cut or off the screen: {fit['cut'][:4]}")
            if fit["cards"] != cards:
                problems.append(f"cards {fit['cards']}")
            if cards and fit["unlabelled"]:
                problems.append(f"values without their heading: {fit['unlabelled'][:4]}")
            if not cards and fit["nameLines"] < 2 and width == 1280:
                problems.append("the form's own block's name on one line")
            if problems:
                failures.append(f"at {width} px: " + "; ".join(problems))
            ctx.note(f"{width} px: {fit['table']} px in {fit['frame']}")
    check(not failures, "\n".join(failures))


HINTS_SHOWN = """
const shown = [];
for (const hint of document.querySelectorAll('#FormCalc .hint, #FormOrder .hint')) {
  const r = hint.getBoundingClientRect();
  if (r.width > 0 && r.height > 0) shown.push(hint.id);
}
return shown;
"""

# The boxes of the shown hints that overlap another input, button, list or link, the page
# scrolled to its end: there the commands stand where the form ends, and a bar fixed at the
# foot of the screen (which everything scrolls under by design) is left out.
HINTS_OVER = """
window.scrollTo(0, document.body.scrollHeight);
await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
const floating = (el) => {
  for (let e = el; e; e = e.parentElement) if (getComputedStyle(e).position === 'fixed') return true;
  return false;
};
const over = [];
const controls = [...document.querySelectorAll('#FormCalc input, #FormCalc select, #FormCalc button, #FormCalc a, #FormOrder input, #FormOrder select, #FormOrder button')]
  .filter((el) => !el.hidden && el.type !== 'file' && el.getClientRects().length > 0 && !floating(el));
for (const hint of document.querySelectorAll('#FormCalc .hint, #FormOrder .hint')) {
  const h = hint.getBoundingClientRect();
  if (h.width === 0 || h.height === 0) continue;
  for (const el of controls) {
    const r = (el.type === 'checkbox' ? el.labels[0] : el).getBoundingClientRect();
    if (r.left < h.right - 0.5 && h.left < r.right - 0.5 && r.top < h.bottom - 0.5 && h.top < r.bottom - 0.5) {
      over.push(`${hint.id} over ${el.id || el.textContent}`);
    }
  }
}
return over;
"""


@test
def hints_never_cover_an_input(ctx):
    """Every hint, the form's and the order sheet's settings', shown by its "?" (all at once,
    the groups open), stands in the page's flow and covers no input, list, box or button: the
    door count's not the commands either. The focus alone shows none. The button says whether
    its hint is shown, and hides it again."""
    hints = 15 + 28
    failures = []
    for width, height in [(360, 740), (768, 1024), (1280, 800)]:
        with browser(width=width, height=height) as driver:
            open_page(driver, ctx.origin)
            for count in ["CSpinEdit_FrontCount", "CSpinEdit_WindowCount", "CSpinEdit_DoorCount"]:
                act(driver, ["type", count, "1"])
            hinted = driver.execute_script(
                "return [...document.querySelectorAll('[aria-describedby$=\"-hint\"]')].map((e) => e.id)")
            check_equal(len(hinted), hints, "the inputs with a hint")
            for name in hinted:
                driver.execute_script("document.getElementById(arguments[0]).focus()", name)
                shown = driver.execute_script(HINTS_SHOWN)
                if shown:
                    failures.append(f"at {width} px, the focus on {name} shows {shown}")
            toggles = driver.find_elements(By.CSS_SELECTOR, "#FormCalc .hint-toggle, #FormOrder .hint-toggle")
            check_equal(len(toggles), hints, "the hints' buttons")
            for toggle in toggles:
                into_view(driver, toggle).click()
            shown = driver.execute_script(HINTS_SHOWN)
            if len(shown) != hints:
                failures.append(f"at {width} px, {len(shown)} hints shown by their buttons")
            expanded = {t.get_attribute("aria-expanded") for t in toggles}
            if expanded != {"true"}:
                failures.append(f"at {width} px, the buttons' aria-expanded: {expanded}")
            over = driver.execute_script(HINTS_OVER)
            if over:
                failures.append(f"at {width} px: {over}")
            for toggle in toggles:
                into_view(driver, toggle).click()
            if driver.execute_script(HINTS_SHOWN):
                failures.append(f"at {width} px, hints still shown after their buttons again")
    check(not failures, "\n".join(failures))


def print_pdf(driver):
    """The page printed as the browser prints it (A4, as the page asks), and its pages: their
    sizes and text."""
    pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF",
                                                  {"preferCSSPageSize": True})["data"])
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "page.pdf"
        path.write_bytes(pdf)
        info = subprocess.run(["pdfinfo", "-f", "1", "-l", "99", str(path)], check=True,
                              capture_output=True, text=True).stdout
        pages = int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))
        points = [[float(n) for n in line.split(":", 1)[1].split("pts")[0].split(" x ")]
                  for line in info.splitlines() if line.startswith("Page") and " size:" in line]
        # A4 is 595.28 x 841.89 pt; Chromium rounds it to its own units.
        a4 = lambda w, h: abs(w - 595.28) < 1 and abs(h - 841.89) < 1
        sizes = ["A4" if a4(w, h) else "A4 sideways" if a4(h, w) else f"{w} x {h}"
                 for w, h in points]
        texts = [subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), "-layout", str(path), "-"],
                                check=True, capture_output=True, text=True).stdout
                 for n in range(1, pages + 1)]
    return pages, sizes, texts


@test
def printed_on_one_a4_page_with_the_comparison_after_it(ctx):
    """The longest report with its inputs fits one A4 page, the order sheet after it on the
    next; an open comparison is printed too, on a page turned sideways, every block in it;
    closed, it is not printed. A sheet that fits below a short report stays on its page."""
    portrait, landscape = "A4", "A4 sideways"
    with browser() as driver:
        open_page(driver, ctx.origin)
        for action in HOUSE + [["calculate"]]:
            act(driver, action)
        lines = [line for line in report_lines(driver) if line]
        pages, sizes, texts = print_pdf(driver)
        check_equal((pages, sizes), (2, [portrait, portrait]),
                    "the estimate's pages and their sizes")
        check(lines[-1] in texts[0], f"the report's last line on the page: {texts[0][-300:]}")
        check(ORDER not in texts[0], f"the order sheet beside the report: {texts[0][-300:]}")
        check(texts[1].strip().startswith(ORDER) and "Итого:" in texts[1],
              f"the order sheet on the second page: {texts[1][:300]}")
        element(driver, "MenuItem_Compare").click()
        names = [row[0] for row in comparison_rows(driver)]
        pages, sizes, texts = print_pdf(driver)
        check_equal((pages, sizes), (3, [portrait, portrait, landscape]),
                    "with the comparison open: the pages and their sizes")
        check("Сравнение блоков" in texts[2] and all(n in texts[2] for n in names),
              f"the comparison on the third page: {texts[2][:400]}")
        check("Сохранить в CSV" not in texts[2], "the comparison's buttons printed")
        element(driver, "ButtonCloseCompare").click()
        check_equal(print_pdf(driver)[0], 2, "the pages with the comparison closed again")
        # A fault: the report's first lines and the sheet that says why there is none, on one
        # page.
        act(driver, ["type", "Edit_BrickHeight", "0"])
        act(driver, ["calculate"])
        error_box(driver)
        pages, _, texts = print_pdf(driver)
        check_equal(pages, 1, "a short report and its sheet: the pages")
        check("Заказ не составлен" in texts[0], f"the sheet's reason on the page: {texts[0][-300:]}")
    ctx.note(f"{len(lines)} lines on one page")


@test
def installable_as_an_app_that_opens_offline(ctx):
    """Chromium finds the web app's manifest with no error and nothing that stops installing
    it: a name, standalone, the program's icon as SVG and as PNGs of 192 and 512 px. The
    service worker keeps the manifest and the icons with the page, so the installed app opens
    offline with its icon."""
    server = Server(ctx.site)
    try:
        with browser() as driver:
            open_page(driver, server.origin)
            driver.execute_script("await navigator.serviceWorker.ready;")
            got = driver.execute_cdp_cmd("Page.getAppManifest", {})
            check_equal(got["errors"], [], "the manifest's errors")
            check(got["url"].endswith("/blockcalc.webmanifest"), f"the manifest: {got['url']}")
            manifest = got.get("manifest", {})
            check_equal((manifest.get("name"), manifest.get("display"), manifest.get("startUrl")),
                        (PROGRAM, "kStandalone", server.origin + "/"), "the app's name, display, start")
            icons = {(i["url"].rsplit("/", 1)[1], i["sizes"]) for i in manifest.get("icons", [])}
            check_equal(icons, {("icon.svg", "0x0"), ("icon-192.png", "192x192"),
                                ("icon-512.png", "512x512")}, "the app's icons")
            errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
            check_equal(errors["installabilityErrors"], [], "what stops installing it")
            pngs = driver.execute_script("""
                const sizes = [];
                for (const name of ['icon-192.png', 'icon-512.png']) {
                  const image = new Image();
                  image.src = name;
                  await image.decode();
                  sizes.push([image.naturalWidth, image.naturalHeight]);
                }
                return sizes;""")
            check_equal(pngs, [[192, 192], [512, 512]], "the PNG icons' sizes")
            server.stop()
            server = None
            open_page(driver, driver.current_url.rsplit("/", 1)[0])
            offline = driver.execute_script("""
                const out = [];
                // From the service worker's cache itself: the browser's own cache may hold
                // what it fetched for the installing.
                for (const name of ['blockcalc.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png']) {
                  const kept = await caches.match(name);
                  out.push([name, !!kept && kept.ok && (await fetch(name)).ok]);
                }
                return out;""")
            check_equal(offline, [[n, True] for n in ("blockcalc.webmanifest", "icon.svg",
                                                      "icon-192.png", "icon-512.png")],
                        "the manifest and icons offline")
    finally:
        if server:
            server.stop()


def dark(driver):
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                           {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})


@test
def a_dark_theme_where_the_system_has_one(ctx):
    """Under a dark system theme the page is dark, its fields and lists too, and axe-core finds
    no violation (its contrast rules among them): the page, with a report and its order sheet,
    outdated, a setting refused, the comparison open, at 360 px with the blocks and the sheet's
    lines as cards, the alert, the question and the guide. On paper it is black on white all the
    same."""
    if not ctx.axe:
        raise Failure("axe-core was not given (--axe)")
    script = pathlib.Path(ctx.axe).read_text(encoding="utf-8")
    luminance = """
        const rgb = (color) => color.match(/[0-9.]+/g).slice(0, 3).map(Number);
        const dark = (color) => rgb(color).reduce((a, b) => a + b) / 3 < 80;
        return [document.documentElement, document.body, document.getElementById('RichEdit'),
                document.getElementById('Edit_b'), document.getElementById('ComboBox_Brick')]
          .map((el) => [el.id || el.tagName, getComputedStyle(el).backgroundColor,
                        getComputedStyle(el).backgroundColor === 'rgba(0, 0, 0, 0)' ||
                        dark(getComputedStyle(el).backgroundColor)]);"""
    with browser() as driver:
        dark(driver)
        open_page(driver, ctx.origin)
        backgrounds = driver.execute_script(luminance)
        check(all(b[2] for b in backgrounds), f"the page's backgrounds: {backgrounds}")
        check_equal(driver.execute_script(
            "return getComputedStyle(document.documentElement).colorScheme"), "light dark",
            "the colour schemes the page has")
        found = {}
        driver.execute_script(script)
        found["the page"] = driver.execute_script(AXE_RUN)
        for action in HOUSE + [["type", "Edit_BrickPrice", "150"], ["calculate"]]:
            act(driver, action)
        for toggle in driver.find_elements(By.CSS_SELECTOR, "#FormCalc .hint-toggle")[:3]:
            into_view(driver, toggle).click()
        found["a report, hints shown"] = driver.execute_script(AXE_RUN)
        act(driver, ["type", "Edit_h", "3,5"])
        check_equal(element(driver, "ReportOutdated").get_attribute("textContent"), OUTDATED,
                    "the line over the report")
        found["a report whose inputs changed"] = driver.execute_script(AXE_RUN)
        act(driver, ["setting", "meshOverlap", "60"])
        for toggle in driver.find_elements(By.CSS_SELECTOR, "#FormOrder .hint-toggle")[:3]:
            into_view(driver, toggle).click()
        found["a refused setting, hints shown"] = driver.execute_script(AXE_RUN)
        act(driver, ["setting", "meshOverlap", "0,3"])
        element(driver, "MenuItem_Compare").click()
        found["the comparison"] = driver.execute_script(AXE_RUN)
        viewport(driver, 360, 740)
        found["the comparison's cards at 360 px"] = driver.execute_script(AXE_RUN)
        act(driver, ["type", "Edit_BrickLong", "0"])
        act(driver, ["calculate"])
        found["the alert"] = driver.execute_script(AXE_RUN)
        error_box(driver)
        element(driver, "MenuItem_New").click()
        check(question_box(driver), "the question is open")
        found["the question"] = driver.execute_script(AXE_RUN)
        answer_question(driver, "cancel")
        pages, _, _ = print_pdf(driver)
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                               {"media": "print",
                                "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        paper = driver.execute_script("""
            return [document.documentElement, document.getElementById('RichEdit'),
                    document.querySelector('#TableCompare tbody td')].map((el) => {
              const style = getComputedStyle(el);
              return [style.color, style.backgroundColor];
            });""")
        check_equal(paper, [["rgb(0, 0, 0)", "rgb(255, 255, 255)"], ["rgb(0, 0, 0)", "rgb(255, 255, 255)"],
                            ["rgb(0, 0, 0)", "rgba(0, 0, 0, 0)"]], "the print's ink and paper")
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        viewport(driver, 1280, 800)
        open_guide(driver)
        dark(driver)
        driver.execute_script(script)
        found["the guide"] = driver.execute_script(AXE_RUN)
    check_equal({k: v for k, v in found.items() if v}, {}, "axe-core's violations, dark")


@test
def accessible_names_without_stray_blanks(ctx):
    """The name a screen reader gives every control of the page, the comparison's included, is
    its words with single spaces between them and none before a comma («Длина строения, м»,
    not «Длина строения , м»)."""
    with browser() as driver:
        open_page(driver, ctx.origin)
        for count in ["CSpinEdit_FrontCount", "CSpinEdit_WindowCount", "CSpinEdit_DoorCount"]:
            act(driver, ["type", count, "1"])
        act(driver, ["type", "Edit_BrickPrice", "150"])
        element(driver, "MenuItem_Compare").click()
        controls = driver.find_elements(
            By.CSS_SELECTOR, "input:not([type=file]), select, button, a[href]")
        stray = []
        for control in controls:
            if not control.is_displayed():
                continue
            name = control.accessible_name
            if not name or name != " ".join(name.split()) or " ," in name or " ." in name:
                stray.append(f"{control.get_attribute('id') or control.tag_name}: «{name}»")
        check_equal(stray, [], "names with stray blanks")
        heading = driver.find_element(By.CSS_SELECTOR, "#TableCompare th:nth-child(3) button")
        check_equal(heading.accessible_name, "Толщина стены, мм", "a heading's name")
    ctx.note(f"{len(controls)} controls")


@test
def the_file_and_what_is_unsaved_shown_in_the_page(ctx):
    """The page itself names the estimate's file, or «Новый расчёт», and says while anything is
    unsaved; a short notice says that a file was saved or opened, and goes."""
    downloads = pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-downloads-"))
    shown = lambda d: (element(d, "DocumentName").text, element(d, "Notice").text)
    try:
        with browser(downloads=downloads) as driver:
            open_page(driver, ctx.origin)
            check_equal(shown(driver), ("Новый расчёт", ""), "as the page opens")
            act(driver, ["type", "Edit_b", "11"])
            check_equal(shown(driver)[0], "Новый расчёт, не сохранён", "typed into")
            element(driver, "MenuItem_Save").click()
            check_equal(shown(driver), ("Файл «Расчёт.blockcalc»", "Файл «Расчёт.blockcalc» сохранён."),
                        "saved")
            check(element(driver, "Notice").is_displayed(), "the notice on the screen")
            WebDriverWait(driver, 10).until(lambda d: not element(d, "Notice").is_displayed())
            act(driver, ["open", "estimate-version-1.blockcalc"])
            check_equal(shown(driver), ("Файл «estimate-version-1.blockcalc»",
                                        "Открыт файл «estimate-version-1.blockcalc»."), "opened")
            act(driver, ["type", "Edit_a", "20"])
            check_equal(shown(driver)[0], "Файл «estimate-version-1.blockcalc», изменения не сохранены",
                        "the file changed")
    finally:
        shutil.rmtree(downloads, ignore_errors=True)


# --- the order sheet: what to buy, beside the report --------------------------------------

ORDER_SHOWN = """
const shown = (id) => {
  const e = document.getElementById(id);
  return !e.hidden && e.getClientRects().length > 0;
};
const texts = (selector) => [...document.querySelectorAll(selector)].map((e) => e.textContent);
return {
  none: shown('OrderNone') ? document.getElementById('OrderNone').textContent : null,
  made: shown('OrderMade'),
  unmade: shown('OrderUnmade'),
  reason: document.getElementById('OrderReason').textContent,
  refusals: texts('#OrderRefusals li'),
  rows: [...document.querySelectorAll('#TableOrder tbody tr')].map((tr) => ({
    cells: [...tr.cells].map((c) => c.textContent),
    priced: !tr.cells[3].classList.contains('unpriced')})),
  total: document.getElementById('OrderTotal').textContent,
  notes: texts('#OrderNotes li'),
  summary: shown('OrderSummary')
    ? [...document.querySelectorAll('#SummaryLines dt')].map((dt) => [dt.textContent, dt.nextElementSibling.textContent])
    : null,
  outdated: document.getElementById('OrderOutdated').textContent,
  csv: shown('ButtonSaveOrderCsv'),
};
"""

ORDER_OUTDATED = ("Данные изменены после расчёта\u00a0— заказ ниже составлен по прежним данным. "
                  "Нажмите «Расчитать».")
NO_ORDER_YET = "Заказ будет составлен после расчёта: нажмите «Расчитать»."


def order_shown(driver):
    return driver.execute_script(ORDER_SHOWN)


def sheet_lines_shown(shown):
    """The sheet as the page shows it, in its printed form without the heading: each row of
    the table as a sentence (what: how many, the price, the cost where there is one, how it
    was counted), the total, the notes; or the reason and the refusals."""
    if shown["unmade"]:
        return [shown["reason"]] + shown["refusals"]
    lines = []
    for row in shown["rows"]:
        what, quantity, price, cost, note = row["cells"]
        line = f"{what}: {quantity}, {price}" + (f", {cost}" if row["priced"] else "")
        lines.append(line + (f" ({note})" if note else ""))
    return lines + [f"Итого: {shown['total']}"] + shown["notes"]


def printed_sheet(driver):
    """The order sheet on paper: its heading, the words of the settings it was made with, and
    the words of its lines (a line's words, wherever paper wraps it)."""
    _, _, texts = print_pdf(driver)
    lines = [line.strip() for text in texts for line in text.splitlines() if line.strip()]
    check(ORDER in lines, f"no order sheet on paper: {lines[-5:]}")
    heading = lines.index(ORDER)
    settings, contents = lines.index("Настройки заказа"), lines.index("Состав заказа")
    check(heading < settings < contents, f"the sheet's parts on paper: {lines[heading:heading + 3]}")
    return {"before": lines[:heading], "heading": lines[heading],
            "settings": " ".join(lines[settings + 1:contents]).split(),
            "lines": " ".join(lines[contents + 1:]).split()}


def words(lines):
    return " ".join(lines).split()


@test
def the_shared_order_cases_through_the_page(ctx):
    """Every case of the shared table of order sheets (tests/web/orders.json, which the desktop
    window's test runs through the window), typed into the page's real inputs and settings and
    calculated, gives the case's sheet as the page shows it and as it prints, and its summary."""
    cases = json.loads((HERE / "orders.json").read_text(encoding="utf-8"))["cases"]
    failures = []
    with browser() as driver:
        for case in cases:
            open_page(driver, ctx.origin)
            for action in case["do"]:
                act(driver, action)
            act(driver, ["calculate"])
            shown = order_shown(driver)
            problems = []
            if sheet_lines_shown(shown) != case["sheet"][1:]:
                problems.append(f"shown {sheet_lines_shown(shown)}")
            if shown["summary"] != case["summary"]:
                problems.append(f"summary {shown['summary']}")
            paper = printed_sheet(driver)
            if paper["heading"] != case["sheet"][0] or paper["lines"] != words(case["sheet"][1:]):
                problems.append(f"printed {paper['heading']!r} {' '.join(paper['lines'])!r}")
            if problems:
                failures.append(f"{case['name']}:\n  expected {case['sheet']!r} {case['summary']!r}"
                                f"\n  " + "\n  ".join(problems))
    check(not failures, "\n".join(failures))
    ctx.note(f"{len(cases)} sheets as the core makes them")


SUMMARY_PLACED = """
const summary = document.getElementById('OrderSummary').getBoundingClientRect();
const report = document.getElementById('RichEdit').getBoundingClientRect();
const size = (selector) => parseFloat(getComputedStyle(document.querySelector(selector)).fontSize);
return {top: summary.top, bottom: summary.bottom, reportTop: report.top, height: innerHeight,
        larger: size('#SummaryLines dd') > size('#RichEdit') && size('#SummaryLines dt') > size('#RichEdit'),
        scrollY};
"""


@test
def the_summary_stands_first(ctx):
    """Before any calculation there is no sheet, and the page says when there will be. After
    "Расчитать" the sheet's summary (blocks with pallets, glue or mix in bags, the total) stands
    above the report in larger type; at 360 x 740 the page brings the summary's top into view,
    from the top of the page and from further down it; at 1280 x 800 it is on the first
    screen, beside the form."""
    failures = []
    for width, height in [(360, 740), (1280, 800)]:
        with browser(width=width, height=height) as driver:
            open_page(driver, ctx.origin)
            shown = order_shown(driver)
            check_equal((shown["summary"], shown["none"], shown["made"], shown["csv"]),
                        (None, NO_ORDER_YET, False, False), f"at {width} px, before a calculation")
            for action in HOUSE:
                act(driver, action)
            for start in ("0", "document.body.scrollHeight"):
                driver.execute_script(f"window.scrollTo(0, {start})")
                settled(driver)
                element(driver, "ButtonCalc").click()
                settled(driver)
                placed = driver.execute_script(SUMMARY_PLACED)
                labels = [label for label, _ in order_shown(driver)["summary"] or []]
                if labels != ["Блоки", "Цементно-песчаная смесь", "Итого"]:
                    failures.append(f"at {width} px: the summary's lines {labels}")
                if not (0 <= placed["top"] <= placed["height"] / 2 and
                        placed["bottom"] <= placed["reportTop"] and placed["larger"]):
                    failures.append(f"at {width} px, from {start}: {placed}")
    check(not failures, "\n".join(failures))


@test
def settings_change_the_sheet_at_once(ctx):
    """A setting typed or picked changes the sheet and its summary at once, without
    "Расчитать", and leaves the report as it is, up to date; a refused one is marked with the
    core's reason beside it, and the sheet says it is not made and why, until it is typed
    right."""
    with browser() as driver:
        open_page(driver, ctx.origin)
        act(driver, ["setting", "bagPrice", "420"])
        check_equal(order_shown(driver)["none"], NO_ORDER_YET, "a setting before any calculation")
        for action in HOUSE + [["calculate"]]:
            act(driver, action)
        report = report_lines(driver)
        first = order_shown(driver)
        check(first["made"] and first["rows"][1]["cells"][3] == "18\u00a0060,00\u00a0р",
              f"the mix at 420 р a bag: {first['rows'][1:2]}")
        steps = [
            ("the bag's price", ["setting", "bagPrice", "400"],
             lambda o: o["rows"][1]["cells"][3] == "17\u00a0200,00\u00a0р"),
            ("glue picked", ["settingPick", "binder", 1],
             lambda o: o["rows"][1]["cells"][0] == "Клей для блоков, мешки 25\u00a0кг" and
             o["summary"][1][0] == "Клей"),
            ("loose pieces", ["settingPick", "buyBy", 1],
             lambda o: o["summary"][0][1] == "621\u00a0шт поштучно, на 7\u00a0поддонов"),
            ("a reserve of 10 %", ["setting", "blockReserve", "10"],
             lambda o: o["summary"][0][1] == "651\u00a0шт поштучно, на 7\u00a0поддонов"),
        ]
        failures = []
        before = first
        for name, action, holds in steps:
            act(driver, action)
            now = order_shown(driver)
            if now == before or not holds(now):
                failures.append(f"{name}: {now['summary']} {now['rows'][:2]}")
            if report_lines(driver) != report or outdated_mark(driver) or now["outdated"]:
                failures.append(f"{name}: the report changed or is marked outdated")
            before = now
        check(not failures, "\n".join(failures))
        # Refused: marked with the reason, beside the field, and no sheet.
        act(driver, ["setting", "blockReserve", "40"])
        refusal = ("Поле «Что купить → Блоки → Запас на подрезку и бой» должно быть от 0 до "
                   "30\u00a0%.")
        marked = driver.execute_script("""
            const input = document.getElementById('Order_blockReserve');
            const reason = document.getElementById('Order_blockReserve-refusal');
            const r = reason.getBoundingClientRect(), i = input.getBoundingClientRect();
            return [input.getAttribute('aria-invalid'), reason.textContent,
                    r.height > 0 && r.top >= i.bottom - 1 && r.left < i.right,
                    input.closest('.row').classList.contains('refused'),
                    input.getAttribute('aria-describedby').split(' ').includes(reason.id)];""")
        check_equal(marked, ["true", refusal, True, True, True], "the refused setting")
        shown = order_shown(driver)
        check_equal((shown["made"], shown["unmade"], shown["reason"], shown["refusals"]),
                    (False, True, "Заказ не составлен: не все настройки приняты.", [refusal]),
                    "the sheet of a refused setting")
        check_equal(shown["summary"], [[ORDER, "Заказ не составлен: не все настройки приняты."]],
                    "the summary of a refused setting")
        act(driver, ["setting", "blockReserve", "10"])
        check_equal(order_shown(driver), before, "typed right again")
        check_equal(element(driver, "Order_blockReserve").get_attribute("aria-invalid"), "false",
                    "no longer refused")


@test
def the_sheet_is_the_calculation_s(ctx):
    """The sheet and its summary are of the inputs the report was calculated from: a building
    field changed marks the report, the summary and the sheet outdated and changes none of them;
    a setting still applies at once, to the calculated house; a field typed back takes the marks
    away, and "Расчитать" makes the new house's sheet."""
    with browser() as driver:
        open_page(driver, ctx.origin)
        for action in HOUSE + [["calculate"]]:
            act(driver, action)
        calculated = order_shown(driver)
        # Whether the summary's values and the table's are in the muted ink of an aside.
        look = """
            const ink = (selector) => getComputedStyle(document.querySelector(selector)).color;
            return [document.querySelector('.report').dataset.outdated,
                    document.getElementById('OrderSheet').dataset.outdated,
                    ink('#SummaryLines dd') === ink('.order-about'),
                    ink('#TableOrder tbody td') === ink('.order-about')];"""
        check_equal(driver.execute_script(look), ["false", "false", False, False], "calculated")
        act(driver, ["type", "Edit_h", "4,5"])
        shown = order_shown(driver)
        check_equal(outdated_mark(driver), [OUTDATED, True], "the line above the report")
        check_equal(shown["outdated"], ORDER_OUTDATED, "the line above the sheet")
        check_equal(dict(shown, outdated=""), calculated, "the sheet and its summary, unchanged")
        check_equal(driver.execute_script(look), ["true", "true", True, True],
                    "the summary and the sheet greyed")
        act(driver, ["setting", "blockReserve", "20"])
        reserved = order_shown(driver)
        check_equal(reserved["summary"][0][1], "800\u00a0шт: 8\u00a0поддонов по 100\u00a0шт",
                    "the calculated house with a reserve of 20 %")
        check_equal(reserved["outdated"], ORDER_OUTDATED, "still outdated")
        act(driver, ["type", "Edit_h", "3"])
        check_equal((outdated_mark(driver), order_shown(driver)["outdated"]), (None, ""),
                    "the height typed back")
        act(driver, ["type", "Edit_h", "4,5"])
        act(driver, ["calculate"])
        taller = order_shown(driver)
        check_equal(taller["outdated"], "", "calculated again")
        check(taller["summary"][0][1] != reserved["summary"][0][1],
              f"the taller house's blocks: {taller['summary']}")


@test
def the_sheet_saved_as_csv(ctx):
    """"Сохранить в CSV…" downloads the sheet shown, dated, in the comparison's format (a
    byte-order mark, ";" between fields, a decimal comma and no spaces in numbers, CR LF): a
    heading, a row per line as the table shows it, the total, the notes; the calculated sheet
    also once a building field changed."""
    downloads = pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-downloads-"))
    try:
        with browser(downloads=downloads) as driver:
            open_page(driver, ctx.origin)
            for action in HOUSE + [["type", "Edit_BrickPrice", "150"],
                                   ["setting", "tripPrice", "15 000"], ["calculate"],
                                   ["type", "Edit_h", "4,5"]]:
                act(driver, action)
            shown = order_shown(driver)
            into_view(driver, element(driver, "ButtonSaveOrderCsv")).click()
            WebDriverWait(driver, 10).until(lambda d: downloaded(downloads))
            files = downloaded(downloads)
            today = driver.execute_script(
                "const d = new Date(); return [d.getFullYear(), d.getMonth() + 1, d.getDate()];")
            check_equal(files, ["Что купить %04d-%02d-%02d.csv" % tuple(today)], "the CSV's name")
            data = (downloads / files[0]).read_bytes()
    finally:
        shutil.rmtree(downloads, ignore_errors=True)
    check(data.startswith(b"\xef\xbb\xbf"), "the CSV's byte-order mark")
    lines = data[3:].decode("utf-8").split("\r\n")
    check_equal(lines[-1], "", "CR LF after the last line")
    rows = [line.split(";") for line in lines[:-1]]
    check_equal(rows[0], ["Что", "Количество", "Ед.", "Цена, р", "Цена за", "Стоимость, р",
                          "Примечание"], "the CSV's headings")
    plain = lambda text: text.replace("\u00a0", "").replace(" ", "").removesuffix("р")
    expected = []
    for row in shown["rows"]:
        what, quantity, price, cost, _ = row["cells"]
        number, unit = quantity.rsplit("\u00a0", 1)
        per = price.split(" за ", 1)
        expected.append([what, plain(number), unit, plain(per[0]) if row["priced"] else "",
                         per[1] if row["priced"] else "", plain(cost) if row["priced"] else ""])
    check_equal([r[:6] for r in rows[1:1 + len(expected)]], expected, "the sheet's rows as shown")
    total = rows[1 + len(expected)]
    check_equal(total[0], "Итого", "the total's row")
    check_equal(total[5], plain(shown["total"].split(";")[0]), "the total")
    check_equal([r[0] for r in rows[2 + len(expected):]], shown["notes"], "the notes")


@test
def the_sheet_printed_after_the_report(ctx):
    """On paper: the inputs the report was calculated from, the report, then the sheet with
    the settings it was made with as they are, and its lines as the page shows them, also once
    a building field changed and a setting was typed after the calculation."""
    with browser() as driver:
        open_page(driver, ctx.origin)
        for action in HOUSE + [["type", "Edit_BrickPrice", "150"], ["calculate"]]:
            act(driver, action)
        calculated = printed_lines(driver)
        report = [line for line in report_lines(driver) if line]
        act(driver, ["type", "Edit_h", "4,5"])
        act(driver, ["setting", "blockReserve", "7,5"])
        act(driver, ["settingPick", "buyBy", 1])
        paper = printed_sheet(driver)
        shown = order_shown(driver)
    results = paper["before"].index("Результаты расчёта")
    check_equal(paper["before"][2:results], calculated[2:calculated.index("Результаты расчёта")],
                "the calculated inputs on paper")
    check_equal(paper["before"][2:4], ["Исходные данные",
                                       "Строение: длина 10 м, ширина 8 м, высота по углам 3 м"],
                "the inputs on paper: the calculated ones")
    check_equal(paper["before"][results + 1:], report, "the report on paper")
    check_equal(paper["heading"], ORDER, "the sheet's heading")
    check_equal(paper["lines"], words(sheet_lines_shown(shown)), "the sheet's lines, as shown")
    settings = " ".join(paper["settings"])
    for described in ("Блоки. Запас на подрезку и бой: 7,5 %;", "Покупать: поштучно;",
                      "Доставка. Вес поддона: 25 кг;", "Цена рейса: цена не указана."):
        check(described in settings, f"{described!r} on paper: {settings}")
    check(shown["summary"][0][1].endswith("поштучно, на 7\u00a0поддонов"), f"{shown['summary']}")


SHEET_FIT = """
const section = document.getElementById('OrderSheet');
const table = document.getElementById('TableOrder');
const width = document.documentElement.clientWidth;
const content = section.clientWidth - parseFloat(getComputedStyle(section).paddingLeft) -
                parseFloat(getComputedStyle(section).paddingRight);
const out = {page: document.documentElement.scrollWidth, width, table: table.scrollWidth,
             content: Math.round(content), cut: [], unlabelled: [], outside: []};
// (The cards' headings are there for a screen reader only, clipped to nothing.)
const hidden = getComputedStyle(table.tHead).clip !== 'auto';
for (const cell of table.querySelectorAll(hidden ? 'tbody th, tbody td, tfoot th, tfoot td' : 'th, td')) {
  const r = cell.getBoundingClientRect();
  if (r.width === 0) continue;
  if (cell.scrollWidth > cell.clientWidth + 1 || r.right > width + 0.5 || r.left < -0.5) {
    out.cut.push(`${cell.textContent.slice(0, 40)} ${Math.round(r.left)}..${Math.round(r.right)}`);
  }
}
const heads = [...table.tHead.rows[0].cells].map((th) => th.textContent);
for (const tr of table.tBodies[0].rows) {
  [...tr.cells].forEach((cell, i) => {
    if (cell.tagName !== 'TD' || cell.textContent === '') return;
    const label = getComputedStyle(cell, '::before').content;
    if (label !== JSON.stringify(heads[i])) out.unlabelled.push(`${i}: ${label}`);
  });
}
for (const el of section.querySelectorAll('input, select, button, .refusal, .hint')) {
  const r = el.getBoundingClientRect();
  if (r.width > 0 && (r.left < -0.5 || r.right > width + 0.5)) out.outside.push(el.id || el.className);
}
const first = table.tBodies[0].rows[0];
out.cards = first ? getComputedStyle(first).display !== 'table-row' : null;
return out;
"""


@test
def the_sheet_fits_its_screen(ctx):
    """The whole sheet within the screen, with every settings' hint and a refusal shown: at
    1280 px a table as wide as its section, at 360 px a card per line, each value with its
    column's heading; nothing cut, no sideways scrolling."""
    failures = []
    for width, cards in [(1280, False), (360, True)]:
        with browser(width=width, height=800) as driver:
            open_page(driver, ctx.origin)
            for action in HOUSE + [["type", "Edit_BrickPrice", "150"],
                                   ["setting", "lintelPrice", "1 850"], ["calculate"],
                                   ["setting", "meshOverlap", "60"]]:
                act(driver, action)
            for toggle in driver.find_elements(By.CSS_SELECTOR, "#FormOrder .hint-toggle"):
                into_view(driver, toggle).click()
            unmade = driver.execute_script(SHEET_FIT)
            act(driver, ["setting", "meshOverlap", "0,3"])
            fit = driver.execute_script(SHEET_FIT)
            problems = []
            for state, f in (("a refusal shown", unmade), ("the sheet", fit)):
                if f["page"] > f["width"] or f["outside"]:
                    problems.append(f"{state}: the page {f['page']} px wide, outside: {f['outside'][:4]}")
            if fit["table"] > fit["content"] or fit["cut"]:
                problems.append(f"the table {fit['table']} px in {fit['content']}, cut: {fit['cut'][:4]}")
            if fit["cards"] != cards:
                problems.append(f"cards {fit['cards']}")
            if cards and fit["unlabelled"]:
                problems.append(f"values without their heading: {fit['unlabelled'][:4]}")
            if not cards and fit["table"] < fit["content"] - 1:
                problems.append(f"the table {fit['table']} px of {fit['content']}")
            if problems:
                failures.append(f"at {width} px: " + "; ".join(problems))
            ctx.note(f"{width} px: {fit['table']} px in {fit['content']}")
    check(not failures, "\n".join(failures))


@test
def the_settings_by_keyboard_alone(ctx):
    """From "Расчитать" by Enter to the summary's button, the sheet and every setting in the
    table's order with Tab (the hints' buttons skipped), a text typed and a list's item stepped
    with the arrows, each changing the sheet at once; Enter in a setting calculates nothing."""
    with browser() as driver:
        open_page(driver, ctx.origin)
        keys = driver.execute_script("""
            return [...document.querySelectorAll('#FormOrder input, #FormOrder select')].map((e) => e.id);""")
        check_equal(len(keys), 28, "the settings' inputs")
        for action in HOUSE:
            act(driver, action)
        element(driver, "Edit_b").send_keys(Keys.ENTER)
        active = lambda: driver.execute_script("return document.activeElement.id")
        element(driver, "ButtonShowOrder").send_keys(Keys.ENTER)
        check_equal(active(), "OrderHeading", "the focus on the sheet's heading")
        settled(driver)
        top = driver.execute_script(
            "return document.getElementById('OrderHeading').getBoundingClientRect().top")
        check(0 <= top <= 200, f"the sheet brought into view: its heading at {top}")
        order = []
        for _ in range(len(keys) + 1):
            driver.switch_to.active_element.send_keys(Keys.TAB)
            order.append(active())
        check_equal(order, ["ButtonSaveOrderCsv"] + keys, "the order Tab goes in")
        before = order_shown(driver)
        report = report_lines(driver)
        # Back to the reserve, typed over.
        reserve = element(driver, "Order_blockReserve")
        driver.execute_script("arguments[0].focus()", reserve)
        reserve.send_keys(Keys.CONTROL, "a")
        reserve.send_keys("20")
        typed = order_shown(driver)
        check_equal(typed["summary"][0][1], "800\u00a0шт: 8\u00a0поддонов по 100\u00a0шт", "the reserve typed")
        outline = driver.execute_script(
            "return getComputedStyle(document.activeElement).outlineStyle")
        check(outline not in ("none", ""), f"the focused setting shows no focus ({outline})")
        reserve.send_keys(Keys.ENTER)
        check_equal((report_lines(driver), order_shown(driver)), (report, typed),
                    "Enter in a setting")
        # On to the list, which its arrow keys step.
        for _ in range(2):
            driver.switch_to.active_element.send_keys(Keys.TAB)
        check_equal(active(), "Order_piecesPerPallet", "two settings on")
        driver.switch_to.active_element.send_keys(Keys.TAB)
        check_equal(active(), "Order_buyBy", "the list")
        driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
        stepped = order_shown(driver)
        check_equal((element(driver, "Order_buyBy").get_attribute("value"), stepped["summary"][0][1]),
                    ("1", "710\u00a0шт поштучно, на 8\u00a0поддонов"), "the list stepped to «поштучно»")
        check(stepped != before, "the sheet changed")


@test
def the_settings_are_saved_and_opened_with_the_estimate(ctx):
    """"Сохранить" keeps the settings in the file (its second version): opened again, the page
    shows them and the same sheet; a file of the first version opens with the defaults."""
    downloads = pathlib.Path(tempfile.mkdtemp(prefix="blockcalc-downloads-"))
    values = """
        return [...document.querySelectorAll('#FormOrder input, #FormOrder select')].map((e) =>
          [e.id, e.tagName === 'SELECT' ? e.selectedIndex : e.value]);"""
    try:
        with browser(downloads=downloads) as driver:
            open_page(driver, ctx.origin)
            defaults = driver.execute_script(values)
            for action in HOUSE + [["setting", "blockReserve", "7,5"],
                                   ["setting", "tripPrice", "15 000"],
                                   ["settingPick", "binder", 1], ["calculate"]]:
                act(driver, action)
            typed = (driver.execute_script(values), order_shown(driver))
            check(unsaved(driver), "settings typed: unsaved")
            element(driver, "MenuItem_Save").click()
            WebDriverWait(driver, 10).until(lambda d: downloaded(downloads))
            saved = downloads / downloaded(downloads)[0]
            check('"version": 2' in saved.read_text(encoding="utf-8"), "the file's version")
            open_page(driver, ctx.origin)
            open_file(driver, saved)
            WebDriverWait(driver, 5).until(lambda d: d.title.startswith("Расчёт"))
            check_equal((driver.execute_script(values), order_shown(driver)), typed,
                        "the settings and the sheet, opened again")
            check(not unsaved(driver), "nothing unsaved once opened")
            act(driver, ["open", "estimate-version-1.blockcalc"])
            check_equal(driver.execute_script(values), defaults,
                        "a file of the first version: the defaults")
            check(order_shown(driver)["made"], "its sheet")
    finally:
        shutil.rmtree(downloads, ignore_errors=True)


# The prices the order sheet's pictures are taken with: the blocks', and the settings'.
PRICED = [["type", "Edit_BrickPrice", "150"], ["setting", "bagPrice", "420"],
          ["setting", "meshRollPrice", "1 150"], ["setting", "lintelPrice", "1 850"],
          ["setting", "tripPrice", "15 000"]]


def screenshots(ctx):
    """The README's pictures of the page at 360, 768, 1280 and 1920 px, light and dark: the
    house's summary and report where «Расчитать» brought them, and the comparison (cards on a
    phone and a tablet, the table on the wider screens); the order sheet of the house, priced,
    at 360 and 1280 px, light and dark, and a refused setting on a phone."""
    folder = pathlib.Path(ctx.screenshots)
    for old in folder.glob("web-*.png"):
        old.unlink()
    for width, height in [(360, 740), (768, 1024), (1280, 800), (1920, 1080)]:
        for scheme in ("light", "dark"):
            with browser(width=width, height=height) as driver:
                if scheme == "dark":
                    dark(driver)
                open_page(driver, ctx.origin)
                for action in HOUSE + [["calculate"]]:
                    act(driver, action)
                settled(driver)
                driver.execute_script("document.activeElement.blur()")
                driver.save_screenshot(str(folder / f"web-{width}-{scheme}.png"))
                element(driver, "MenuItem_Compare").click()
                into_view(driver, driver.find_element(
                    By.CSS_SELECTOR, "#TableCompare th:nth-child(13) button")).click()
                driver.execute_script("document.activeElement.blur(); "
                                      "document.getElementById('FormCompare').scrollIntoView()")
                settled(driver)
                driver.save_screenshot(str(folder / f"web-compare-{width}-{scheme}.png"))
    # The order sheet of the house, priced: its lines and the start of its settings.
    for width, height in [(360, 740), (1280, 800)]:
        for scheme in ("light", "dark"):
            with browser(width=width, height=height) as driver:
                if scheme == "dark":
                    dark(driver)
                open_page(driver, ctx.origin)
                for action in HOUSE + PRICED + [["calculate"]]:
                    act(driver, action)
                driver.execute_script("document.activeElement.blur(); "
                                      "document.getElementById('OrderSheet').scrollIntoView()")
                settled(driver)
                driver.save_screenshot(str(folder / f"web-order-{width}-{scheme}.png"))
                if width == 360 and scheme == "light":
                    act(driver, ["setting", "blockReserve", "40"])
                    driver.execute_script("document.activeElement.blur(); document.getElementById("
                                          "'Order_blockReserve').scrollIntoView({block: 'center'})")
                    settled(driver)
                    driver.save_screenshot(str(folder / "web-order-360-refused.png"))
    with browser(width=1280, height=800) as driver:
        open_page(driver, ctx.origin)
        open_guide(driver)
        driver.save_screenshot(str(folder / "web-guide-1280.png"))
    # The line over a report whose inputs changed, and the notice of a link copied.
    with browser(width=360, height=740) as driver:
        allow_clipboard(driver, ctx.origin)
        open_page(driver, ctx.origin)
        for action in HOUSE + [["calculate"], ["type", "Edit_h", "4,5"]]:
            act(driver, action)
        driver.execute_script("document.activeElement.blur(); "
                              "document.getElementById('ReportOutdated').scrollIntoView()")
        driver.save_screenshot(str(folder / "web-360-outdated.png"))
        share_link(driver)
        driver.execute_script("document.activeElement.blur(); document.getElementById("
                              "'ButtonShareLink').scrollIntoView({block: 'center'})")
        driver.save_screenshot(str(folder / "web-360-link.png"))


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
