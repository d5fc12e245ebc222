#pragma once
// The imports the benchmark times (beside the windows' operations): 60,000
// new students from a CSV file and from a workbook, as varnelo-admin import
// and the records windows' import run them (data/recordimport), and 1,000
// changed grades of the largest roster (grades/rosterimport). After each run the
// imported students are removed again, untimed; the files are made once.
#include "bench/operations.h"

namespace varnelo::bench {

QList<Operation> importOperations();

}  // namespace varnelo::bench
