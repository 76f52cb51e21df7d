// The main window and its controls as one table: the single source from
// which every window toolkit builds the form.
#ifndef CORVANE4_FORM_DESCRIPTION_H_
#define CORVANE4_FORM_DESCRIPTION_H_

#include <functional>
#include <vector>

#include "corvan4.h"

namespace corvane4 {

enum class ControlKind { Label, Edit, Button, CheckBox };

constexpr int kDefaultCharset = 1;  // the system's default character set
constexpr int kHebrewCharset = 177;

struct FontSpec {
  const char* name;
  int pixel_height;  ///< character height in pixels, at 96 dots per inch
  bool bold;
  int charset;
};

struct ControlSpec {
  ControlKind kind;
  const char* name;
  Control id;  ///< meaningful for the controls that the handlers reach
  int left, top, width, height;
  const char* text;  ///< caption or initial text
  FontSpec font;
  int tab_order;  ///< -1: not in the tab order
  FormEvent event;
  bool checked;  ///< a check box's state at start
};

struct FormSpec {
  const char* caption;
  int client_width, client_height;
  FontSpec font;  ///< the window's own font, used by the check box
  int icon_size;  ///< the icon: square, 16 colours
};

extern const FormSpec kMainForm;
extern const ControlSpec kControls[];
extern const int kControlCount;

/// Where a control stands, relative to the client area.
struct Placement {
  int left, top, width, height;
};

struct FormLayout {
  int client_width, client_height;
  std::vector<Placement> controls;  ///< in the order of kControls
};

/// The layout for the display at hand. `text_width(i)` is the width in
/// pixels that the text of the label kControls[i] takes in its font. Each
/// label is as wide as its text, never narrower than stored. Where a label's
/// text is wider than the room up to the boxes, the boxes and every control
/// right of them (those that start where the boxes start or further right)
/// move right by the difference, a control that spans across that line
/// widens by it, and so does the window. With texts that fit, the stored
/// layout stays.
FormLayout LayOutForm(const std::function<int(int index)>& text_width);

/// The file dialog's filter entries, numbered from 1.
struct FilterSpec {
  const char* shown;     ///< as the dialog shows it
  const char* patterns;  ///< separated by ";"
};
extern const FilterSpec kFilters[];
extern const int kFilterCount;

}  // namespace corvane4

#endif  // CORVANE4_FORM_DESCRIPTION_H_
