#pragma once

// "Что купить": the order sheet of one estimate, without Qt, for every front end. From the
// estimate's input, its report and the buyer's settings (order_settings.h) it says what to
// order and what it costs: blocks with a reserve and in pallets, the pallets' deposit, glue or
// a cement-sand mix in bags, mesh in rolls, lintels over the windows and doors by stock length,
// and the lorry's trips; each line's cost and the total in roubles and kopecks. A front end
// shows the lines (OrderLine's texts), the summary (OrderSheet::Summary, above the page's
// report), the notes, and writes the CSV, the clipboard's text and the printed lines given
// here; it computes nothing itself.
//
//   const ReportData report = CalculateReportData(form.ReadInput());
//   const OrderSheet sheet = MakeOrderSheet(form.ReadInput(), report, form.Order());
//   if (!sheet.Ready()) show sheet.Reason (and sheet.Refusals)
//   else for (const OrderLine& line : sheet.Lines) show line.What, line.QuantityText,
//        line.PriceText, line.CostText, line.NoteText; then sheet.TotalText and sheet.Notes
//
// How it counts. The sheet reads the report's own values as the report writes them (the
// block count «605», the mortar «0.817», the mesh «59.02») and the form's numbers as the
// report would write them (15 significant digits: the width «1.15», not the double just
// above it), and computes with these decimals and the buyer's typed decimals exactly, as
// fractions of whole numbers (order/exact_fraction.h), rounding once at the end: counts up
// (a reserve that gives 635.25 blocks buys 636, one that gives exactly 500 buys 500), money
// half up to the kopeck. No floating point and so no x87 or Float80: the same sheet to the
// letter on every build and processor, and the same as a buyer works it out on paper.
//
// What it decides where a buyer has to:
// - Nothing is bought of what the report has none of, or less than none: a block count of 0
//   or below (openings larger than the walls) buys no blocks, pallets or glue, and the notes
//   say why; no mesh when the report has none.
// - Pieces per pallet, when not typed, are the whole blocks that fit in the pallet's volume
//   (1.8 m³ / 0.054 m³ = 33.3: 33); a block larger than the pallet leaves the pallets
//   uncounted until the buyer types them.
// - Loose pieces (Покупать: поштучно) still travel on pallets: the places and the pallets'
//   weight count the last, partial one, and so does the deposit.
// - Glue or mix "по толщине шва": glue for a joint of 5 mm or less, the mix above 5 mm (glue
//   is made for thin joints; a 6 mm joint, which the form's list never gives, takes the mix).
//   A choice against the joint is kept, with a note.
// - Mesh: each roll gives its length less the overlap (50 − 0.3 = 49.7 m), whole rolls.
// - Lintels: one for every window and door of the count groups, at least the opening's width
//   plus the bearing at each side, the shortest stock length that is long enough; as many side
//   by side as the wall has layers of blocks, or, with a lintel width, as many of that width as
//   cover the blocks' widths (not the joints between them). An opening without a width, or a
//   group given as a total area, gets no lintel and a note; so does one longer than any stock
//   length.
// - Weights: the blocks bought, the pallets, the bags, the rolls (only when the roll's weight
//   is set: no maker's figure is typical), the lintels (per metre as set, or as a metre of the
//   blocks laid in a row weighs). Trips: the larger of the whole trips the weight takes and
//   those the pallets' places take, and one at least when anything is bought; bags, rolls
//   and lintels take no pallet place.
// - Prices: a typed price of 0 is free; an empty one is no price, and the line says so and
//   stays out of the total. The blocks' price per piece, when not typed, is the form's «Цена»
//   (its "0", the catalogue's, is no price). A price per m³ is paid for the volume bought;
//   the notes give the other of the two, to the kopeck.
//   A returnable deposit is paid with the order and is part of the total.
// - Counts beyond 1 000 000 000, or a line's cost beyond 10^13 р, make no sheet: that is no
//   order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/estimate.h"
#include "order/order_settings.h"
#include "report/report_lines.h"

namespace blockcalc {

enum class OrderItem : std::uint8_t { Blocks, PalletDeposit, Binder, Mesh, Lintels, Delivery };

// One line of the sheet: what is bought, how many, at what price, and what it costs.
struct OrderLine {
  OrderItem Item = OrderItem::Blocks;
  std::string What;  // "Блоки 600×300×300 мм", "Перемычки 1,7 м"
  std::uint64_t Quantity = 0;
  std::string Unit;                   // of the quantity: "шт", "рейс"
  std::optional<std::int64_t> Price;  // kopecks per PriceUnit; none: no price
  std::string PriceUnit;              // "шт", "м³", "м", "рейс"
  std::optional<std::int64_t> Cost;   // kopecks; none: no price, and not in the total
  std::vector<std::string> Notes;     // how it was counted: "по отчёту 605 шт, …"

  // As the sheet shows them («» mark the no-break spaces): «660 шт» («2 рейса»: the unit
  // declined where it is a word), «243,00 р за шт» or
  // «цена не указана», «160 380,00 р» or «нет цены», the notes joined by "; ".
  std::string QuantityText;
  std::string PriceText;
  std::string CostText;
  std::string NoteText;
};

enum class OrderSheetStatus : std::uint8_t {
  Ready,
  CalculationFault,  // the calculation, or the rounding of its report, faulted
  RefusedSettings,   // a setting is refused: Refusals says which and why
  TooLarge,          // more than any order holds
};

// The sheet's counts as numbers, for the summary and for tests.
struct OrderFigures {
  std::uint64_t BlocksNeeded = 0;       // the report's count, 0 when it has none
  std::uint64_t BlocksWithReserve = 0;  // rounded up
  std::uint64_t BlocksBought = 0;
  std::uint64_t PiecesPerPallet = 0;    // 0: not known
  std::uint64_t Pallets = 0;            // the pallets the blocks come on (the last may be partial)
  std::uint64_t BlocksLeftOver = 0;     // bought beyond the reserve, from the last pallet
  bool Glue = true;                     // glue, or the cement-sand mix
  std::uint64_t BinderGramsNeeded = 0;  // rounded up
  std::uint64_t BagKilograms = 0;
  std::uint64_t Bags = 0;
  std::uint64_t MeshMillimetresNeeded = 0;  // rounded up
  std::uint64_t RollMillimetres = 0;        // of one roll less the overlap
  std::uint64_t Rolls = 0;
  std::uint64_t Lintels = 0;
  std::uint64_t CargoGrams = 0;  // rounded up
  std::uint64_t PayloadKilograms = 0;
  std::uint64_t PlacesPerTrip = 0;
  std::uint64_t Trips = 0;
};

// A line of the summary the page shows above its report: «Блоки» «660 шт: 20 поддонов по 33
// шт».
struct OrderSummaryLine {
  std::string Label;
  std::string Value;
};

struct OrderSheet {
  OrderSheetStatus Status = OrderSheetStatus::Ready;
  // Why there is no sheet, a sentence: «Заказ не составлен: расчёт остановлен ошибкой «Деление
  // на ноль».»; empty when Ready.
  std::string Reason;
  std::vector<std::string> Refusals;  // each refused setting's sentence (OrderSettingRefusal)

  std::vector<OrderLine> Lines;
  std::int64_t Total = 0;             // kopecks: the lines with a cost
  std::vector<std::string> Unpriced;  // what has no price: "клей", "доставка"
  // «160 380,00 р», «160 380,00 р; без цены и не входят: клей, доставка», «цены не указаны».
  std::string TotalText;
  // What the sheet leaves out and why, sentences: «Окна заданы общей площадью: …».
  std::vector<std::string> Notes;
  OrderFigures Figures;
  // Blocks with their pallets, glue or mix in bags, the total; or the reason alone.
  std::vector<OrderSummaryLine> Summary;

  bool Ready() const { return Status == OrderSheetStatus::Ready; }
};

// The sheet of the estimate `in`, whose report (with its fault, if any) is `report`.
OrderSheet MakeOrderSheet(const EstimateInput& in, const ReportData& report,
                          const OrderSettings& settings);
// The estimate computed and reported first.
OrderSheet CalculateOrderSheet(const EstimateInput& in, const OrderSettings& settings);

// The column headings of the CSV and the clipboard's text.
inline constexpr std::array<std::string_view, 7> kOrderColumns{
    "Что", "Количество", "Ед.", "Цена, р", "Цена за", "Стоимость, р", "Примечание"};

// The sheet as a spreadsheet reads it, as the comparison writes its table: UTF-8 with a
// byte-order mark, ";" between fields, "," as the decimal point and no space in a number,
// CR LF after every line; a heading, a row per line, the total, then the notes.
std::string OrderSheetCsv(const OrderSheet& sheet);
// The same for the clipboard: a tab between cells, "\n" after every line, no mark.
std::string OrderSheetClipboardText(const OrderSheet& sheet);
// The lines a front end prints under the report (and puts in a PDF): a heading, each line in
// a sentence with its notes, the total, the notes; or the heading and the reason.
std::vector<std::string> OrderSheetPrintLines(const OrderSheet& sheet);

}  // namespace blockcalc
