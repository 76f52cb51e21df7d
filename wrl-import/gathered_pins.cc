#include "gathered_pins.h"

#include <algorithm>
#include <cstring>

namespace wrl_import {

GatheredPins::GatheredPins() { pins_.reserve(kMaxIpcPins); }

void GatheredPins::Clear() {
  pins_.clear();
  nets_.Clear();
  last_net_ = -1;
}

bool GatheredPins::Add(std::string_view net, std::string_view ref, std::string_view pin, long line,
                       ImportFailure* failure) {
  auto fail = [failure, line](const char* reason) {
    failure->line = line;
    failure->reason = reason;
    return false;
  };
  // Records of one net often stand together: the last net is looked at first.
  long index = last_net_;
  if (index < 0 || nets_.Name(index) != net) {
    bool added = false;
    index = nets_.FindOrAdd(net, static_cast<std::uint32_t>(line), &added);
    if (index < 0) return fail("more nets than the converter holds (49999, 2 MB of names)");
    last_net_ = index;
  }
  Pin p;
  const std::size_t size = ref.size() + 1 + pin.size();
  if (size > kNodeChars) {  // refused, with the whole node in the message
    std::string node(ref);
    node.append(1, '-').append(pin);
    return NetSink::CheckNode(node.data(), node.size(), nets_.Name(index), line, failure);
  }
  // An empty view may hold no pointer at all: copy only what is there.
  if (!ref.empty()) std::memcpy(p.node, ref.data(), ref.size());
  p.node[ref.size()] = '-';
  if (!pin.empty()) std::memcpy(p.node + ref.size() + 1, pin.data(), pin.size());
  // The sink checks the node as it will write it.
  if (!NetSink::CheckNode(p.node, size, nets_.Name(index), line, failure)) return false;
  if (pins_.size() == kMaxIpcPins) return fail("more than 200000 pins");
  p.net = static_cast<std::uint32_t>(index);
  p.order = static_cast<std::uint32_t>(pins_.size());
  p.size = static_cast<std::uint8_t>(size);
  pins_.push_back(p);
  return true;
}

bool GatheredPins::WriteTo(NetSink* sink, ImportFailure* failure) {
  std::sort(pins_.begin(), pins_.end(), [](const Pin& a, const Pin& b) {
    return a.net != b.net ? a.net < b.net : a.order < b.order;
  });
  for (std::size_t k = 0; k < pins_.size();) {
    const long net = static_cast<long>(pins_[k].net);
    sink->BeginNet(std::string(nets_.Name(net)), static_cast<long>(nets_.Value(net)));
    for (; k < pins_.size() && static_cast<long>(pins_[k].net) == net; ++k)
      if (!sink->AddNode(pins_[k].node, pins_[k].size, 0, failure)) return false;
    if (!sink->EndNet(failure)) return false;
  }
  return true;
}

}  // namespace wrl_import
