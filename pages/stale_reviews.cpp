#include "pages/stale_reviews.h"

#include "pages/registry.h"

#include <algorithm>
#include <string>

namespace brolk::pages {

std::vector<ReviewMark> staleReviews(const std::vector<ReviewMark>& marks, PageId page,
                                     const RunResult& run, const std::vector<Finding>& findings) {
    std::vector<ReviewMark> stale;
    if (marks.empty() || run.error || !run.plot.valid)
        return stale;
    // The keys of the marks some finding has.
    std::vector<std::string> live;
    for (const Finding& f : findings)
        if (const ReviewMark* m = reviewOf(marks, page, f))
            live.push_back(m->key);
    const std::string id = pageEntry(page).idText;
    for (const ReviewMark& m : marks)
        if (m.page == id && std::find(live.begin(), live.end(), m.key) == live.end())
            stale.push_back(m);
    return stale;
}

} // namespace brolk::pages
