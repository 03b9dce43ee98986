#pragma once
// The page registry: one line per calculation page, in tab order. A line
// says what the page is (how its rating curves are obtained, what lies
// upstream of its basin, which basin it sizes), the names the window, the
// project file and brolk-cli find it by, the procedure its design button
// runs, and where its role and control tables are. Every place that asks
// what kind of page it deals with asks here.
//
// A new page of an existing kind is its page file (the procedure), its role
// and control tables (controls.cpp), its layout in the window
// (report/pagelayout.cpp) and its line below with its id in PageId.

#include "pages/controls.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace brolk::pages {

class Run;
using Procedure = void (*)(Run&);

// How the rating curves are obtained: computed from the channel for a
// series of discharges (VMK), or entered as a table (ZMK).
enum class Rating { Computed, Entered };
// What lies upstream of the basin: a weir (přeliv), or a chute ending in a
// můstek from which the water leaves as a free jet (S+M).
enum class Inflow { Weir, Chute };
// The basin: plain prismatic (OV) or divergent (DV).
enum class Basin { Plain, Divergent };

struct PageEntry {
    PageId id;
    const char* idText;        // "VMK-OV"
    const char* tabCaption;    // "VMK- OV"
    const char* sheet;         // "TabSheet1"
    const char* button;        // "Navrh_Qn"
    const char* buttonCaption; // "Navrh_vyvaru"
    Rating rating;
    Inflow inflow;
    Basin basin;
    Procedure procedure;                           // nullptr: the design button does not calculate
    Roles (*roles)();                              // which control holds which quantity
    void (*controls)(PageControls&, const Roles&); // the page's fields, radio group and grids
    const char* resultGrid;                        // "StringGrid1"
    const char* inputGrid;                         // ZMK pages: "StringGrid2"; "" on VMK pages
    const char* message;                           // VMK pages: "Edit182"; "" on ZMK pages
    const char* report;                            // VMK pages: "k_VMK_OV.txt"; "" on ZMK pages
};

// The procedures of the pages (their page files) and their tables
// (controls.cpp).
void runVmkOv(Run& run);
void runVmkDv(Run& run);
void runVmkSmOv(Run& run);
void runVmkSmDv(Run& run);
void runZmkOv(Run& run);
void runZmkDv(Run& run);
void runZmkSmOv(Run& run);
void runZmkSmDv(Run& run);
Roles vmkOvRoles();
Roles vmkDvRoles();
Roles vmkSmOvRoles();
Roles vmkSmDvRoles();
Roles zmkOvRoles();
Roles zmkDvRoles();
Roles zmkSmOvRoles();
Roles zmkSmDvRoles();
void vmkOvControls(PageControls& p, const Roles& r);
void vmkDvControls(PageControls& p, const Roles& r);
void vmkSmOvControls(PageControls& p, const Roles& r);
void vmkSmDvControls(PageControls& p, const Roles& r);
void zmkOvControls(PageControls& p, const Roles& r);
void zmkDvControls(PageControls& p, const Roles& r);
void zmkSmOvControls(PageControls& p, const Roles& r);
void zmkSmDvControls(PageControls& p, const Roles& r);

inline constexpr PageEntry kPages[] = {
    {PageId::VmkOv, "VMK-OV", "VMK- OV", "TabSheet1", "Navrh_Qn", "Navrh_vyvaru", Rating::Computed,
     Inflow::Weir, Basin::Plain, runVmkOv, vmkOvRoles, vmkOvControls, "StringGrid1", "", "Edit182",
     "k_VMK_OV.txt"},
    {PageId::VmkDv, "VMK-DV", "VMK- DV", "TabSheet3", "Navrh_div_vyv", "Navrh_div_vyv",
     Rating::Computed, Inflow::Weir, Basin::Divergent, runVmkDv, vmkDvRoles, vmkDvControls,
     "StringGrid4", "", "Edit183", "k_VMK_DV.txt"},
    {PageId::VmkSmOv, "VMK-SM-OV", "VMK- S+M- OV", "TabSheet4", "Navrh_vyvaru_za_konzolou",
     "Navrh_vyvaru_za_mustkem", Rating::Computed, Inflow::Chute, Basin::Plain, runVmkSmOv,
     vmkSmOvRoles, vmkSmOvControls, "StringGrid5", "", "Edit184", "k_VMK_SM_OV.txt"},
    {PageId::VmkSmDv, "VMK-SM-DV", "VMK-S+M- DV", "TabSheet5", "Navrh_div_vyv_za_mustkem",
     "Navrh_div_vyv_za_mustkem", Rating::Computed, Inflow::Chute, Basin::Divergent, runVmkSmDv,
     vmkSmDvRoles, vmkSmDvControls, "StringGrid6", "", "Edit185", "k_VMK_SM_DV.txt"},
    {PageId::ZmkOv, "ZMK-OV", "ZMK- OV", "TabSheet2", "Navrh_vyvaru", "Navrh_vyvaru",
     Rating::Entered, Inflow::Weir, Basin::Plain, runZmkOv, zmkOvRoles, zmkOvControls,
     "StringGrid3", "StringGrid2", "", ""},
    {PageId::ZmkDv, "ZMK-DV", "ZMK- DV", "TabSheet6", "ZMK_DV", "Navrh_div_vyv", Rating::Entered,
     Inflow::Weir, Basin::Divergent, runZmkDv, zmkDvRoles, zmkDvControls, "StringGrid8",
     "StringGrid7", "", ""},
    {PageId::ZmkSmOv, "ZMK-SM-OV", "ZMK- S+M- OV", "TabSheet7", "ZMK_M_OV", "Navrh_vyv_za_mustkem",
     Rating::Entered, Inflow::Chute, Basin::Plain, runZmkSmOv, zmkSmOvRoles, zmkSmOvControls,
     "StringGrid10", "StringGrid9", "", ""},
    {PageId::ZmkSmDv, "ZMK-SM-DV", "ZMK- S+M- DV", "TabSheet8", "ZMK_M_DV",
     "Navrh_div_vyv za_mustkem", Rating::Entered, Inflow::Chute, Basin::Divergent, runZmkSmDv,
     zmkSmDvRoles, zmkSmDvControls, "StringGrid12", "StringGrid11", "", ""},
};

inline constexpr std::size_t kPageCount = std::size(kPages);

// The pages in tab order.
inline constexpr std::array<PageId, kPageCount> kAllPages = [] {
    std::array<PageId, kPageCount> ids{};
    for (std::size_t i = 0; i < kPageCount; ++i)
        ids[i] = kPages[i].id;
    return ids;
}();

const PageEntry& pageEntry(PageId id);

// A set of pages by kind; a choice left empty takes every page.
struct PageKinds {
    std::optional<Rating> rating;
    std::optional<Inflow> inflow;
    std::optional<Basin> basin;
    constexpr bool holds(const PageEntry& e) const {
        return (!rating || *rating == e.rating) && (!inflow || *inflow == e.inflow) &&
               (!basin || *basin == e.basin);
    }
};
// The pages of the set, in tab order.
std::vector<PageId> pagesOf(const PageKinds& kinds);

// "Výpočet měrných křivek odpadního koryta a přelivu – přeliv, obyčejný
// vývar": the three choices of the page in words.
std::string pageDescription(PageId id);

} // namespace brolk::pages
