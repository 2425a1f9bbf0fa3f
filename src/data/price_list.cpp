// Stand-in until the price list lands: leaves the list at once.
#include "data/price_list.h"

namespace qf {
void ShowPriceList(Program&) {}
}  // namespace qf
