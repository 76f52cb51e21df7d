#include "page_writer.h"

#include "page_assets.h"

namespace wrl_view {

namespace {

std::string Asset(const unsigned char* bytes, unsigned long size) {
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

std::string HtmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

/// Puts `with` in the place of `mark` in `*text`, once.
void Fill(std::string* text, const std::string& mark, const std::string& with) {
  const std::size_t at = text->find(mark);
  if (at != std::string::npos) text->replace(at, mark.size(), with);
}

}  // namespace

std::string BuildPage(const PageData& data) {
  std::string page = Asset(assets::k_page_html, assets::k_page_html_size);
  const std::string title = "wrl-view: " + data.doc->file1 + " to " + data.doc->file2;
  // The data last: nothing is looked for in it.
  Fill(&page, "@TITLE@", HtmlText(title));
  Fill(&page, "@VERSION@", CORVANE_VERSION);
  Fill(&page, "/*@STYLE@*/", Asset(assets::k_page_css, assets::k_page_css_size));
  Fill(&page, "/*@SCRIPT@*/", Asset(assets::k_page_js, assets::k_page_js_size));
  Fill(&page, "@DATA@", PageDataJson(data));
  return page;
}

}  // namespace wrl_view
