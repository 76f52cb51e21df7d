#include "form_description.h"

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
};
// clang-format on
const int kControlCount = sizeof kControls / sizeof kControls[0];

const FilterSpec kFilters[] = {
    {"Orcad NetList ", "*.net;*.alt"},
    {"Pcad WireList", "*.wrl"},
    {"All files", "*.*"},
};
const int kFilterCount = sizeof kFilters / sizeof kFilters[0];

}  // namespace corvane4
