// libFuzzer target over wrl-view's two inputs: the bytes before the first
// 0xFF are read as brax's JSON document, the rest as an IPC-D-356 file, and
// a page and a drawing are made of whatever both readers take.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board.h"
#include "diff_document.h"
#include "page_data.h"
#include "page_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = bytes.find('\xff');
  const std::string json = bytes.substr(0, cut);
  const std::string d356 = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
  wrl_view::DiffDocument doc;
  std::string error;
  const bool doc_ok = wrl_view::ParseDiffDocument(json, &doc, &error);
  wrl_view::Board board;
  long line = 0;
  const bool board_ok = wrl_view::ReadBoard(d356, &board, &line, &error);
  if (!doc_ok) {
    // The board alone still goes through the page's data with an empty comparison.
    if (!board_ok) return 0;
    doc = wrl_view::DiffDocument();
  }
  for (int list = 0; list <= 2; ++list) {
    const wrl_view::PageData page =
        wrl_view::BuildPageData(doc, board_ok ? &board : nullptr, "b", list);
    (void)wrl_view::BuildPage(page);
    if (board_ok) (void)wrl_view::BoardSvg(page);
  }
  return 0;
}
