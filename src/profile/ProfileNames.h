// The rules for the names a user gives the profiles: names are told apart
// without regard to letter case, a name of nothing but blanks is no name, and
// a name that is taken is changed by a rule until it is free.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// True when the name is empty or holds only white space (any of Unicode's
// spaces, the ideographic one included).
bool IsBlankName(std::string_view name);

// True when the names are equal without regard to letter case: Latin (with
// its accented letters), Greek, Cyrillic and the full-width Latin letters.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Changes the name by the rule until no name of `taken` equals it without
// regard to case; next(name, n) gives the n-th change (n from 1) of the name
// as it is after n - 1 changes.
using NameRule = std::function<std::string(const std::string& name, int n)>;
std::string UniqueName(std::string name, const std::vector<std::string>& taken,
                       const NameRule& next);

}  // namespace profile
