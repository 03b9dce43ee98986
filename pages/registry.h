#pragma once
// The page registry: one line per calculation page, in tab order, with the
// names the window, the project file and brolk-cli find it by and the
// procedure its design button runs. A page calculates when it has one.

#include "pages/controls.h"

namespace brolk::pages {

class Run;
using Procedure = void (*)(Run&);

struct PageEntry {
    PageId id;
    const char* idText;        // "VMK-OV"
    const char* tabCaption;    // "VMK- OV"
    const char* sheet;         // "TabSheet1"
    const char* button;        // "Navrh_Qn"
    const char* buttonCaption; // "Navrh_vyvaru"
    Procedure procedure;       // nullptr: the design button does not calculate
    const char* resultGrid;    // "StringGrid1"
    const char* inputGrid;     // ZMK pages: "StringGrid2"; "" on VMK pages
    const char* message;       // VMK pages: "Edit182"; "" on ZMK pages
    const char* report;        // VMK pages: "k_VMK_OV.txt"; "" on ZMK pages
};

const PageEntry& pageEntry(PageId id);

} // namespace brolk::pages
