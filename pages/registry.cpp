#include "pages/registry.h"

#include <stdexcept>

namespace brolk::pages {

const PageEntry& pageEntry(PageId id) {
    for (const PageEntry& e : kPages)
        if (e.id == id)
            return e;
    throw std::logic_error("unknown page");
}

std::vector<PageId> pagesOf(const PageKinds& kinds) {
    std::vector<PageId> ids;
    for (const PageEntry& e : kPages)
        if (kinds.holds(e))
            ids.push_back(e.id);
    return ids;
}

std::string pageDescription(PageId id) {
    const PageEntry& e = pageEntry(id);
    std::string s = e.rating == Rating::Computed
                        ? "Výpočet měrných křivek odpadního koryta a přelivu"
                        : "Zadání měrných křivek odpadního koryta a přelivu";
    s += e.inflow == Inflow::Chute ? " – skluz s můstkem" : " – přeliv";
    s += e.basin == Basin::Divergent ? ", divergentní vývar" : ", obyčejný vývar";
    return s;
}

} // namespace brolk::pages
