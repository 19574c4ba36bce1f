#include "ui/editors/RowNumberHeader.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

namespace cf::ui {

namespace {

// Draws the title of the model's column 0 on the view's corner button, as a header section.
class CornerTitle : public QObject {
public:
    CornerTitle(QTableView* view, QAbstractButton* corner) : QObject(corner), view_(view) {
        Update();
    }

    void Update() {
        auto* corner = static_cast<QAbstractButton*>(parent());
        corner->setToolTip(Tooltip());
        corner->setAccessibleName(Title());
        corner->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* corner = static_cast<QWidget*>(watched);
        QPainter painter(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.text = Title();
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.orientation = Qt::Horizontal;
        corner->style()->drawControl(QStyle::CE_Header, &opt, &painter, corner);
        return true;
    }

private:
    QString Title() const {
        return view_->model() ? view_->model()->headerData(0, Qt::Horizontal).toString()
                              : QString();
    }
    QString Tooltip() const {
        return view_->model()
                   ? view_->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString()
                   : QString();
    }

    QTableView* view_;
};

// A row header of a fixed width. Its size hint is that width: Qt's own would measure the labels
// of up to 200 rows again after every change of a row's label (a mark for a cut field), which
// costs a keystroke in the grid more than everything else it does.
class FixedWidthRows : public QHeaderView {
public:
    FixedWidthRows(QWidget* parent, int width) : QHeaderView(Qt::Vertical, parent), width_(width) {}
    QSize sizeHint() const override { return QSize(width_, defaultSectionSize()); }

private:
    int width_;
};

} // namespace

void Show_Row_Numbers_In_Header(QTableView* view, int width) {
    view->setColumnHidden(0, true);
    auto* rows = new FixedWidthRows(view, width);
    rows->setDefaultSectionSize(view->verticalHeader()->defaultSectionSize());
    rows->setSectionsClickable(true); // a click on a row's number selects the row, as before
    view->setVerticalHeader(rows);
    rows->show();
    rows->setFixedWidth(width);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setHighlightSections(false);
    rows->setDefaultAlignment(Qt::AlignCenter);
    if (auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* title = new CornerTitle(view, corner);
        corner->installEventFilter(title);
        QObject::connect(view->model(), &QAbstractItemModel::headerDataChanged, title,
                         [title](Qt::Orientation o) {
                             if (o == Qt::Horizontal) title->Update();
                         });
    }
}

} // namespace cf::ui
