#include "ipc_d356.h"

namespace wrl_import {

namespace {

/// Gathers the pins of the test records, net by net.
class PinGatherer : public IpcRecordHandler {
 public:
  PinGatherer(GatheredPins* pins, Warnings* warnings) : pins_(pins), warnings_(warnings) {}

  bool WantsPads() const override { return false; }  // a wire list holds no places
  bool OnTestRecord(const IpcTestRecord& r, ImportFailure* failure) override {
    if (r.reference.empty() || r.reference == "VIA" || r.net.empty()) return true;
    return pins_->Add(r.net, r.reference, r.pin, r.line, failure);
  }
  void OnWarning(IpcWarning kind, long line, const std::string& text) override {
    static const WarningKind kKinds[] = {WarningKind::kUnusedAlias, WarningKind::kUndefinedAlias,
                                         WarningKind::kIgnoredAlias};
    warnings_->Warn(kKinds[static_cast<int>(kind)], line, text);
  }

 private:
  GatheredPins* pins_;
  Warnings* warnings_;
};

}  // namespace

bool ReadIpcD356(TextInput* input, IpcStorage* storage, NetSink* sink, ImportFailure* failure) {
  storage->gathered.Clear();
  PinGatherer gatherer(&storage->gathered, sink->warnings());
  TextLines lines(input);
  if (!ReadIpcRecords(&lines, &storage->records, &gatherer, failure)) return false;
  return storage->gathered.WriteTo(sink, failure);
}

}  // namespace wrl_import
