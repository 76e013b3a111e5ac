// The studio's page: the request as form fields named as varnel-design's
// options, designed live by the server as one types, with its plots,
// schematic, parts and verdict. The address holds the request, so that a
// design can be bookmarked.
"use strict";

// One row per option: [name, label, choices or null, placeholder, fieldset].
const OPTIONS = [
  ["filter", "Filter", ["passive", "active"], "", "requirements"],
  ["approximation", "Family", ["chebyshev", "butterworth", "inverse-chebyshev", "elliptic", "bessel", "legendre"], "", "requirements"],
  ["response", "Response", ["lowpass", "highpass", "bandpass", "bandreject"], "", "requirements"],
  ["edges", "Edges (Hz)", null, "10MHz,13MHz", "requirements"],
  ["pass-db", "Pass band (dB)", null, "-1", "requirements"],
  ["stop-db", "Stop band (dB)", null, "-40", "requirements"],
  ["order", "Order", null, "estimated", "requirements"],
  ["source", "Source (Ω)", null, "50", "passive"],
  ["ladder", "Ladder", ["t", "pi"], "", "passive"],
  ["ref-ohm", "Touchstone reference (Ω)", null, "Rin, Rout", "passive"],
  ["topology", "Sections", ["auto", "sallen-key", "sallen-key-equal", "mfb", "biquad", "sallen-key-chain"], "", "active"],
  ["gbw", "Op-amp GBW", null, "ideal", "active"],
  ["slew", "Slew rate (V/µs)", null, "not checked", "active"],
  ["cap-series", "Capacitor series", ["E6", "E12", "E24", "E48", "E96", "E192"], "", "active"],
  ["value", "Value", null, "default", "active"],
  ["section-values", "Section values", null, "", "active"],
  ["equal", "Equal parts", ["", "c", "r"], "", "active"],
  ["gain", "Gain", null, "1", "active"],
  ["series", "Standard series", null, "E24", "analysis"],
  ["fit", "Fit to the scheme", "checkbox", "", "analysis"],
  ["tolerance", "Tolerance", null, "L=5%,C=5%,R=1%", "analysis"],
  ["trials", "Trials", null, "1000", "analysis"],
  ["q", "Part Q (ladder)", null, "lossless", "analysis"],
  ["check-pass-db", "Check pass (dB)", null, "", "analysis"],
  ["check-stop-db", "Check stop (dB)", null, "", "analysis"],
];
// Asked of the analysis request only: they take longer than live design.
const ANALYSIS_ONLY = new Set(["series", "fit", "tolerance", "trials", "q", "check-pass-db", "check-stop-db"]);
const DEFAULTS = { approximation: "elliptic", edges: "10MHz,13MHz", "pass-db": "-0.5", "stop-db": "-50" };

const fields = {};
let last = null, pinned = null, timer = null, sequence = 0;
// The options of the design shown, for the downloads asked of the server.
let shownOptions = {};
const charts = {};

function buildForm() {
  for (const [name, text, choices, placeholder, set] of OPTIONS) {
    const row = document.createElement("div");
    row.className = "field";
    const label = document.createElement("label");
    label.htmlFor = "opt-" + name;
    label.textContent = text;
    let input;
    if (Array.isArray(choices)) {
      input = document.createElement("select");
      for (const choice of choices) input.add(new Option(choice || "default", choice));
    } else {
      input = document.createElement("input");
      input.type = choices === "checkbox" ? "checkbox" : "text";
      input.placeholder = placeholder;
      input.autocomplete = "off";
      input.spellcheck = false;
    }
    input.id = "opt-" + name;
    input.name = name;
    const message = document.createElement("p");
    message.className = "message";
    message.id = "msg-" + name;
    message.setAttribute("aria-live", "polite");
    input.setAttribute("aria-describedby", message.id);
    row.append(label, input, message);
    document.getElementById(set).append(row);
    fields[name] = input;
    input.addEventListener(input.tagName === "SELECT" || input.type === "checkbox" ? "change" : "input", changed);
  }
}

function valueOf(name) {
  const input = fields[name];
  return input.type === "checkbox" ? input.checked : input.value.trim();
}

function options(withAnalysis) {
  const out = {};
  for (const [name] of OPTIONS) {
    if (ANALYSIS_ONLY.has(name) && !withAnalysis) continue;
    const value = valueOf(name);
    if (value === "" || value === false) continue;
    if (fields[name].disabled) continue;
    out[name] = value;
  }
  if (withAnalysis && !out.series) delete out.fit;
  return out;
}

function applyKind() {
  const active = fields.filter.value === "active";
  for (const [name, , , , set] of OPTIONS) {
    if (set === "passive") fields[name].disabled = active;
    if (set === "active") fields[name].disabled = !active;
  }
  document.getElementById("passive").hidden = active;
  document.getElementById("active").hidden = !active;
}

function changed() {
  applyKind();
  clearTimeout(timer);
  timer = setTimeout(design, 250);
}

function showMessage(field, text) {
  for (const name in fields) {
    fields[name].removeAttribute("aria-invalid");
    document.getElementById("msg-" + name).textContent = "";
  }
  document.getElementById("request-error").textContent = "";
  if (!text) return;
  if (fields[field]) {
    fields[field].setAttribute("aria-invalid", "true");
    document.getElementById("msg-" + field).textContent = text;
  } else {
    document.getElementById("request-error").textContent = text;
  }
}

async function ask(path, body) {
  const reply = await fetch(path, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
  return [reply.ok, await reply.json()];
}

async function design() {
  const asked = options(false);
  const mine = ++sequence;
  const [ok, answer] = await ask("/api/design", { options: asked });
  if (mine !== sequence) return;  // a later request is on its way
  if (!ok) {
    showMessage(answer.field, answer.error);  // the last good design stays
    return;
  }
  showMessage("", "");
  history.replaceState(null, "", "?" + new URLSearchParams(options(true)).toString());
  shownOptions = asked;
  show(answer);
}

let job = null;

// The analysis as a job: its trials' progress shown until the answer comes,
// or until it is cancelled.
async function analyse() {
  if (job) return;
  const asked = options(true);
  const [started, reply] = await ask("/api/jobs", { options: asked });
  if (!started) { showMessage(reply.field, reply.error); return; }
  job = reply.job;
  const bar = document.getElementById("trials"), label = document.getElementById("trials-label");
  const cancel = document.getElementById("cancel-analysis");
  label.hidden = cancel.hidden = false;
  cancel.disabled = false;
  let ok = false, answer = null;
  for (;;) {
    const response = await fetch("/api/jobs/" + job);
    answer = await response.json();
    if (response.status !== 202) { ok = response.ok; break; }
    if (answer.total) { bar.max = answer.total; bar.value = answer.done; }
    await new Promise(resolve => setTimeout(resolve, 200));
  }
  label.hidden = cancel.hidden = true;
  job = null;
  if (!ok) { showMessage(answer.field, answer.error); return; }
  showMessage("", answer.state === "cancelled" ? "Cancelled: the report is of what was found until then." : "");
  shownOptions = asked;
  show(answer);
  const report = document.getElementById("report");
  report.textContent = answer.report;
  report.hidden = false;
  link("get-report", answer.report, "text/plain").hidden = false;
}

// The ladder's S-parameters as varnel-design --touchstone writes them for
// the design shown.
async function downloadTouchstone(event) {
  const anchor = event.currentTarget;
  if (anchor.dataset.ready === "yes") { anchor.dataset.ready = ""; return; }  // the file's own click
  event.preventDefault();
  const [ok, answer] = await ask("/api/touchstone", { options: shownOptions });
  if (!ok) { showMessage(answer.field, answer.error); return; }
  link("get-touchstone", answer.touchstone, "text/plain");
  anchor.dataset.ready = "yes";
  anchor.click();
}

function link(id, text, type) {
  const anchor = document.getElementById(id);
  if (anchor.href.startsWith("blob:")) URL.revokeObjectURL(anchor.href);
  anchor.href = URL.createObjectURL(new Blob([text], { type }));
  return anchor;
}

function decibels(value) { return (Math.abs(value) < 5e-5 ? 0 : value).toFixed(3) + " dB"; }

function hertz(value) {
  const prefixes = [[1e9, "G"], [1e6, "M"], [1e3, "k"], [1, ""]];
  for (const [scale, prefix] of prefixes) if (Math.abs(value) >= scale) return +(value / scale).toPrecision(5) + " " + prefix + "Hz";
  return +value.toPrecision(5) + " Hz";
}

function show(answer) {
  last = answer;
  const check = answer.check;
  const verdict = document.getElementById("verdict");
  verdict.textContent = check.passes ? "PASS" : "FAIL";
  verdict.className = check.passes ? "pass" : "fail";
  document.getElementById("summary").textContent =
    `order ${answer.order} ${answer.kind}; worst pass band ${decibels(check.worstPassDb)} at ${hertz(check.worstPassHz)}, ` +
    `least stop band ${decibels(check.leastStopDb)} at ${hertz(check.leastStopHz)}`;
  link("get-record", answer.record, "application/json");
  link("get-netlist", answer.netlist, "text/plain");
  link("get-parts", answer.partsCsv, "text/csv");
  link("get-schematic", answer.schematic, "image/svg+xml");
  document.getElementById("get-touchstone").hidden = answer.kind !== "ladder";
  document.getElementById("schematic").src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(answer.schematic);
  showParts(answer);
  const warnings = document.getElementById("warnings");
  warnings.replaceChildren(...answer.warnings.map(text => Object.assign(document.createElement("li"), { textContent: text })));
  drawPlots();
}

// The record's exact values beside the values built (standard or fitted
// when asked for).
function exactValues(answer) {
  const record = JSON.parse(answer.record);
  const exact = {};
  for (const element of record.elements || []) exact[element.designator] = element.value;
  for (const resistor of record.gainResistors || []) exact[resistor.designator] = resistor.value;
  (record.sections || []).forEach((section, k) => {
    for (const part of section.parts || []) exact[part.name + "." + (k + 1)] = part.value;
  });
  return exact;
}

// "4.702381 nF", "10.00000 kΩ".
function engineering(value, unit, digits) {
  const symbol = unit === "ohm" ? "Ω" : unit;
  const prefixes = ["f", "p", "n", "µ", "m", "", "k", "M", "G"];
  if (!isFinite(value) || value === 0) return value + " " + symbol;
  let power = Math.max(-5, Math.min(3, Math.floor(Math.log10(Math.abs(value)) / 3)));
  return (value / 1000 ** power).toPrecision(digits) + " " + prefixes[power + 5] + symbol;
}

function showParts(answer) {
  const exact = exactValues(answer);
  const rows = answer.parts.map(part => {
    const row = document.createElement("tr");
    const number = Number(part.value);
    const original = exact[part.designator] ?? number;
    const cells = part.unit === "op-amps"
      ? [[part.designator], [part.value + " op-amps"], [part.value + " op-amps"], [part.role]]
      : [[part.designator], [engineering(original, part.unit, 7), original], [engineering(number, part.unit, 7), number],
         [part.role]];
    for (const [text, value] of cells) {
      const cell = Object.assign(document.createElement("td"), { textContent: text });
      if (value !== undefined) cell.dataset.value = String(value);
      row.append(cell);
    }
    return row;
  });
  document.querySelector("#parts tbody").replaceChildren(...rows);
}

// The forbidden regions of the scheme as filled boxes (gain in dB).
function schemeBoxes(scheme, fromHz, toHz, bottom) {
  const e = scheme.edgesHz, pass = scheme.passDb, stop = scheme.stopDb;
  const bands = {
    lowpass: [["pass", fromHz, e[0]], ["stop", e[1], toHz]],
    highpass: [["stop", fromHz, e[0]], ["pass", e[1], toHz]],
    bandpass: [["stop", fromHz, e[0]], ["pass", e[1], e[2]], ["stop", e[3], toHz]],
    bandreject: [["pass", fromHz, e[0]], ["stop", e[1], e[2]], ["pass", e[3], toHz]],
  }[scheme.response] || [];
  return bands.map(([kind, a, b]) => ({
    label: kind === "pass" ? "pass band limit" : "stop band limit",
    data: [{ x: a, y: kind === "pass" ? pass : stop }, { x: b, y: kind === "pass" ? pass : stop }],
    borderColor: "rgba(180,0,0,0.8)", backgroundColor: "rgba(220,0,0,0.15)", borderWidth: 1, pointRadius: 0,
    fill: kind === "pass" ? "start" : "end", order: 2,
  }));
}

// The pass band with a little on either side.
function passRange(scheme, whole) {
  const e = scheme.edgesHz;
  switch (scheme.response) {
    case "lowpass": return { min: whole.min, max: e[0] * 1.2 };
    case "highpass": return { min: e[1] / 1.2, max: whole.max };
    case "bandpass": return { min: e[1] / 1.1, max: e[2] * 1.1 };
    default: return whole;
  }
}

function curve(answer, key, scale, label, colour) {
  const r = answer.response;
  return { label, data: r.hz.map((x, k) => ({ x, y: r[key][k] === null ? null : scale(r[key][k]) })),
           borderColor: colour, borderWidth: 2, pointRadius: 0, fill: false, order: 1 };
}

// A logarithmic axis labels every 1, 2, ..., 9 of a decade; on a narrow
// screen only 1, 2 and 5, so that the labels do not run into each other.
function frequencyTick(value) {
  const leading = Math.round(value / 10 ** Math.floor(Math.log10(value) + 1e-9));
  return window.innerWidth < 700 && ![1, 2, 5].includes(leading) ? "" : hertz(value);
}

function plot(id, datasets, yTitle, yRange, xRange) {
  if (charts[id]) charts[id].destroy();
  charts[id] = new Chart(document.getElementById(id), {
    type: "line", data: { datasets },
    options: {
      animation: false, parsing: false, normalized: true, maintainAspectRatio: false,
      interaction: { mode: "nearest", axis: "x", intersect: false },
      scales: { x: Object.assign({ type: "logarithmic", title: { display: true, text: "frequency" },
                                   ticks: { callback: frequencyTick, maxTicksLimit: 8, maxRotation: 0 } }, xRange),
                y: Object.assign({ title: { display: true, text: yTitle } }, yRange) },
      plugins: { legend: { labels: { filter: item => !item.text.includes("limit") } },
                 tooltip: { filter: item => !item.dataset.label.includes("limit"),
                            callbacks: { title: items => items.length ? hertz(items[0].parsed.x) : "",
                                         label: item => item.dataset.label + ": " + item.parsed.y.toPrecision(5) } } },
    },
  });
}

function drawPlots() {
  const designs = [[last, "this design", "#1a5fb4", "#26a269"]];
  if (pinned) designs.push([pinned, "pinned", "#c64600", "#a347ba"]);
  const hz = last.response.hz, scheme = last.scheme;
  const loss = v => -v;
  const gains = designs.map(([a, name, colour]) => curve(a, "attenuationDb", loss, name, colour));
  const bottom = scheme.stopDb - 30;
  const whole = { min: hz[0], max: hz[hz.length - 1] };
  plot("attenuation", [...gains, ...schemeBoxes(scheme, hz[0], hz[hz.length - 1], bottom)], "gain (dB)",
       { min: bottom, max: 5 }, whole);
  plot("passband", [...designs.map(([a, name, colour]) => curve(a, "attenuationDb", loss, name, colour)),
                    ...schemeBoxes(scheme, hz[0], hz[hz.length - 1], bottom)],
       "gain (dB)", { min: 3 * scheme.passDb, max: -0.5 * scheme.passDb }, passRange(scheme, whole));
  plot("delay", designs.map(([a, name, , colour]) => curve(a, "groupDelayS", v => v * 1e6, name, colour)),
       "group delay (µs)", {}, passRange(scheme, whole));
  const plotLink = document.getElementById("get-plot");
  plotLink.href = document.getElementById("attenuation").toDataURL("image/png");
}

function pin() {
  if (!last) return;
  pinned = last;
  document.getElementById("unpin").disabled = false;
  drawPlots();
}

function unpin() {
  pinned = null;
  document.getElementById("unpin").disabled = true;
  if (last) drawPlots();
}

function start() {
  buildForm();
  const given = new URLSearchParams(location.search);
  const initial = given.toString() ? {} : DEFAULTS;
  for (const [name] of OPTIONS) {
    const value = given.has(name) ? given.get(name) : initial[name];
    if (value === undefined) continue;
    if (fields[name].type === "checkbox") fields[name].checked = value === "true";
    else fields[name].value = value;
  }
  applyKind();
  document.getElementById("pin").addEventListener("click", pin);
  document.getElementById("unpin").addEventListener("click", unpin);
  document.getElementById("run-analysis").addEventListener("click", analyse);
  document.getElementById("cancel-analysis").addEventListener("click", event => {
    // The job stops within a second and answers with what it found.
    if (job) fetch("/api/jobs/" + job, { method: "DELETE" });
    event.currentTarget.disabled = true;
  });
  document.getElementById("get-touchstone").addEventListener("click", downloadTouchstone);
  design();
}

start();
