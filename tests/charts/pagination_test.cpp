// Where the report breaks its pages: headings stay with what follows them, a
// table never leaves one row alone on a page, every piece and row is placed
// once and in order.

#include "report/pagination.h"

#include <QRandomGenerator>
#include <QtTest>

using brolk::ui::paginate;
using brolk::ui::Piece;
using brolk::ui::Slice;

namespace {

Piece text(double h, bool keep = false) {
    Piece p;
    p.height = h;
    p.keepWithNext = keep;
    return p;
}

Piece table(int rows, double rowHeight = 10, double header = 10) {
    Piece p;
    p.table = true;
    p.header = header;
    p.rows.assign(static_cast<std::size_t>(rows), rowHeight);
    return p;
}

// The page each piece begins on, and the rows of each table by page.
struct Placed {
    std::vector<int> startPage;
    std::vector<std::vector<std::pair<int, int>>> chunks; // per piece: (page, rows)
};

Placed placed(const std::vector<Piece>& pieces, const std::vector<std::vector<Slice>>& pages) {
    Placed out;
    out.startPage.assign(pieces.size(), -1);
    out.chunks.resize(pieces.size());
    for (int n = 0; n < static_cast<int>(pages.size()); ++n)
        for (const Slice& s : pages[static_cast<std::size_t>(n)]) {
            auto& start = out.startPage[static_cast<std::size_t>(s.piece)];
            if (start < 0)
                start = n;
            out.chunks[static_cast<std::size_t>(s.piece)].push_back({n, s.last - s.first});
        }
    return out;
}

} // namespace

class PaginationTest : public QObject {
    Q_OBJECT

  private slots:
    // The cases of the report: a heading at the foot of a page, a table
    // that would leave its last row or its first row alone, a short table
    // that cannot be parted, a picture higher than a page.
    void headingGoesWithItsText() {
        // 100 high pages: text 85, heading 10 fits, the text after it not.
        const std::vector<Piece> pieces = {text(85), text(10, true), text(20)};
        const Placed p = placed(pieces, paginate(pieces, 100));
        QCOMPARE(p.startPage, (std::vector<int>{0, 1, 1}));
    }
    void headingGoesWithTheFirstTwoRowsOfItsTable() {
        // Room below the heading for the header and one row only.
        const std::vector<Piece> pieces = {text(70), text(10, true), table(20)};
        const auto pages = paginate(pieces, 100);
        const Placed p = placed(pieces, pages);
        QCOMPARE(p.startPage, (std::vector<int>{0, 1, 1}));
        QCOMPARE(p.chunks[2], (std::vector<std::pair<int, int>>{{1, 8}, {2, 9}, {3, 3}}));
    }
    void noLastRowAlone() {
        // 9 rows fit a page under its header; 10 rows would leave one.
        const std::vector<Piece> pieces = {table(10)};
        QCOMPARE(placed(pieces, paginate(pieces, 100)).chunks[0],
                 (std::vector<std::pair<int, int>>{{0, 8}, {1, 2}}));
    }
    void aGroupTitleStaysWithItsRow() {
        // 9 rows fit under the header; the ninth is a group title.
        std::vector<Piece> pieces = {table(12)};
        pieces[0].keepRow.assign(12, false);
        pieces[0].keepRow[8] = true;
        QCOMPARE(placed(pieces, paginate(pieces, 100)).chunks[0],
                 (std::vector<std::pair<int, int>>{{0, 8}, {1, 4}}));
    }
    void aTableOfThreeIsNotParted() {
        const std::vector<Piece> pieces = {text(70), table(3)};
        QCOMPARE(placed(pieces, paginate(pieces, 100)).chunks[1],
                 (std::vector<std::pair<int, int>>{{1, 3}}));
        // One row fits a table of one.
        const std::vector<Piece> one = {text(75), table(1)};
        QCOMPARE(placed(one, paginate(one, 100)).chunks[1],
                 (std::vector<std::pair<int, int>>{{0, 1}}));
    }
    // A table of up to ten rows is read at one glance: it goes whole to the
    // next page rather than be parted; eleven rows may be parted; a heading
    // goes with it; a short table higher than a page is parted all the same.
    void aTableOfTenIsNeverParted() {
        using Chunks = std::vector<std::pair<int, int>>;
        const std::vector<Piece> five = {text(60), table(5)};
        QCOMPARE(placed(five, paginate(five, 100)).chunks[1], (Chunks{{1, 5}}));
        const std::vector<Piece> ten = {text(45), table(10, 5)};
        QCOMPARE(placed(ten, paginate(ten, 100)).chunks[1], (Chunks{{1, 10}}));
        const std::vector<Piece> eleven = {text(40), table(11, 5)};
        QCOMPARE(placed(eleven, paginate(eleven, 100)).chunks[1], (Chunks{{0, 9}, {1, 2}}));
        const std::vector<Piece> headed = {text(60), text(10, true), table(6)};
        const Placed h = placed(headed, paginate(headed, 100));
        QCOMPARE(h.startPage, (std::vector<int>{0, 1, 1}));
        QCOMPARE(h.chunks[2], (Chunks{{1, 6}}));
        // Heading and table higher than a page together: the heading stays.
        const std::vector<Piece> tall = {text(20), text(15, true), table(9)};
        const Placed t = placed(tall, paginate(tall, 100));
        QCOMPARE(t.startPage[1], t.startPage[2]);
    }
    void aPieceHigherThanAPageStandsAlone() {
        const std::vector<Piece> pieces = {text(30), text(150), text(30)};
        QCOMPARE(placed(pieces, paginate(pieces, 100)).startPage, (std::vector<int>{0, 1, 2}));
    }

    // Random columns of headings, texts and tables: every piece and row
    // placed once, in order, inside the page; no table chunk of one row
    // (unless the table has one); every heading on the page where the next
    // piece begins.
    void randomColumnsKeepTheRules() {
        QRandomGenerator rng(20);
        for (int round = 0; round < 500; ++round) {
            std::vector<Piece> pieces;
            const int n = 1 + rng.bounded(12);
            for (int i = 0; i < n; ++i) {
                // A heading is followed by a text or a table, never by a heading.
                const bool afterHeading = !pieces.empty() && pieces.back().keepWithNext;
                const int kind = afterHeading ? 1 + rng.bounded(2) : rng.bounded(3);
                if (kind == 0)
                    pieces.push_back(text(5 + rng.bounded(15), true)); // a heading
                else if (kind == 1)
                    pieces.push_back(text(5 + rng.bounded(60)));
                else {
                    pieces.push_back(table(rng.bounded(40), 3 + rng.bounded(10), 5));
                    for (std::size_t r = 0; r < pieces.back().rows.size(); ++r)
                        pieces.back().keepRow.push_back(rng.bounded(5) == 0);
                }
                pieces.back().spaceBefore = rng.bounded(5);
            }
            const double height = 100;
            const auto pages = paginate(pieces, height);
            int lastPiece = -1, lastRow = 0;
            for (const auto& page : pages)
                for (const Slice& s : page) {
                    const Piece& p = pieces[static_cast<std::size_t>(s.piece)];
                    if (s.piece != lastPiece) {
                        QCOMPARE(s.piece, lastPiece + 1);
                        QCOMPARE(s.first, 0);
                    } else {
                        QCOMPARE(s.first, lastRow);
                    }
                    lastPiece = s.piece;
                    lastRow = s.last;
                    double h = p.table ? p.header : p.height;
                    for (int r = s.first; r < s.last; ++r)
                        h += p.rows[static_cast<std::size_t>(r)];
                    QVERIFY(s.y >= 0);
                    QVERIFY2(s.y + h <= height + 1e-9 || s.y == 0,
                             qPrintable(QString::number(round)));
                    if (p.table && p.rows.size() > 1)
                        QVERIFY2(s.last - s.first >= 2, qPrintable(QString::number(round)));
                    // A group title ends a page only where a whole page
                    // could not be parted anywhere else.
                    if (p.table && s.last < static_cast<int>(p.rows.size()) && s.last > 0 &&
                        p.keepRow[static_cast<std::size_t>(s.last - 1)])
                        QVERIFY2(s.y == 0, qPrintable(QString::number(round)));
                }
            QCOMPARE(lastPiece, n - 1);
            if (pieces.back().table)
                QCOMPARE(lastRow, static_cast<int>(pieces.back().rows.size()));
            const Placed pl = placed(pieces, pages);
            for (int i = 0; i + 1 < n; ++i)
                if (pieces[static_cast<std::size_t>(i)].keepWithNext)
                    QVERIFY2(pl.startPage[static_cast<std::size_t>(i)] ==
                                     pl.startPage[static_cast<std::size_t>(i) + 1] ||
                                 pieces[static_cast<std::size_t>(i)].height >= height,
                             qPrintable(QString("round %1, piece %2").arg(round).arg(i)));
        }
    }
};

int runPaginationTests(int argc, char** argv) {
    PaginationTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "pagination_test.moc"
