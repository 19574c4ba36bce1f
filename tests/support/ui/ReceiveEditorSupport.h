#pragma once
// What the receive frame editor tests share: the editor over the test's configuration folder,
// rows written before it opens, and its grid and cells by the row numbers the window shows.

#include "core/editors/ReceiveTable.h"
#include "core/workspace/RCobDefFile.h"
#include "support/ui/EditorTestSupport.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/editors/ReceiveTableModel.h"

#include <QCoreApplication>
#include <QTableView>
#include <memory>
#include <vector>

namespace cf::ui::test {

class ReceiveEditorFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        dlg = std::make_unique<TFReceive_NMEA2000_Frame>(st);
    }
    void TearDown() override {
        dlg.reset();
        EditorFixture::TearDown();
    }

    // The table file the editor reads when it is shown.
    void Rows(const std::vector<ReceiveEntry>& rows) {
        ASSERT_FALSE(Write_RCobDef(rows, st.RCobDefFile));
    }
    void Show() {
        dlg->show();
        QCoreApplication::processEvents();
    }
    QTableView* Grid() { return Find_Child<QTableView>(dlg.get(), "sga"); }
    QModelIndex At(int row, int column) { return dlg->model()->index(row - 1, column); }
    QString Cell(int row, int column) { return At(row, column).data().toString(); }
    void Edit(int row, int column, const QString& text) {
        ASSERT_TRUE(dlg->model()->setData(At(row, column), text));
    }
    void Select(int row, int column = kColPGN) { Grid()->setCurrentIndex(At(row, column)); }

    std::unique_ptr<TFReceive_NMEA2000_Frame> dlg;
};

} // namespace cf::ui::test
