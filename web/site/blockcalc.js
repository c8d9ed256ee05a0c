// The page's view: it forwards what the user does to the core (the same C++ as the desktop
// window, compiled to WebAssembly) and shows what the core answers. No rule of the estimate
// lives here: texts, enabled states, open groups, the report, its faults, the order sheet and
// its settings, and the comparison all come from the core.
'use strict';

(() => {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const $ = (id) => document.getElementById(id);

  let core = null;
  let names = [];
  const fieldOf = new Map();  // control name -> the core's number for it
  let orderKeys = [];         // the order sheet's settings, by the core's numbers
  const settingOf = new Map();  // a setting's input's id -> the core's number for it
  let shownSheet = null;
  let shown = null;           // the core's last answer, as shown
  let shownReport = null;
  let lastFocus = null;

  // --- the core ------------------------------------------------------------------------

  function answerBytes(pointer) {
    return core.HEAPU8.slice(pointer, pointer + core._bc_output_size());
  }

  function answer(pointer) {
    return decoder.decode(core.HEAPU8.subarray(pointer, pointer + core._bc_output_size()));
  }

  function give(bytes) {
    const at = core._bc_input(bytes.length);
    core.HEAPU8.set(bytes, at);
  }

  function giveText(text) {
    give(encoder.encode(text));
  }

  // Calls the core and shows its answer.
  function act(call) {
    const state = JSON.parse(answer(call()));
    show(state);
    return state;
  }

  // --- showing the core's answer ---------------------------------------------------------

  function showField(name, f) {
    const input = $(name);
    if ('text' in f && input.value !== f.text) input.value = f.text;
    if ('item' in f && input.selectedIndex !== f.item) input.selectedIndex = f.item;
    if ('ticked' in f) input.checked = f.ticked;
    if (input.disabled === f.enabled) input.disabled = !f.enabled;
    if ('value' in f) {
      input.setAttribute('aria-valuenow', String(f.value));
      for (const button of input.parentElement.querySelectorAll('.step')) {
        button.disabled = button.dataset.step === '1' ? !f.up : !f.down;
      }
    }
  }

  // The report's text, letter for letter, with each line's value after its label ("0.384 м3")
  // held in one piece: a narrow screen breaks a line in its label, never between a number and
  // its unit. One change of the live region, so that it is read out once.
  function showReport(lines) {
    const text = lines.join('\n');
    if (text === shownReport) return;
    shownReport = text;
    const nodes = [];
    lines.forEach((line, i) => {
      if (i > 0) nodes.push('\n');
      const at = line.lastIndexOf(': ');
      if (at < 0) {
        if (line) nodes.push(line);
        return;
      }
      const value = document.createElement('span');
      value.className = 'value';
      value.textContent = line.slice(at + 2);
      nodes.push(line.slice(0, at + 2), value);
    });
    $('RichEdit').replaceChildren(...nodes);
    fitReport();
  }

  // Beside the form on a wide screen, the report stays in view while the form scrolls, as long
  // as the screen shows all of it; a longer one scrolls with the page.
  function fitReport() {
    const report = document.querySelector('.report');
    report.classList.toggle('fits', report.offsetHeight <= innerHeight - 32);
  }

  // The estimate's file (or none yet) and whether anything is unsaved, in the page itself: a
  // phone shows no tab's title.
  function showDocument(state) {
    const name = state.file ? `Файл «${state.file}»` : 'Новый расчёт';
    const unsaved = state.file ? 'изменения не сохранены' : 'не сохранён';
    const shown = $('DocumentName');
    shown.textContent = state.unsaved ? `${name}, ${unsaved}` : name;
    shown.classList.toggle('unsaved', state.unsaved);
  }

  let noticeTimer = 0;

  // A short notice of what was done with a file, read out once and gone after a while.
  function notify(text) {
    const notice = $('Notice');
    notice.textContent = text;
    notice.classList.add('shown');
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => {
      notice.classList.remove('shown');
      notice.textContent = '';
    }, 4000);
  }

  // Only what changed is written into the document: the answer is the whole state.
  function show(state) {
    const before = shown || { fields: {}, groups: {}, print: {} };
    for (const name of names) {
      const f = state.fields[name];
      const was = before.fields[name];
      // A text is held against the field's own as well: a letter typed over "0" leaves the
      // model's text "0", unchanged, and the field must show it again.
      if (!was || was.text !== f.text || was.item !== f.item || was.ticked !== f.ticked ||
          was.enabled !== f.enabled || was.up !== f.up || was.down !== f.down ||
          ('text' in f && $(name).value !== f.text)) {
        showField(name, f);
      }
    }
    for (const [group, open] of Object.entries(state.groups)) {
      if (before.groups[group] === open) continue;
      const box = $(group);
      box.dataset.open = String(open);
      box.querySelectorAll('.row').forEach((row, i) => { if (i > 0) row.hidden = !open; });
    }
    showReport(state.report);
    showCalculated(state, before);
    if (before.title !== state.title) document.title = state.title;
    if (before.file !== state.file || before.unsaved !== state.unsaved) showDocument(state);
    const print = state.print;
    if (before.print.title !== print.title) $('PrintTitle').textContent = print.title;
    if (before.print.date !== print.date) $('PrintDate').textContent = print.date;
    if (String(before.print.inputs) !== String(print.inputs)) {
      $('PrintInputs').replaceChildren(...print.inputs.map((line) => {
        const item = document.createElement('li');
        item.textContent = line;
        return item;
      }));
    }
    showOrder(state.order, before.order);
    showComparison(state.comparison);
    shown = state;
    if (state.error) showError(state.error);
  }

  // Whether the report is still the inputs' own, and what paper says where there is no report:
  // the core's words, shown as they come.
  function showCalculated(state, before) {
    if (before.outdated !== state.outdated) {
      $('ReportOutdated').textContent = state.outdated;
      $('RichEdit').closest('.report').dataset.outdated = String(state.outdated !== '');
    }
    if (before.print.note !== state.print.note) $('PrintNote').textContent = state.print.note;
  }

  function showError(error) {
    const box = $('ErrorBox');
    $('ErrorBoxCaption').textContent = error.caption;
    $('ErrorBoxText').textContent = error.text;
    lastFocus = document.activeElement;
    if (!box.open) box.showModal();
    $('ErrorBoxOk').focus();
  }

  // --- the order sheet -------------------------------------------------------------------

  const settingId = (key) => `Order_${key}`;

  function textElement(tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
  }

  // A printed line whose units keep their slash on one line («кг/м³», never «кг/» above
  // «м³»): the words with a slash in spans that do not wrap, the text itself as it is.
  function unbrokenUnits(text) {
    const item = document.createElement('li');
    for (const part of text.split(/(\S*\/\S*)/)) {
      if (!part.includes('/')) {
        if (part) item.append(part);
        continue;
      }
      const unit = document.createElement('span');
      unit.className = 'unit';
      unit.textContent = part;
      item.append(unit);
    }
    return item;
  }

  // A setting as the core holds it, marked with the core's reason while it is refused.
  function showSetting(key, s) {
    const input = $(settingId(key));
    if ('text' in s && input.value !== s.text) input.value = s.text;
    if ('item' in s && input.selectedIndex !== s.item) input.selectedIndex = s.item;
    const refusal = $(`${settingId(key)}-refusal`);
    if (refusal.textContent === s.refusal && refusal.hidden === (s.refusal === '')) return;
    refusal.textContent = s.refusal;
    refusal.hidden = s.refusal === '';
    input.setAttribute('aria-invalid', String(s.refusal !== ''));
    input.closest('.row').classList.toggle('refused', s.refusal !== '');
  }

  function showOrder(order, before) {
    const was = before || { settings: {} };
    for (const key of orderKeys) {
      const s = order.settings[key];
      const w = was.settings[key];
      if (!w || w.text !== s.text || w.item !== s.item || w.refusal !== s.refusal ||
          ('text' in s && $(settingId(key)).value !== s.text)) {
        showSetting(key, s);
      }
    }
    if (was.outdated !== order.outdated) {
      $('OrderOutdated').textContent = order.outdated;
      $('OrderSheet').dataset.outdated = String(order.outdated !== '');
    }
    const sheet = JSON.stringify([order.sheet || null, order.described]);
    if (sheet !== shownSheet) {
      shownSheet = sheet;
      showSheet(order.sheet, order.described);
    }
  }

  // The summary above the report, the whole sheet below the form (or why there is none), and
  // what paper carries of it: the core's texts as they come.
  function showSheet(sheet, described) {
    $('OrderSummary').hidden = !sheet;
    $('OrderNone').hidden = !!sheet;
    $('OrderUnmade').hidden = !sheet || sheet.ready;
    $('OrderMade').hidden = !sheet || !sheet.ready;
    $('OrderCommands').hidden = !sheet;
    $('PrintOrder').hidden = !sheet;
    if (!sheet) return;
    $('SummaryLines').replaceChildren(...sheet.summary.flatMap(([label, value]) =>
      [textElement('dt', label), textElement('dd', value)]));
    $('OrderReason').textContent = sheet.reason;
    $('OrderRefusals').replaceChildren(...sheet.refusals.map((r) => textElement('li', r)));
    $('TableOrder').tBodies[0].replaceChildren(...sheet.lines.map(orderRow));
    $('OrderTotal').textContent = sheet.total;
    $('OrderNotes').replaceChildren(...sheet.notes.map((n) => textElement('li', n)));
    $('PrintOrderHeading').textContent = sheet.print[0];
    $('PrintOrderSettings').replaceChildren(...described.map((l) => textElement('li', l)));
    $('PrintOrderLines').replaceChildren(...sheet.print.slice(1).map(unbrokenUnits));
  }

  // A line of the sheet: a row of the table, or a card on a narrow screen, where each value
  // shows its column's heading (data-label) beside it.
  function orderRow(line) {
    const labels = [...$('TableOrder').tHead.rows[0].cells].map((th) => th.textContent);
    const tr = document.createElement('tr');
    tr.setAttribute('role', 'row');
    const what = textElement('th', line.what);
    what.scope = 'row';
    what.setAttribute('role', 'rowheader');
    tr.append(what);
    [['quantity', 'number'], ['price', 'price'], ['cost', 'number'], ['note', 'note']]
      .forEach(([key, kind], i) => {
        const td = textElement('td', line[key]);
        td.setAttribute('role', 'cell');
        td.className = kind;
        td.dataset.label = labels[i + 1];
        tr.append(td);
      });
    if (!line.priced) tr.cells[3].classList.add('unpriced');
    return tr;
  }

  function saveOrderCsv() {
    const now = new Date();
    const name = answer(core._bc_order_csv_name(now.getFullYear(), now.getMonth() + 1, now.getDate()));
    download(answerBytes(core._bc_order_csv()), name, 'text/csv');
  }

  function onOrderInput(event) {
    const target = event.target;
    const setting = settingOf.get(target.id);
    if (setting === undefined || target.tagName !== 'INPUT') return;
    giveText(target.value);
    act(() => core._bc_order_type(setting));
  }

  function onOrderChange(event) {
    const target = event.target;
    const setting = settingOf.get(target.id);
    if (setting !== undefined && target.tagName === 'SELECT') {
      act(() => core._bc_order_pick(setting, target.selectedIndex));
    }
  }

  // "Весь заказ и его настройки": the sheet's heading brought into view, with the focus, so
  // that Tab goes on into the sheet.
  function showWholeOrder() {
    const still = matchMedia('(prefers-reduced-motion: reduce)').matches;
    $('OrderSheet').scrollIntoView({ block: 'start', behavior: still ? 'auto' : 'smooth' });
    $('OrderHeading').focus({ preventScroll: true });
  }

  // --- the comparison --------------------------------------------------------------------

  function showComparison(table) {
    const section = $('FormCompare');
    const open = table !== undefined;
    $('MenuItem_Compare').setAttribute('aria-expanded', String(open));
    if (section.hidden === open) section.hidden = !open;
    if (!open) return;
    const heads = $('TableCompare').tHead.rows[0].cells;
    for (let c = 0; c < heads.length; ++c) {
      const sorted = c === table.sortColumn && !(c === 0 && !table.descending);
      if (sorted) heads[c].setAttribute('aria-sort', table.descending ? 'descending' : 'ascending');
      else heads[c].removeAttribute('aria-sort');
    }
    const body = $('TableCompare').tBodies[0];
    const rows = new Map([...body.rows].map((tr) => [tr.dataset.row, tr]));
    const wanted = table.rows.map((r) => {
      let tr = rows.get(String(r.row));
      if (!tr || tr.dataset.fault !== String(r.fault)) tr = newComparisonRow(r);
      fillComparisonRow(tr, r);
      return tr;
    });
    // Only the rows out of place are moved: a row taken out of the document loses the focus,
    // and a price being typed (which can add the form's own block as a row) must keep it.
    wanted.forEach((tr, i) => {
      if (body.rows[i] !== tr) body.insertBefore(tr, body.rows[i] || null);
    });
    while (body.rows.length > wanted.length) body.lastElementChild.remove();
  }

  // A row of the table, or a block's card on a narrow screen, where each value shows its
  // column's heading (data-label) beside it. The roles keep it a table for a screen reader
  // whichever way it is laid out.
  function newComparisonRow(r) {
    const labels = [...$('TableCompare').tHead.rows[0].cells].map((th) => th.dataset.label);
    const tr = document.createElement('tr');
    tr.setAttribute('role', 'row');
    tr.dataset.row = String(r.row);
    tr.dataset.fault = String(r.fault);
    const name = document.createElement('th');
    name.scope = 'row';
    name.setAttribute('role', 'rowheader');
    const price = document.createElement('td');
    price.dataset.label = labels[1];
    tr.append(name, price);
    const values = r.fault ? 1 : r.cells.length - 2;
    for (let i = 0; i < values; ++i) {
      const td = document.createElement('td');
      if (r.fault) {
        td.colSpan = r.cells.length - 2;
        td.className = 'fault';
      } else {
        td.className = 'number';
        td.dataset.label = labels[i + 2];
      }
      tr.append(td);
    }
    for (const cell of tr.cells) if (cell.tagName === 'TD') cell.setAttribute('role', 'cell');
    return tr;
  }

  function fillComparisonRow(tr, r) {
    tr.classList.toggle('current', r.current);
    const [name, price] = tr.cells;
    name.textContent = r.cells[0].text;
    if (r.cells[0].note) name.title = r.cells[0].note; else name.removeAttribute('title');
    if (r.current) {
      let mark = name.querySelector('.vh');
      if (!mark) {
        mark = document.createElement('span');
        mark.className = 'vh';
        mark.textContent = ' (блок, выбранный в форме расчёта)';
      }
      name.append(mark);
    }
    fillPrice(price, r);
    for (let c = 2, cell = 2; c < r.cells.length && cell < tr.cells.length; ++c, ++cell) {
      fillValue(tr.cells[cell], r.cells[c]);
    }
  }

  // A value, or an empty cell with the core's note on why it is empty (a cost without a
  // price): its short form shown in the cell, the reason as its tooltip and description.
  function fillValue(td, cell) {
    if (td.textContent !== cell.text) td.textContent = cell.text;
    if (cell.missing) td.dataset.missing = cell.missing; else delete td.dataset.missing;
    if (cell.note) td.title = cell.note; else td.removeAttribute('title');
  }

  function fillPrice(td, r) {
    const cell = r.cells[1];
    if (!r.priceEditable) {
      td.textContent = cell.text;
      td.className = 'number';
      return;
    }
    let input = td.querySelector('input');
    if (!input) {
      input = document.createElement('input');
      input.type = 'text';
      input.inputMode = 'decimal';
      input.autocomplete = 'off';
      input.dataset.row = String(r.row);
      const note = document.createElement('span');
      note.className = 'vh';
      note.id = `PriceNote${r.row}`;
      input.setAttribute('aria-describedby', note.id);
      td.replaceChildren(input, note);
    }
    input.setAttribute('aria-label', `Цена 1 блока, р: ${r.cells[0].text}`);
    if (input.value !== cell.text) input.value = cell.text;
    input.setAttribute('aria-invalid', String(!!cell.refused));
    input.title = cell.note || '';
    td.querySelector('.vh').textContent = cell.note || '';
    td.className = cell.refused ? 'price refused' : 'price';
  }

  // --- files -----------------------------------------------------------------------------

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }

  function saveCsv() {
    const now = new Date();
    const name = answer(core._bc_csv_name(now.getFullYear(), now.getMonth() + 1, now.getDate()));
    download(answerBytes(core._bc_csv()), name, 'text/csv');
  }

  function save() {
    const bytes = answerBytes(core._bc_save());
    const name = answer(core._bc_save_name());
    download(bytes, name, 'application/json');
    act(() => core._bc_state());
    notify(`Файл «${name}» сохранён.`);
  }

  // Before the inputs are replaced, the window's question, while the core says anything is
  // unsaved: "Сохранить" saves (downloads) the estimate first, "Не сохранять" goes on,
  // "Отмена" (or Esc) leaves everything as it was.
  function saveChangesFirst(then) {
    const box = $('SaveChangesBox');
    if (box.open) return;
    const question = act(() => core._bc_save_question()).question;
    if (!question) {
      then();
      return;
    }
    $('SaveChangesCaption').textContent = question.caption;
    $('SaveChangesText').textContent = question.text;
    $('SaveChangesDetail').textContent = question.detail;
    const from = document.activeElement;
    box.returnValue = '';
    box.addEventListener('close', () => {
      const reply = box.returnValue;
      if (reply === 'save') save();
      if (reply === 'save' || reply === 'discard') {
        then();
      } else if (from && document.contains(from)) {
        from.focus();
      }
    }, { once: true });
    box.showModal();
    $('SaveChangesSave').focus();
  }

  // "Новый расчёт": the start values and an empty report, the focus in the first field, as
  // the window does it.
  function newEstimate() {
    saveChangesFirst(() => {
      act(() => core._bc_new());
      const first = $('Edit_b');
      first.focus();
      first.select();
    });
  }

  // A file chosen or dropped: at most one byte beyond the core's limit is read, and the core
  // says whether it is an estimate.
  async function openFile(file) {
    if (!file) return;
    const limit = core._bc_file_limit();
    const bytes = new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
    const name = encoder.encode(file.name);
    const both = new Uint8Array(name.length + bytes.length);
    both.set(name);
    both.set(bytes, name.length);
    give(both);
    if (!act(() => core._bc_open(name.length)).error) notify(`Открыт файл «${file.name}».`);
  }

  // --- a calculation as a link ----------------------------------------------------------

  let linkNoticeTimer = 0;

  // "Ссылка на расчёт": the page's own address with the inputs in its fragment, which no
  // browser sends to a server; copied where the browser lets the page, otherwise shown
  // selected for the user to copy.
  async function shareLink() {
    const state = act(() => core._bc_share_link());
    if (!state.link) return;
    const address = `${location.href.split('#')[0]}#${state.link}`;
    let copied = false;
    try {
      await navigator.clipboard.writeText(address);
      copied = true;
    } catch (e) {
      // No clipboard (an address without https) or not allowed: the address shown.
    }
    const notice = $('LinkNotice');
    notice.textContent = copied ? notice.dataset.copied : notice.dataset.copy;
    clearTimeout(linkNoticeTimer);
    if (copied) linkNoticeTimer = setTimeout(() => { notice.textContent = ''; }, 8000);
    const field = $('LinkAddress');
    field.value = address;
    $('LinkBox').hidden = copied;
    if (!copied) {
      field.focus();
      field.select();
    }
  }

  function closeLinkBox() {
    $('LinkBox').hidden = true;
    $('LinkNotice').textContent = '';
    $('ButtonShareLink').focus();
  }

  // The inputs in the address, as the page opens with them or they change: opened as a file
  // is, after the question while anything is unsaved. The address keeps them no longer: they
  // would not follow the form, and a reload would bring them back over the user's work.
  function openAddressLink() {
    const fragment = location.hash.slice(1);
    if (!fragment) return;
    history.replaceState(history.state, '', location.href.split('#')[0]);
    saveChangesFirst(() => {
      giveText(fragment);
      act(() => core._bc_open_link());
    });
  }

  // --- the user's actions ----------------------------------------------------------------

  function calculate() {
    act(() => core._bc_calculate());
    bringReportIntoView();
  }

  // After "Расчитать" the answer is on the screen: where it stands below the form (a narrow
  // screen) or was scrolled past, the page goes to the top of the order's summary above the
  // report (or of the report, where there is no summary). Only the view moves, not the focus:
  // the live region reads the report out once.
  function bringReportIntoView() {
    const summary = $('OrderSummary');
    const first = summary.hidden ? document.querySelector('.report') : summary;
    const top = first.getBoundingClientRect().top;
    if (top >= 0 && top <= innerHeight / 2) return;
    const still = matchMedia('(prefers-reduced-motion: reduce)').matches;
    first.scrollIntoView({ block: 'start', behavior: still ? 'auto' : 'smooth' });
  }

  // A hint shows below its row, in the page's flow, while its button is pressed: it pushes the
  // rows below down rather than covering them.
  function toggleHint(button) {
    const hint = $(button.dataset.hint);
    hint.hidden = !hint.hidden;
    button.setAttribute('aria-expanded', String(!hint.hidden));
  }

  function onInput(event) {
    const target = event.target;
    if (target.dataset.row !== undefined && target.closest('#TableCompare')) {
      giveText(target.value);
      act(() => core._bc_price(Number(target.dataset.row)));
      return;
    }
    const field = fieldOf.get(target.id);
    if (field === undefined) return;
    if (target.tagName === 'INPUT' && target.type === 'text') {
      giveText(target.value);
      act(() => core._bc_type(field));
    }
  }

  function onChange(event) {
    const target = event.target;
    const field = fieldOf.get(target.id);
    if (field === undefined) return;
    if (target.tagName === 'SELECT') act(() => core._bc_pick(field, target.selectedIndex));
    else if (target.type === 'checkbox') act(() => core._bc_tick(field, target.checked ? 1 : 0));
  }

  function isCount(element) {
    return element && element.getAttribute('role') === 'spinbutton' && fieldOf.has(element.id);
  }

  const kSteps = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 };

  function onKeyDown(event) {
    const target = event.target;
    if (isCount(target) && event.key in kSteps && !event.altKey && !event.ctrlKey) {
      event.preventDefault();
      act(() => core._bc_step(fieldOf.get(target.id), kSteps[event.key]));
      return;
    }
    // Enter in any input presses "Расчитать", as in the desktop window.
    if (event.key === 'Enter' && !event.shiftKey && !event.ctrlKey && !event.altKey &&
        (target.tagName === 'INPUT' || target.tagName === 'SELECT')) {
      event.preventDefault();
      calculate();
    }
  }

  function start() {
    names = answer(core._bc_fields()).split('\n');
    names.forEach((name, i) => fieldOf.set(name, i));
    const form = $('FormCalc');
    form.addEventListener('input', onInput);
    form.addEventListener('change', onChange);
    form.addEventListener('keydown', onKeyDown);
    // A plain button, not a form's submission: the browser's submitting costs more than the
    // calculation. Enter in the inputs is taken in onKeyDown.
    $('ButtonCalc').addEventListener('click', calculate);
    form.addEventListener('submit', (event) => event.preventDefault());
    form.addEventListener('focusout', (event) => {
      if (isCount(event.target)) act(() => core._bc_leave(fieldOf.get(event.target.id)));
    });
    form.addEventListener('click', (event) => {
      const step = event.target.closest('.step');
      if (step) act(() => core._bc_step(fieldOf.get(step.dataset.for), Number(step.dataset.step)));
      const hint = event.target.closest('.hint-toggle');
      if (hint) toggleHint(hint);
    });
    $('ButtonPrint').addEventListener('click', () => window.print());

    $('MenuItem_Compare').addEventListener('click', () => {
      act(() => core._bc_compare(1));
      $('CompareHeading').focus();
    });
    const closeCompare = () => {
      act(() => core._bc_compare(0));
      $('MenuItem_Compare').focus();
    };
    $('ButtonCloseCompare').addEventListener('click', closeCompare);
    const compare = $('FormCompare');
    compare.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') closeCompare();
      else if (event.key === 'Enter' && event.target.closest('#TableCompare input')) event.preventDefault();
    });
    compare.addEventListener('input', onInput);
    $('TableCompare').tHead.addEventListener('click', (event) => {
      const heading = event.target.closest('button');
      if (heading) act(() => core._bc_heading(Number(heading.dataset.column)));
    });
    $('ButtonSaveCsv').addEventListener('click', saveCsv);
    orderKeys = answer(core._bc_order_settings()).split('\n');
    orderKeys.forEach((key, i) => settingOf.set(settingId(key), i));
    const order = $('FormOrder');
    order.addEventListener('input', onOrderInput);
    order.addEventListener('change', onOrderChange);
    // Settings apply as they are typed: Enter submits nothing and calculates nothing.
    order.addEventListener('submit', (event) => event.preventDefault());
    order.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && event.target.tagName === 'INPUT') event.preventDefault();
    });
    order.addEventListener('click', (event) => {
      const hint = event.target.closest('.hint-toggle');
      if (hint) toggleHint(hint);
    });
    $('ButtonSaveOrderCsv').addEventListener('click', saveOrderCsv);
    $('ButtonShowOrder').addEventListener('click', showWholeOrder);
    $('MenuItem_New').addEventListener('click', newEstimate);
    $('MenuItem_Save').addEventListener('click', save);
    $('ButtonShareLink').addEventListener('click', shareLink);
    $('ButtonCloseLink').addEventListener('click', closeLinkBox);
    $('LinkBox').addEventListener('keydown', (event) => {
      if (event.key === 'Escape') closeLinkBox();
    });
    window.addEventListener('hashchange', openAddressLink);
    $('MenuItem_Open').addEventListener('click', () => saveChangesFirst(() => $('FileOpen').click()));
    $('FileOpen').addEventListener('change', (event) => {
      openFile(event.target.files[0]);
      event.target.value = '';
    });
    document.addEventListener('dragover', (event) => {
      if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) event.preventDefault();
    });
    document.addEventListener('drop', (event) => {
      if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
      event.preventDefault();
      const file = event.dataTransfer.files[0];
      saveChangesFirst(() => openFile(file));
    });

    $('ErrorBox').addEventListener('close', () => {
      if (lastFocus && document.contains(lastFocus)) lastFocus.focus();
    });
    window.addEventListener('beforeunload', (event) => {
      if (shown && shown.unsaved) {
        event.preventDefault();
        event.returnValue = '';
      }
    });

    window.addEventListener('resize', fitReport);
    act(() => core._bc_state());
    form.inert = false;
    order.inert = false;
    openAddressLink();
    document.documentElement.dataset.ready = 'true';
    performance.mark('blockcalc-usable');
  }

  BlockcalcCore().then((module) => {
    core = module;
    start();
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }
})();
