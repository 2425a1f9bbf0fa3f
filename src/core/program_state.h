// The program's global state: everything that outlives a screen. Every procedure reaches it, and
// the machine, through one Program argument.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colour_scheme.h"
#include "core/records.h"
#include "core/stack_account.h"
#include "core/vendor_cache.h"
#include "platform/machine/machine.h"

namespace qf {

enum HelpContextValue : int {
  kHelpMainMenu = 0,
  kHelpPriceList = 1,
  kHelpItemDetail = 2,
  kHelpWindowOpen = 3,
  kHelpSearchWindow = 5,
  kHelpPrinterPrompt = 7,
};

// File channels.
inline constexpr int kListChannel = 1;  // the category list file; the colour file at start-up
inline constexpr int kHelpChannel = 2;
inline constexpr int kPriceChannel = 3;
inline constexpr int kVendorChannel = 7;
inline constexpr int kScreenChannel = 9;

struct Program {
  explicit Program(Machine& machineIn) : m(machineIn) { Reset(); }

  Machine& m;

  // Entries 1 to 800, each a 75-character ItemEntry; index 0 is not used.
  std::vector<std::string> itemTable;
  std::array<std::string, 4> searchTerms;  // 1 to 3, upper case
  std::string dataFileName;
  int helpContext = kHelpMainMenu;
  bool printerOn = false;
  bool diagnosticsOn = false;
  bool cursorWhileWaiting = false;
  std::string orderInfoScreen;
  ColourScheme colours;

  // The last non-blank text confirmed with Enter in the line editor.
  std::string recallText;
  // The record buffers that unpacking shares; a failed read leaves them as they were.
  PriceRecord priceBuffer;
  VendorRecord vendorBuffer;
  // The vendor file's records as read since it was opened or the report began.
  VendorCache vendors;
  // On only during the sample pass of the price list.
  bool samplePass = false;
  // The error lines unpacking printed for the item being reported, for the note of its rows;
  // the report empties it after each item.
  std::vector<std::string> printedUnpackErrors;

  StackAccount stack;

  // The state a fresh start (and the stack guard's restart) begins with.
  void Reset() {
    itemTable.assign(kItemTableSize + 1, std::string(kItemEntryWidth, ' '));
    searchTerms = {};
    dataFileName.clear();
    helpContext = kHelpMainMenu;
    printerOn = false;
    diagnosticsOn = false;
    cursorWhileWaiting = false;
    orderInfoScreen.clear();
    colours = ColourScheme{};
    recallText.clear();
    priceBuffer = PriceRecord{};
    vendorBuffer = VendorRecord{};
    vendors.Clear();
    samplePass = false;
    printedUnpackErrors.clear();
    stack = StackAccount{};
  }
};

}  // namespace qf
