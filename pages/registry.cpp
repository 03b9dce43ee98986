#include "pages/registry.h"

#include "pages/run.h"

#include <stdexcept>

namespace brolk::pages {

namespace {

constexpr PageEntry kPages[] = {
    {PageId::VmkOv, "VMK-OV", "VMK- OV", "TabSheet1", "Navrh_Qn", "Navrh_vyvaru", runVmkOv,
     "StringGrid1", "", "Edit182", "k_VMK_OV.txt"},
    {PageId::VmkDv, "VMK-DV", "VMK- DV", "TabSheet3", "Navrh_div_vyv", "Navrh_div_vyv", runVmkDv,
     "StringGrid4", "", "Edit183", "k_VMK_DV.txt"},
    {PageId::VmkSmOv, "VMK-SM-OV", "VMK- S+M- OV", "TabSheet4", "Navrh_vyvaru_za_konzolou",
     "Navrh_vyvaru_za_mustkem", runVmkSmOv, "StringGrid5", "", "Edit184", "k_VMK_SM_OV.txt"},
    {PageId::VmkSmDv, "VMK-SM-DV", "VMK-S+M- DV", "TabSheet5", "Navrh_div_vyv_za_mustkem",
     "Navrh_div_vyv_za_mustkem", runVmkSmDv, "StringGrid6", "", "Edit185", "k_VMK_SM_DV.txt"},
    {PageId::ZmkOv, "ZMK-OV", "ZMK- OV", "TabSheet2", "Navrh_vyvaru", "Navrh_vyvaru", runZmkOv,
     "StringGrid3", "StringGrid2", "", ""},
    {PageId::ZmkDv, "ZMK-DV", "ZMK- DV", "TabSheet6", "ZMK_DV", "Navrh_div_vyv", runZmkDv,
     "StringGrid8", "StringGrid7", "", ""},
    {PageId::ZmkSmOv, "ZMK-SM-OV", "ZMK- S+M- OV", "TabSheet7", "ZMK_M_OV", "Navrh_vyv_za_mustkem",
     runZmkSmOv, "StringGrid10", "StringGrid9", "", ""},
    {PageId::ZmkSmDv, "ZMK-SM-DV", "ZMK- S+M- DV", "TabSheet8", "ZMK_M_DV",
     "Navrh_div_vyv za_mustkem", runZmkSmDv, "StringGrid12", "StringGrid11", "", ""},
};

} // namespace

const PageEntry& pageEntry(PageId id) {
    for (const PageEntry& e : kPages)
        if (e.id == id)
            return e;
    throw std::logic_error("unknown page");
}

} // namespace brolk::pages
