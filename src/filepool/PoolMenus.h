// The menus a pool window enables: its own list commands, and the batch
// commands that fit the kinds of files it holds.
#pragma once

#include "commands/MenuModel.h"
#include "data/FileTypes.h"

// Called on the activation of a pool window, after the neutral state:
// mask is the OR of the codes of the pool's entries (0 for an empty pool).
void EnablePoolMenus(MenuSwitch& bar, FileTypeCode mask);
