#pragma once
// Marks "posouzeno" that no longer belong to a finding: the finding they were
// given to changed its text (another value) or is gone. The window drops them
// from the project after a run; brolk-cli counts them for nothing and says
// so. Both ask here.

#include "pages/checks.h"

#include <vector>

namespace brolk::pages {

// The marks of `page` that mark none of `findings`, the findings of `run`
// (as reviewOf matches a mark to a finding), in their order. The marks of
// other pages are never stale here, and none is after a run that ended with
// an error or gave no results: its results were not checked, and the
// findings a mark belongs to come back once the inputs are mended.
std::vector<ReviewMark> staleReviews(const std::vector<ReviewMark>& marks, PageId page,
                                     const RunResult& run, const std::vector<Finding>& findings);

} // namespace brolk::pages
