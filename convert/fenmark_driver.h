// The converter's run: its working storage, texts and conversion step, run
// by the converters' one conversion run.
#ifndef FENMARK_DRIVER_H_
#define FENMARK_DRIVER_H_

#include <string>

namespace fenmark {

/// The format that the start of a netlist without a net section plainly
/// has ("a KiCad netlist", "an IPC-D-356 netlist", "a wire list"), or null.
const char* ForeignFormat(const std::string& start);

/// Runs the converter on `argv` and returns the exit status.
int RunFenmark(int argc, char** argv);

}  // namespace fenmark

#endif  // FENMARK_DRIVER_H_
