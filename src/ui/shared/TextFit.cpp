/*
 * Cuts captions that overflow their fixed places and offers the whole text as tooltip.
 * Fit_Fixed_Texts walks the labels, check boxes and combo boxes below a parent; for the first two,
 * Full_Text recovers the uncut caption and Fit measures, cuts and stores it. The state lives in
 * dynamic properties on each widget, which lets a repeated call tell its own cut text from a
 * caption newly set by the window.
 */
#include "ui/shared/TextFit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace cf::ui {

namespace {

constexpr char kFull[] = "cf_full_text";  // the caption as the window set it
constexpr char kShown[] = "cf_fit_shown"; // the cut caption we showed instead
constexpr char kTipHooked[] = "cf_tip_hooked";

bool Fixed(const QWidget* w) {
    return w->parentWidget() && !w->parentWidget()->layout();
}

// The caption as the window set it: ours when the text shown is still the one we cut.
QString Full_Text(const QObject* w, const QString& text) {
    // If "Configuration" was cut to "Config…", the next call finds "Config…" on the widget,
    // matches it with the stored cut text and starts again from "Configuration". Other text counts
    // as a new caption.
    if (!text.isEmpty() && w->property(kShown).toString() == text)
        return w->property(kFull).toString();
    return text;
}

// Shows `full` in `room` pixels, cut with "…" when needed, and the whole text as tooltip.
template <class W> void Fit(W* w, const QString& full, int room) {
    const QString shown = w->fontMetrics().elidedText(full, Qt::ElideRight, std::max(room, 0));
    const bool cut = shown != full;
    // The caption of the previous fit, which may still be showing as our tooltip. It must be read
    // before the properties are overwritten below.
    const QString oldTip =
        w->property(kShown).isValid() ? w->property(kFull).toString() : QString();
    w->setText(shown);
    w->setProperty(kFull, full);
    w->setProperty(kShown, cut ? shown : QString());
    if (cut)
        w->setToolTip(full);
    else if (w->toolTip() == oldTip || (w->property("cf_plain_tip").toString() == oldTip &&
                                        w->toolTip() == w->property("cf_access_tip").toString()))
        w->setToolTip(QString()); // the tooltip was ours (the access key named after it)
}

void Tip_When_Cut(QComboBox* c) {
    const QFontMetrics fm = c->fontMetrics();
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    const int room =
        c->style()
            ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
            .width();
    c->setToolTip(fm.horizontalAdvance(c->currentText()) > room ? c->currentText() : QString());
}

} // namespace

void Fit_Fixed_Texts(QWidget* parent) {
    for (QLabel* l : parent->findChildren<QLabel*>()) {
        if (!Fixed(l) || l->wordWrap() || l->textFormat() == Qt::RichText) continue;
        const QString full = Full_Text(l, l->text());
        // Cutting rich text could split a tag, and setText would replace a picture.
        if (Qt::mightBeRichText(full) || l->pixmap().toImage().width() > 0) continue;
        Fit(l, full, l->contentsRect().width() - 2 * l->margin());
    }
    for (QCheckBox* b : parent->findChildren<QCheckBox*>()) {
        if (!Fixed(b)) continue;
        const QString full = Full_Text(b, b->text());
        QStyleOptionButton opt;
        opt.initFrom(b);
        // The caption gets what the indicator and its gap leave, less 4 pixels: with 13 and 6, a
        // box 120 wide has room for 97.
        const int indicator = b->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b) +
                              b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
        Fit(b, full, b->width() - indicator - 4);
    }
    for (QComboBox* c : parent->findChildren<QComboBox*>()) {
        if (!Fixed(c)) continue;
        int widest = 0;
        for (int i = 0; i < c->count(); ++i)
            widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        // With a box 100 wide and a longest item of 150, the list opens at least 182 wide.
        c->view()->setMinimumWidth(std::max(c->width(), widest + 32));
        // The mark keeps repeated calls from stacking further connections on the same box.
        if (!c->property(kTipHooked).toBool()) {
            c->setProperty(kTipHooked, true);
            QObject::connect(c, &QComboBox::currentTextChanged, c, [c] { Tip_When_Cut(c); });
        }
        Tip_When_Cut(c);
    }
}

} // namespace cf::ui
