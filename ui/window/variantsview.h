#pragma once
// "Varianty zadání": the page run for several values of one of its inputs,
// on a copy of the inputs, in the background; a table of the design values
// of each run beside a chart of d and L_v over the value, the current value
// marked. The page's own fields, grids and report file stay as they are.

#include "pages/controls.h"
#include "pages/state.h"
#include "pages/variants.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
QT_END_NAMESPACE

namespace brolk::ui {

class VariantsView : public QDialog {
    Q_OBJECT

  public:
    struct Hooks {
        std::function<const pages::State&()> state;
        std::function<char()> separator;
        // The variants computed (for the report), nullptr when cleared.
        std::function<void(std::shared_ptr<const pages::Variants>)> done;
    };
    VariantsView(pages::PageId page, Hooks hooks, QWidget* parent);
    ~VariantsView() override;

    pages::PageId page() const { return page_; }
    // The field to vary and the values as typed.
    void setField(const std::string& field);
    void setValues(const QString& text);
    // Reads the values and starts the runs in the background; false when the
    // values cannot be read (the message is shown in the view).
    bool start();
    bool running() const;
    // Stops after the value being run (Esc).
    void stop();
    // Waits until the runs end (for tests).
    void wait();
    std::shared_ptr<const pages::Variants> variants() const { return variants_; }
    QTableWidget* table() const { return table_; }
    QLabel* status() const { return status_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void finished();
    void display(const pages::Variants& v);

    pages::PageId page_;
    Hooks hooks_;
    QComboBox* field_ = nullptr;
    QLineEdit* values_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    QChartView* chart_ = nullptr;
    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_{false};
    std::shared_ptr<pages::Variants> pending_;
    std::shared_ptr<const pages::Variants> variants_;
};

} // namespace brolk::ui
