// Long translations in the windows laid out at fixed positions: cut with "…", whole as tooltip.

#include "ui/shared/TextFit.h"
#include "ui/editors/ParGenDialog.h"
#include "ui/editors/ReceiveTableModel.h"
#include "ui/support/EditorTestSupport.h"

#include <QCheckBox>
#include <QLabel>

namespace cf::ui::test {
namespace {

using TextFit = EditorFixture;

TEST_F(TextFit, LongCaptionIsCutWithItsWholeTextAsTooltipAndComesBackWhenShortAgain) {
    const std::string longText = "Maschera di sottorete della rete locale";
    st.Texts[105] = longText;                                      // L_Eth_SM
    st.Texts[106] = "Abilitare il gateway predefinito della rete"; // CB_Eth_EN_GAT
    TFParGen dlg(st);
    auto* mask = dlg.findChild<QLabel*>("L_Eth_SM");
    auto* gateway = dlg.findChild<QCheckBox*>("CB_Eth_EN_GAT");
    ASSERT_TRUE(mask && gateway);
    EXPECT_TRUE(mask->text().endsWith(QChar(0x2026))) << mask->text().toStdString();
    EXPECT_LE(mask->fontMetrics().horizontalAdvance(mask->text()), mask->width());
    EXPECT_EQ(mask->toolTip(), QString::fromStdString(longText));
    EXPECT_TRUE(gateway->text().endsWith(QChar(0x2026)));
    // The access key is named after the text.
    EXPECT_TRUE(gateway->toolTip().startsWith(QString::fromStdString(st.Texts[106])));

    // Fitted again (a new show, say): cut once, not cut from the cut text.
    Fit_Fixed_Texts(&dlg);
    EXPECT_EQ(mask->toolTip(), QString::fromStdString(longText));

    // A short text (English, after a change of language) shows whole and leaves no tooltip.
    Build_Default_Texts(st.Texts);
    mask->setText(Text(105));
    gateway->setText(Text(106));
    Fit_Fixed_Texts(&dlg);
    EXPECT_EQ(mask->text(), Text(105));
    EXPECT_EQ(mask->toolTip(), QString());
    EXPECT_EQ(gateway->text(), Text(106));
    EXPECT_EQ(gateway->toolTip(), QString());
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
