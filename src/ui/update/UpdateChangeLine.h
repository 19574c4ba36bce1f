#pragma once
// The line on page 1 of both update wizards that says what the new images change on the device,
// with "Details…" listing each change, and the record of the updater run the wizard then starts.

#include "core/history/History.h"
#include "core/update/UpdaterCommand.h"
#include "platform/ProcessLauncher.h"

#include <QWidget>
#include <string>

class QLabel;
class QPushButton;

namespace cf::ui {

// What Update Device found out before it opened the wizard.
struct UpdateReport {
    history::DeviceChanges changes;
    std::string projectDir; // where the updater run is recorded
    std::string entry;      // the record's entry of the pair in bin; empty: no record to add to
    history::HistoryTexts texts = history::English_History_Texts(); // the windows' language
};

class UpdateChangeLine : public QWidget {
    Q_OBJECT
public:
    explicit UpdateChangeLine(QWidget* parent = nullptr);

    // Shows the report's summary in the report's language; Details… is offered when there are
    // changes to list.
    void Set_Report(const UpdateReport& report);
    const UpdateReport& Report() const { return report_; }

    // The list of changes in a modal window.
    void Show_Details();

    // Notes an updater run in the record of the pair, when there is one.
    void Record_Run(const std::string& updaterPath, const UpdateOptions& options,
                    const platform::LaunchResult& result) const;

private:
    UpdateReport report_;
    QLabel* L_Changes;
    QPushButton* Btn_Details;
};

} // namespace cf::ui
