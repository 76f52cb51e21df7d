#include "form_description.h"

#include <algorithm>

namespace corvane4 {

namespace {
constexpr FontSpec kWindowFont = {"MS Sans Serif", 11, false, kDefaultCharset};
constexpr FontSpec kLabelFont = {"Arial", 12, true, kHebrewCharset};
constexpr FontSpec kEditFont = {"Arial", 11, true, kHebrewCharset};
constexpr FontSpec kButtonFont = {"Arial", 13, true, kHebrewCharset};
}  // namespace

const FormSpec kMainForm = {"Corvane 1.0", 273, 181, kWindowFont, 32};

// clang-format off
const ControlSpec kControls[] = {
  // kind                  name         id                  left top  w    h   text                 font         tab event                     checked
  {ControlKind::Label,    "Label1",    Control::Label1,     16,  32,  84, 15, "Orcad NetList :",    kLabelFont,  -1, FormEvent::None, false},
  {ControlKind::Label,    "Label2",    Control::Label2,     16,  68,  86, 15, "Pcad WireList :",    kLabelFont,  -1, FormEvent::None, false},
  {ControlKind::Label,    "Label3",    Control::Label3,     16, 104,  98, 15, "Report Filename :",  kLabelFont,  -1, FormEvent::None, false},
  {ControlKind::Edit,     "Edit1",     Control::Edit1,     120,  28, 129, 22, " *.net",             kEditFont,    0, FormEvent::Edit1DblClick, false},
  {ControlKind::Edit,     "Edit2",     Control::Edit2,     120,  64, 129, 22, "*.wrl",              kEditFont,    1, FormEvent::Edit2DblClick, false},
  {ControlKind::Edit,     "Edit3",     Control::Edit3,     120, 100, 129, 22, kDefaultReportName,  kEditFont,    2, FormEvent::Edit3Change, false},
  {ControlKind::Button,   "Button1",   Control::Button1,   200, 136,  49, 25, "Run",                kButtonFont,  3, FormEvent::Button1Click, false},
  {ControlKind::CheckBox, "CheckBox1", Control::CheckBox1,  16, 136,  97, 17, "View Report",        kWindowFont,  4, FormEvent::None, true},
  {ControlKind::Button,   "Button2",   Control::Button2,   120, 136,  49, 25, "Exit",               kButtonFont,  5, FormEvent::Button2Click, false},
  // Below the buttons: empty but while a run goes on.
  {ControlKind::Label,    "Status",    Control::Status,     16, 164, 241, 15, "",                   kWindowFont, -1, FormEvent::None, false},
};
// clang-format on
const int kControlCount = sizeof kControls / sizeof kControls[0];

// The kinds that the comparison script takes: the netlist as .alt or .net
// (a KiCad netlist among them, .kicad.net too); the board as a wire list or
// as its IPC-D-356 test netlist.
const FilterSpec kFilters[] = {
    {"Orcad NetList ", "*.net;*.alt"},
    {"Wire list or board file", "*.wrl;*.d356;*.ipc"},
    {"Pcad WireList", "*.wrl"},
    {"IPC-D-356 board file", "*.d356;*.ipc"},
    {"All files", "*.*"},
};
const int kFilterCount = sizeof kFilters / sizeof kFilters[0];

FormLayout LayOutForm(const std::function<int(int index)>& text_width) {
  // The boxes' column: a label has the room up to it.
  int column = kMainForm.client_width;
  for (int i = 0; i < kControlCount; ++i)
    if (kControls[i].kind == ControlKind::Edit) column = std::min(column, kControls[i].left);

  FormLayout layout = {kMainForm.client_width, kMainForm.client_height, {}};
  int shift = 0;
  for (int i = 0; i < kControlCount; ++i) {
    const ControlSpec& c = kControls[i];
    Placement at = {c.left, c.top, c.width, c.height};
    if (c.kind == ControlKind::Label) {
      at.width = std::max(c.width, text_width(i));
      // The status line spans the window; only the column's labels push.
      if (c.left + c.width <= column) shift = std::max(shift, c.left + at.width - column);
    }
    layout.controls.push_back(at);
  }
  for (int i = 0; i < kControlCount; ++i) {
    const ControlSpec& c = kControls[i];
    Placement& at = layout.controls[static_cast<std::size_t>(i)];
    if (c.left >= column)
      at.left += shift;
    else if (c.left + c.width > column)
      at.width += shift;
  }
  layout.client_width += shift;
  return layout;
}

}  // namespace corvane4
