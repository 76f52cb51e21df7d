#include "comparison.h"

namespace brax {

const char kUndatedClosing[] = "End of compare";

void ComparisonStorage::Allocate(bool ignore_case) {
  file1.Allocate();
  file2.Allocate();
  scratch.Allocate();
  indexes.Allocate();
  pairing.Allocate();
  if (ignore_case) {
    folded1.Allocate();
    folded2.Allocate();
  }
}

ComparedLists PairLoadedLists(ComparisonStorage* storage, const MatchOptions& options) {
  ComparedLists lists{&storage->file1, &storage->file2, &storage->file1, &storage->file2};
  if (options.ignore_case) {
    FoldLetterCase(&storage->file1, &storage->folded1);
    FoldLetterCase(&storage->file2, &storage->folded2);
    lists.keys1 = &storage->folded1;
    lists.keys2 = &storage->folded2;
  }
  Pairing& pairing = storage->pairing;
  PairNets(lists, options, &storage->indexes, &pairing);
  pairing.renames_ignored = options.ignore_renames;
  pairing.rename_hidden.clear();
  pairing.accepted_node1.clear();
  pairing.accepted_node2.clear();
  return lists;
}

void WriteReportHeader(ReportWriter* report, const ReportFrame& frame, const ComparedLists& lists,
                       const MatchOptions& options, const Pairing& pairing,
                       const DifferenceCounts& counts) {
  report->Put("Wire list compare:\n     File1 = ");
  report->Put(frame.file1);
  report->Put("  (");
  report->PutInt(lists.shown1->count);
  report->Put(" nets)\n     File2 = ");
  report->Put(frame.file2);
  report->Put("  (");
  report->PutInt(lists.shown2->count);
  report->Put(" nets)\n");
  // What the options changed; without them the header is as it always was.
  if (options.ignore_case) report->Put("     Letter case ignored in names and nodes\n");
  if (options.ignore_single) {
    report->Put("     Nets of one node left out: ");
    report->PutInt(pairing.left_out_count1);
    report->Put(" of File1, ");
    report->PutInt(pairing.left_out_count2);
    report->Put(" of File2\n");
  }
  if (!options.anonymous.empty()) {
    report->Put("     Machine-made names:");
    for (const std::string& pattern : options.anonymous) report->Put(" " + pattern);
    report->Put("\n");
  }
  if (options.ignore_renames) {
    report->Put("     Renames of nets paired by a node not reported: ");
    report->PutInt(counts.renames_ignored);
    report->Put("\n");
  }
  if (!frame.accept_file.empty()) {
    report->Put("     Differences accepted by " + frame.accept_file + ": ");
    report->PutInt(counts.accepted);
    report->Put("\n");
  }
  report->Put("\nInstructions follow to convert File1 to File2\n"
              " (+ means to add the node, - means delete it)\n"
              "----------------------------------------------\n\n");
}

DifferenceCounts CountDifferences(const ComparedLists& lists, const Pairing& pairing) {
  DifferenceCounts counts;
  for (int a = 0; a < lists.keys1->count; ++a) {
    if (pairing.paired_by[a] == kUnpaired) continue;
    bool entry = false;
    ForEachDifference(lists, pairing, a, [&](char sign, const unsigned char* node) {
      if (EntryReported(lists, pairing, sign, node)) entry = true;
    });
    counts.changed += entry;
    if (RenameShown(lists, pairing, a)) {
      if (RenameReported(lists, pairing, a))
        ++counts.renamed;
      else if (pairing.renames_ignored)
        ++counts.renames_ignored;
    }
  }
  for (int b = 0; b < lists.keys2->count; ++b) counts.to_add += !lists.keys2->matched[b];
  for (int a = 0; a < lists.keys1->count; ++a) counts.to_delete += !lists.keys1->matched[a];
  counts.swaps = static_cast<long>(pairing.swaps.size());
  counts.left_out = pairing.left_out_count1 + pairing.left_out_count2;
  return counts;
}

bool WriteReport(ReportWriter* report, const ReportFrame& frame, const ComparedLists& lists,
                 const MatchOptions& options, const Pairing& pairing,
                 const DifferenceCounts& counts) {
  WriteReportHeader(report, frame, lists, options, pairing, counts);
  const bool differ = WriteDifferences(report, lists, pairing);
  report->Put("\n\n");
  if (frame.date.empty()) {
    report->Put(kUndatedClosing);
  } else {
    report->Put("End of compare : ");
    report->Put(frame.date);
  }
  report->Put("\n\n");
  return differ;
}

std::string SummaryText(const DifferenceCounts& counts, const MatchOptions& options,
                        bool accepting) {
  std::string text = std::to_string(counts.changed) + " changed, " +
                     std::to_string(counts.renamed) + " renamed, " + std::to_string(counts.to_add) +
                     " to add, " + std::to_string(counts.to_delete) + " to delete";
  if (options.pin_swaps) text += ", " + std::to_string(counts.swaps) + " swapped";
  if (options.ignore_single)
    text += ", " + std::to_string(counts.left_out) + " single-node nets left out";
  if (options.ignore_renames)
    text += ", " + std::to_string(counts.renames_ignored) + " renames ignored";
  if (accepting) text += ", " + std::to_string(counts.accepted) + " accepted";
  return text;
}

}  // namespace brax
