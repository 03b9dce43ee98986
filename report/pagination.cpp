#include "report/pagination.h"

#include <algorithm>
#include <cstddef>

namespace brolk::ui {

namespace {

double rowsHeight(const Piece& p, int first, int last) {
    double h = 0;
    for (int r = first; r < last; ++r)
        h += p.rows[static_cast<std::size_t>(r)];
    return h;
}

bool keepsWithNext(const Piece& p, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < p.keepRow.size() &&
           p.keepRow[static_cast<std::size_t>(row)];
}

// The rows a table must begin with on its first page: two and any group
// title among them with its row, or all of a short table (kWholeTableRows
// rows or fewer), which is read at one glance and never parted.
int leadRows(const Piece& p) {
    const int n = static_cast<int>(p.rows.size());
    if (n <= kWholeTableRows)
        return n;
    int k = 2;
    while (k < n && keepsWithNext(p, k - 1))
        ++k;
    return k;
}

// The least height that piece i needs below the place where it begins,
// together with what must stay with it.
double lead(const std::vector<Piece>& pieces, std::size_t i) {
    if (i >= pieces.size())
        return 0;
    const Piece& p = pieces[i];
    if (p.table)
        return p.spaceBefore + p.header + rowsHeight(p, 0, leadRows(p));
    return p.spaceBefore + p.height + (p.keepWithNext ? lead(pieces, i + 1) : 0);
}

} // namespace

std::vector<std::vector<Slice>> paginate(const std::vector<Piece>& pieces, double pageHeight) {
    std::vector<std::vector<Slice>> pages(1);
    double y = 0;
    bool leadOnly = true; // the page holds nothing but pieces that stay with the next
    auto newPage = [&] {
        pages.emplace_back();
        y = 0;
        leadOnly = true;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const int index = static_cast<int>(i);
        double gap = y > 0 ? p.spaceBefore : 0;
        if (!p.table || p.rows.empty()) {
            const double height = p.table ? p.header : p.height;
            const double need = height + (p.keepWithNext ? lead(pieces, i + 1) : 0);
            if (y > 0 && y + gap + need > pageHeight) {
                newPage();
                gap = 0;
            }
            pages.back().push_back({index, 0, 0, y + gap});
            y += gap + height;
            leadOnly = leadOnly && p.keepWithNext;
            continue;
        }
        const int n = static_cast<int>(p.rows.size());
        int r = 0;
        while (r < n) {
            const double top = y + gap + p.header;
            int fit = 0;
            double used = 0;
            while (r + fit < n &&
                   top + used + p.rows[static_cast<std::size_t>(r + fit)] <= pageHeight) {
                used += p.rows[static_cast<std::size_t>(r + fit)];
                ++fit;
            }
            int k = fit;
            if (k < n - r && n <= kWholeTableRows && y > 0 && !leadOnly &&
                p.header + rowsHeight(p, 0, n) <= pageHeight) {
                // A short table begins on the next page, whole (unless only
                // its heading stands above it there: they stay together).
                newPage();
                gap = 0;
                continue;
            }
            if (k < n - r) {
                // Never one row alone on the next page, nor on this one, nor
                // a group title at the foot of this one.
                while (k > 0 && (n - r - k == 1 || keepsWithNext(p, r + k - 1)))
                    --k;
                if (k < 2) {
                    if (y > 0) {
                        // The table begins on the next page.
                        newPage();
                        gap = 0;
                        continue;
                    }
                    // Not even two rows fit on a whole page: as many as fit.
                    k = std::max(fit, 1);
                }
            }
            pages.back().push_back({index, r, r + k, y + gap});
            y += gap + p.header + rowsHeight(p, r, r + k);
            leadOnly = false;
            r += k;
            if (r < n) {
                newPage();
                gap = 0;
            }
        }
    }
    return pages;
}

} // namespace brolk::ui
