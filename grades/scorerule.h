#pragma once
// What a score takes, in the roster's score field and in an imported file of
// a class's grades: a decimal number from 0 to 100.
#include "data/numberrule.h"

namespace varnelo::grades {

NumberRule scoreRule();

}  // namespace varnelo::grades
