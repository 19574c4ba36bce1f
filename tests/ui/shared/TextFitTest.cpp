// Long translations in windows laid out at fixed positions, and long column titles: all readable.

#include "support/ui/EditorTestSupport.h"
#include "ui/editors/ParGenDialog.h"
#include "ui/editors/ReceiveTableModel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace cf::ui::test {
namespace {

using TextFit = EditorFixture;

// The settings editor lays its fields out at fixed places: a longer caption moves the fields
// right and widens the window instead of being cut; back to short captions, the window is as
// narrow as before.
TEST_F(TextFit, LongCaptionWidensTheSettingsEditorInsteadOfBeingCut) {
    TFParGen shortCaptions(st);
    const int narrow = shortCaptions.width();
    const std::string longText = "Maschera di sottorete della rete locale";
    st.Texts[kTxCommSubnetMask] = longText;                                   // L_Eth_SM
    st.Texts[kTxCommGateway] = "Abilitare il gateway predefinito della rete"; // CB_Eth_EN_GAT
    TFParGen dlg(st);
    auto* mask = dlg.findChild<QLabel*>("L_Eth_SM");
    auto* gateway = dlg.findChild<QCheckBox*>("CB_Eth_EN_GAT");
    auto* octet = dlg.findChild<QWidget*>("E_SM1");
    ASSERT_TRUE(mask && gateway && octet);
    EXPECT_EQ(mask->text(), QString::fromStdString(longText));
    EXPECT_GE(mask->width(), mask->sizeHint().width());
    EXPECT_GE(gateway->width(), gateway->sizeHint().width());
    EXPECT_GT(octet->x(), mask->geometry().right()); // the fields moved right of the caption
    EXPECT_GT(dlg.width(), narrow);
    EXPECT_LE(octet->parentWidget()->geometry().right(), dlg.width());

    // Back to English at run time: the window narrows again.
    Build_Default_Texts(st.Texts);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dlg, &change);
    EXPECT_EQ(mask->text(), Text(kTxCommSubnetMask));
    EXPECT_EQ(dlg.width(), narrow);
}

TEST_F(TextFit, ReceiveGridTitlesRepeatAsTooltips) {
    // A title a translation makes longer can still be read: the tooltip starts with it, and
    // then says what the column means.
    ReceiveTable table;
    ReceiveTableModel model(table, st);
    model.Set_Titles();
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString title = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString tip = model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
        EXPECT_EQ(tip.section('\n', 0, 0), title) << c;
        EXPECT_EQ(tip.section('\n', 1), Text(kTxTipRowNumber + c)) << c;
    }
    EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid()); // an empty row
}

} // namespace
} // namespace cf::ui::test
