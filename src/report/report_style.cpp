/*
 * Holds the style sheet and the sorting script of the report page as two plain text constants,
 * ready to be put inline. The two meet in the class table: the script records the sorted column
 * and its direction in the header cell's aria-sort attribute, and the style sheet draws the arrow
 * from that attribute. Both find their targets by class names and attributes in the markup, so a
 * class renamed there must be renamed here too.
 */
#include "report/report_style.h"

namespace report {

// The raw literal passes backslashes through untouched, so the page receives the CSS escapes \25B2
// and \25BC for the sort arrows; in an ordinary literal C++ would read them as its own escapes.
// The print block has to stay last: its rules have the same specificity as the screen rules they
// replace, such as the columns of .groups, so the later one wins.
const char* const kReportStyle = R"CSS(
:root { --ink: #1d2b4f; --soft: #5a6b8c; --line: #d5deea; --done: #e6f4ea; --cp: #3a86c8; --game: #e76f2e; --ar: #2a9d6f; }
* { box-sizing: border-box; }
body { margin: 0; padding: 24px 32px; font-family: "DejaVu Sans", "Liberation Sans", Arial, Helvetica, sans-serif;
       color: var(--ink); background: #f6f9fc; font-size: 15px; line-height: 1.35; }
h1 { font-size: 26px; margin: 0 0 4px; }
h2 { font-size: 20px; margin: 0 0 8px; }
.meta, .hint, .en { color: var(--soft); }
.meta { margin: 0 0 18px; font-size: 13px; }
section { background: #fff; border: 1px solid var(--line); border-radius: 10px; padding: 16px 20px; margin: 0 0 20px; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 5px 8px; border-bottom: 1px solid var(--line); vertical-align: middle; }
th { font-size: 12px; color: var(--soft); font-weight: bold; }
td.n, th.n { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums; }
table.class th { cursor: pointer; user-select: none; }
table.class th[aria-sort="ascending"]::after { content: " \25B2"; }
table.class th[aria-sort="descending"]::after { content: " \25BC"; }
table.class td.name a { color: var(--ink); font-weight: bold; text-decoration: none; }
.bar { vertical-align: middle; margin-right: 8px; }
.empty { font-size: 17px; padding: 12px 0; }
.unreadable li { margin: 4px 0; }
.unreadable code { font-weight: bold; }
.learner .summary { margin: 0 0 12px; }
.learner .summary b { font-variant-numeric: tabular-nums; }
.charts { display: flex; flex-wrap: wrap; gap: 8px 24px; margin: 0 0 12px; }
.charts figure { margin: 0; max-width: 100%; }
.charts figcaption { font-size: 12px; color: var(--soft); font-weight: bold; margin-bottom: 2px; }
.charts svg { max-width: 100%; height: auto; display: block; }
.groups { display: grid; grid-template-columns: repeat(auto-fit, minmax(440px, 1fr)); gap: 12px 28px; align-items: start; }
.groups table caption { text-align: left; font-weight: bold; padding: 4px 0; }
.groups td { font-size: 13px; }
.groups td .title { font-size: 11px; color: var(--soft); }
.groups td.mark, .groups th { white-space: nowrap; }
.groups td.act { width: 100%; }
.groups tr.done td { background: var(--done); }
.mark { white-space: nowrap; }
.best { color: var(--soft); font-size: 0.85em; }
.detail { color: var(--soft); font-size: 11px; }
.groups td .shared { font-size: 11px; color: var(--soft); font-style: italic; }
.groups tr.unplayed td { color: var(--soft); font-style: italic; }
.learner .tablets { margin: -6px 0 12px; font-size: 13px; color: var(--soft); }
@media print {
  @page { size: A4; margin: 12mm; }
  body { background: #fff; padding: 0; font-size: 10pt; }
  section { border: none; padding: 0; margin: 0 0 10mm; }
  .no-print { display: none; }
  section.learner { break-before: page; }
  .groups { grid-template-columns: 1fr; gap: 4mm; }
  .charts { flex-wrap: nowrap; gap: 4mm; }
  .charts figure { flex: 1 1 0; }
  .charts svg { width: 100%; }
  th, td { padding: 2px 6px; }
  .groups table, .charts figure, tr { break-inside: avoid; }
  th { font-size: 8pt; }
  .groups td { font-size: 8.5pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)CSS";

// Runs as soon as the browser reaches it, so the table must come earlier in the page; without one
// it does nothing. Rows are compared by each cell's data-v, not by the visible text: as numbers in
// columns whose header has class n (9 before 10), otherwise as text in Portuguese order. The old
// direction is read before all aria-sort marks are cleared, so a second click on a column turns
// ascending into descending, while another column starts ascending. appendChild moves the existing
// rows rather than copying them.
const char* const kReportScript = R"JS(
(function () {
  var table = document.querySelector('table.class');
  if (!table) return;
  var heads = table.tHead.rows[0].cells;
  Array.prototype.forEach.call(heads, function (th, col) {
    th.addEventListener('click', function () {
      var down = th.getAttribute('aria-sort') === 'ascending';
      Array.prototype.forEach.call(heads, function (h) { h.removeAttribute('aria-sort'); });
      th.setAttribute('aria-sort', down ? 'descending' : 'ascending');
      var body = table.tBodies[0];
      var rows = Array.prototype.slice.call(body.rows);
      rows.sort(function (a, b) {
        var x = a.cells[col].getAttribute('data-v'), y = b.cells[col].getAttribute('data-v');
        var r = th.classList.contains('n') ? Number(x) - Number(y) : x.localeCompare(y, 'pt');
        return down ? -r : r;
      });
      rows.forEach(function (r) { body.appendChild(r); });
    });
  });
})();
)JS";

}  // namespace report
