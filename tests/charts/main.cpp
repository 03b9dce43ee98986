// The chart, section and report tests, offscreen; each test class runs in turn.

#include <QApplication>

int runChartTests(int argc, char** argv);
int runReportTests(int argc, char** argv);
int runReportMarkTests(int argc, char** argv);
int runPaginationTests(int argc, char** argv);
int runSketchTests(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    failed += runChartTests(argc, argv);
    failed += runReportTests(argc, argv);
    failed += runReportMarkTests(argc, argv);
    failed += runPaginationTests(argc, argv);
    failed += runSketchTests(argc, argv);
    return failed;
}
