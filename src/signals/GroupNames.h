#pragma once

#include <cstddef>
#include <string>

namespace signals {

class SignalList;

// The display name of a group from its members' base names and bit indexes: runs of rising bits are
// written high to low ("AD[63:0]"), gaps start a new run ("AD[1:0,5]") and a new base name a new part
// ("AD[3:0],C/BE[3:0]"). Members are list entries first .. end-1.
std::string BuildGroupName(const SignalList& list, std::size_t first, std::size_t end);

} // namespace signals
