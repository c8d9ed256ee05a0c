// The page's core as WebAssembly: a small C interface over one PageSession. Texts go in
// through a buffer the page fills (UTF-8) and come out as the JSON text of the last answer,
// which the page reads at bc_output() for bc_output_size() bytes.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "estimate_file/estimate_file.h"

#include "engine/extended.h"
#include "web/core/page_session.h"

// The page computes exactly as the desktop on any processor: WebAssembly has no x87, and its
// long double is a 128-bit quad, so the engine must be on the portable 80-bit type.
#ifndef BLOCKCALC_PORTABLE_EXT
#error "The page's engine must compute on the portable 80-bit type"
#endif

namespace {

using blockcalc::Field;
using blockcalc::kFieldCount;
using blockcalc::web::PageSession;

PageSession& Session() {
  static PageSession session;
  return session;
}

std::string& Input() {
  static std::string input;
  return input;
}

std::string& Output() {
  static std::string output;
  return output;
}

const char* Answer(std::string text) {
  Output() = std::move(text);
  return Output().c_str();
}

bool IsField(int field) {
  return field >= 0 && field < static_cast<int>(kFieldCount);
}

bool IsOrderSetting(int setting) {
  return setting >= 0 && setting < static_cast<int>(blockcalc::kOrderSettingCount);
}

}  // namespace

extern "C" {

// Room for `size` bytes of the next call's text.
EMSCRIPTEN_KEEPALIVE char* bc_input(int size) {
  Input().assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
  return Input().data();
}

EMSCRIPTEN_KEEPALIVE int bc_output_size() {
  return static_cast<int>(Output().size());
}

// The controls' names, in the order the other calls number the fields.
EMSCRIPTEN_KEEPALIVE const char* bc_fields() {
  std::string names;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (i > 0) names += '\n';
    names += blockcalc::NameOf(static_cast<Field>(i));
  }
  return Answer(std::move(names));
}

// The order sheet's settings by their keys, in the order the other calls number them.
EMSCRIPTEN_KEEPALIVE const char* bc_order_settings() {
  std::string keys;
  for (const blockcalc::OrderSettingInfo& info : blockcalc::kOrderSettings) {
    if (!keys.empty()) keys += '\n';
    keys += info.Key;
  }
  return Answer(std::move(keys));
}

// Which arithmetic the engine runs on: the page must say "float80".
EMSCRIPTEN_KEEPALIVE const char* bc_backend() {
  return Answer("float80");
}

EMSCRIPTEN_KEEPALIVE const char* bc_state() {
  return Answer(Session().State());
}

EMSCRIPTEN_KEEPALIVE const char* bc_type(int field) {
  if (!IsField(field)) return bc_state();
  return Answer(Session().Type(static_cast<Field>(field), Input()));
}

EMSCRIPTEN_KEEPALIVE const char* bc_pick(int field, int item) {
  if (!IsField(field)) return bc_state();
  return Answer(Session().Pick(static_cast<Field>(field), item));
}

EMSCRIPTEN_KEEPALIVE const char* bc_tick(int field, int ticked) {
  if (!IsField(field)) return bc_state();
  return Answer(Session().Tick(static_cast<Field>(field), ticked != 0));
}

EMSCRIPTEN_KEEPALIVE const char* bc_step(int field, int steps) {
  if (!IsField(field)) return bc_state();
  return Answer(Session().Step(static_cast<Field>(field), steps));
}

EMSCRIPTEN_KEEPALIVE const char* bc_leave(int field) {
  if (!IsField(field)) return bc_state();
  return Answer(Session().Leave(static_cast<Field>(field)));
}

EMSCRIPTEN_KEEPALIVE const char* bc_order_type(int setting) {
  if (!IsOrderSetting(setting)) return bc_state();
  return Answer(Session().TypeOrderSetting(static_cast<blockcalc::OrderSetting>(setting), Input()));
}

EMSCRIPTEN_KEEPALIVE const char* bc_order_pick(int setting, int item) {
  if (!IsOrderSetting(setting)) return bc_state();
  return Answer(Session().PickOrderSetting(static_cast<blockcalc::OrderSetting>(setting), item));
}

EMSCRIPTEN_KEEPALIVE const char* bc_order_csv() {
  return Answer(Session().OrderCsv());
}

EMSCRIPTEN_KEEPALIVE const char* bc_order_csv_name(int year, int month, int day) {
  return Answer(PageSession::OrderCsvName(year, month, day));
}

EMSCRIPTEN_KEEPALIVE const char* bc_calculate() {
  return Answer(Session().Calculate());
}

EMSCRIPTEN_KEEPALIVE const char* bc_new() {
  return Answer(Session().New());
}

// Asked before the inputs are replaced: the state, with the question while anything is unsaved.
EMSCRIPTEN_KEEPALIVE const char* bc_save_question() {
  return Answer(Session().SaveChangesQuestion());
}

// The largest estimate file read: a larger one is handed over cut one byte beyond it, for the
// reader to refuse with its reason.
EMSCRIPTEN_KEEPALIVE int bc_file_limit() {
  return static_cast<int>(blockcalc::kMaxEstimateFileBytes);
}

// The input holds the file's name, `nameBytes` long, then its bytes.
EMSCRIPTEN_KEEPALIVE const char* bc_open(int nameBytes) {
  const std::string_view input(Input());
  const auto split =
      std::min(input.size(), static_cast<std::size_t>(nameBytes < 0 ? 0 : nameBytes));
  return Answer(Session().Open(input.substr(0, split), input.substr(split)));
}

EMSCRIPTEN_KEEPALIVE const char* bc_save() {
  return Answer(Session().Save());
}

EMSCRIPTEN_KEEPALIVE const char* bc_save_name() {
  return Answer(Session().SaveName());
}

EMSCRIPTEN_KEEPALIVE const char* bc_share_link() {
  return Answer(Session().ShareLink());
}

// The input holds the address's fragment, without its "#".
EMSCRIPTEN_KEEPALIVE const char* bc_open_link() {
  return Answer(Session().OpenLink(Input()));
}

EMSCRIPTEN_KEEPALIVE const char* bc_compare(int open) {
  return Answer(open ? Session().OpenComparison() : Session().CloseComparison());
}

EMSCRIPTEN_KEEPALIVE const char* bc_price(int row) {
  return Answer(Session().SetPrice(row, Input()));
}

EMSCRIPTEN_KEEPALIVE const char* bc_heading(int column) {
  return Answer(Session().ClickHeading(column));
}

EMSCRIPTEN_KEEPALIVE const char* bc_csv() {
  return Answer(Session().ComparisonCsv());
}

EMSCRIPTEN_KEEPALIVE const char* bc_csv_name(int year, int month, int day) {
  return Answer(PageSession::ComparisonCsvName(year, month, day));
}

}  // extern "C"
