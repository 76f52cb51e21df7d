// The compare tool's run: command line, console texts, the order of opening,
// loading and writing files, the report frame and the exit status.
#ifndef BRAX_DRIVER_H_
#define BRAX_DRIVER_H_

namespace brax {

/// Runs the tool on `argv` and returns the exit status (0 complete, 1 failure).
int RunBrax(int argc, char** argv);

}  // namespace brax

#endif  // BRAX_DRIVER_H_
