#include "net_section.h"

#include <cstring>

namespace fenmark {

namespace {

enum class Section { kSearching, kSkipping, kCollecting };

/// The scanned characters of one net's node text: its bytes less the
/// closing blank and zero byte.
constexpr std::size_t kNodeTextChars = kNodeTextBytes - 2;
const char kNodeTextMessage[] = "the nodes of a net exceed 127998 characters";

/// Where the scan of the current line stands.
enum class LineMode {
  kStart,       ///< nothing of the line read yet
  kHeaderName,  ///< reading the name of a net header line, up to its "="
  kSkipBlanks,  ///< blanks before the first node of the line are not scanned
  kScan,        ///< scanning nodes
  kPassOver,    ///< the rest of the line is not looked at
};

class SectionScanner {
 public:
  SectionScanner(WireListWriter* out, ConvertStorage* storage, ConvertFailure* failure,
                 ConvertWarnings* warnings)
      : out_(out), storage_(storage), failure_(failure), warnings_(warnings) {
    storage_->name.Clear();
  }

  bool found_section() const { return section_ != Section::kSearching; }

  /// Feeds one piece; false once the conversion has failed.
  bool Feed(const Piece& piece) {
    const bool line_start = !in_line_;
    if (line_start) ++line_number_;
    in_line_ = !piece.ends_line();
    switch (section_) {
      case Section::kSearching:
        if (line_start && piece.length == 5 && std::memcmp(piece.text, "NETS\n", 5) == 0)
          section_ = Section::kSkipping;
        return true;
      case Section::kSkipping:
        // The whole line after the section start, every piece of it.
        if (!in_line_) section_ = Section::kCollecting;
        return true;
      case Section::kCollecting:
        break;
    }
    if (line_start) mode_ = piece.text[0] == ' ' ? LineMode::kSkipBlanks : LineMode::kStart;
    for (int i = 0; i < piece.length;) {
      if (mode_ == LineMode::kPassOver) return true;
      if (mode_ == LineMode::kScan) {
        const char c = piece.text[i];
        if (c == ' ') {
          // A run of blanks between nodes, kept as they are.
          int end = i;
          while (end < piece.length && piece.text[end] == ' ') ++end;
          if (!AppendBlanks(static_cast<std::size_t>(end - i))) return false;
          after_blank_ = true;
          node_length_ = 0;
          i = end;
          continue;
        }
        if (c != '\n' && !(after_blank_ && c == ';')) {
          if (after_blank_) {
            // A node begins: its first character is checked as on its own.
            after_blank_ = false;
            if (!TextRoom(1)) return false;
          }
          // The common case: a run of node characters, taken in one step. A
          // line feed can only be a piece's last character.
          // Nodes are short: a plain loop beats a library call here.
          const int stop = piece.ends_line() ? piece.length - 1 : piece.length;
          int end = i + 1;
          while (end < stop && piece.text[end] != ' ') ++end;
          if (!AppendNodeRun(piece.text + i, end - i)) return false;
          i = end;
          continue;
        }
      } else if (mode_ == LineMode::kHeaderName) {
        // The name up to its "=" in one step; the "=" or the line feed
        // after it is taken on its own.
        const int stop = piece.ends_line() ? piece.length - 1 : piece.length;
        const void* equals = std::memchr(piece.text + i, '=', static_cast<std::size_t>(stop - i));
        const int end =
            equals != nullptr ? static_cast<int>(static_cast<const char*>(equals) - piece.text) : stop;
        NetName& header = storage_->header;
        const std::size_t size = static_cast<std::size_t>(end - i);
        const std::size_t room = NetName::kMaxChars - header.length;
        std::memcpy(header.text + header.length, piece.text + i, size < room ? size : room);
        header.length += size < room ? size : room;
        if (size > room) header_too_long_ = true;
        i = end;
        if (i == piece.length) return true;
      } else if (mode_ == LineMode::kSkipBlanks && piece.text[i] == ' ') {
        while (i < piece.length && piece.text[i] == ' ') ++i;
        continue;
      }
      if (!Scan(piece.text[i++])) return false;
    }
    return true;
  }

 private:
  bool Fail(const std::string& reason) {
    failure_->failed = true;
    failure_->line = line_number_;
    failure_->reason = reason;
    return false;
  }

  /// The one check of the node text's limit: room for `count` more scanned
  /// characters, the closing blank and zero byte always kept free.
  bool TextRoom(std::size_t count) {
    if (text_size_ + count <= kNodeTextChars) return true;
    return Fail(kNodeTextMessage);
  }

  bool Append(char c) {
    if (!TextRoom(1)) return false;
    storage_->node_text[text_size_++] = c;
    return true;
  }

  /// `count` blanks, each as Append would take it: the conversion fails at
  /// the first that does not fit.
  bool AppendBlanks(std::size_t count) {
    if (!TextRoom(count)) return false;
    std::memset(storage_->node_text.get() + text_size_, ' ', count);
    text_size_ += count;
    return true;
  }

  /// Node characters without blank or line feed, "/" written as "-".
  bool AppendNodeRun(const char* text, int size) {
    if (size == 0) return true;
    const bool starts_node = node_length_ == 0;
    node_length_ += static_cast<std::size_t>(size);
    if (node_length_ > kMaxNodeChars) return Fail("a node longer than 39 characters");
    if (!TextRoom(static_cast<std::size_t>(size))) return false;
    NoteNode(starts_node, static_cast<std::uint32_t>(size));
    char* out = storage_->node_text.get() + text_size_;
    std::memcpy(out, text, static_cast<std::size_t>(size));
    for (int k = 0; k < size; ++k) out[k] = out[k] == '/' ? '-' : out[k];
    text_size_ += static_cast<std::size_t>(size);
    return true;
  }

  bool Scan(char c) {
    switch (mode_) {
      case LineMode::kStart:
        mode_ = LineMode::kHeaderName;
        header_too_long_ = false;
        storage_->header.Clear();
        return Scan(c);
      case LineMode::kHeaderName:
        return ScanHeaderName(c);
      case LineMode::kSkipBlanks:
        if (c == ' ') return true;
        mode_ = LineMode::kScan;
        after_blank_ = false;
        return ScanNode(c);
      case LineMode::kScan:
        return ScanNode(c);
      case LineMode::kPassOver:
        return true;
    }
    return true;
  }

  bool ScanHeaderName(char c) {
    NetName& header = storage_->header;
    if (c == '\n') {
      // A line with no "=" names no net: it neither ends the open net nor
      // starts one, so an empty line between nets changes nothing.
      mode_ = LineMode::kPassOver;
      return true;
    }
    if (c != '=') {
      if (header.length < NetName::kMaxChars)
        header.text[header.length++] = c;
      else
        header_too_long_ = true;
      return true;
    }
    if (header_too_long_) return Fail("a net name longer than 127 characters");
    // A new net begins; an open net without its terminator is dropped.
    std::memcpy(storage_->name.text, header.text, header.length);
    storage_->name.length = header.length;
    storage_->name.text[header.length] = '\0';
    name_line_ = line_number_;
    text_size_ = 0;
    node_count_ = 0;
    node_length_ = 0;
    mode_ = LineMode::kSkipBlanks;
    return true;
  }

  bool ScanNode(char c) {
    if (after_blank_ && c == ';') {
      // The terminator: the net is complete, the rest of the line is not read.
      // Its closing blank and zero byte go into the room kept for them.
      storage_->node_text[text_size_] = ' ';
      storage_->node_text[text_size_ + 1] = '\0';
      if (warnings_ != nullptr && storage_->name.length > kNameColumn && node_count_ > 0)
        warnings_->WideName(name_line_, storage_->name);
      WriteOpenNet();
      text_size_ = 0;
      node_count_ = 0;
      node_length_ = 0;
      after_blank_ = false;
      mode_ = LineMode::kPassOver;
      return true;
    }
    after_blank_ = c == ' ';
    if (c == ' ' || c == '\n') {
      node_length_ = 0;
      return Append(' ');
    }
    const bool starts_node = node_length_ == 0;
    if (++node_length_ > kMaxNodeChars) return Fail("a node longer than 39 characters");
    if (!TextRoom(1)) return false;
    NoteNode(starts_node, 1);
    return Append(c == '/' ? '-' : c);
  }

  /// Records `size` node characters about to be put at the end of the node
  /// text: a node of their own, or the rest of the last one.
  void NoteNode(bool starts_node, std::uint32_t size) {
    if (starts_node)
      storage_->nodes[node_count_++] = {static_cast<std::uint32_t>(text_size_), size};
    else
      storage_->nodes[node_count_ - 1].length += size;
  }

  /// Writes the open net, two nodes to a line, the name on the first only.
  void WriteOpenNet() {
    const char* text = storage_->node_text.get();
    const NodeSpan* nodes = storage_->nodes.get();
    NetName& name = storage_->name;
    for (std::size_t k = 0; k < node_count_; k += 2) {
      const NodeSpan& first = nodes[k];
      if (k + 1 < node_count_) {
        const NodeSpan& second = nodes[k + 1];
        WriteNetLine(out_, name, text + first.start, first.length, text + second.start, second.length);
      } else {
        WriteNetLine(out_, name, text + first.start, first.length, nullptr, 0);
      }
      name.Clear();
    }
    name.Clear();
  }

  WireListWriter* out_;
  ConvertStorage* storage_;
  ConvertFailure* failure_;
  ConvertWarnings* warnings_;
  long name_line_ = 0;  // the line of the open net's header
  Section section_ = Section::kSearching;
  LineMode mode_ = LineMode::kStart;
  bool in_line_ = false;  // the last piece did not end its line
  long line_number_ = 0;
  bool header_too_long_ = false;
  bool after_blank_ = false;
  std::size_t text_size_ = 0;
  std::size_t node_count_ = 0;  // the nodes of the open net
  std::size_t node_length_ = 0;
};

}  // namespace

bool ConvertNetSection(ByteSource* netlist, WireListWriter* wire_list, ConvertStorage* storage,
                       ConvertFailure* failure, ConvertWarnings* warnings) {
  NetlistReader reader(netlist);
  SectionScanner scanner(wire_list, storage, failure, warnings);
  for (;;) {
    ReadStatus status = reader.Next(&storage->piece);
    if (status == ReadStatus::kEnd) {
      if (warnings != nullptr && !scanner.found_section()) warnings->NoNetSection();
      return true;  // an open net is dropped
    }
    if (status == ReadStatus::kError) {
      failure->failed = true;
      failure->read_error = true;
      failure->reason = netlist->ErrorText();
      return false;
    }
    if (!scanner.Feed(storage->piece)) return false;
  }
}

}  // namespace fenmark
