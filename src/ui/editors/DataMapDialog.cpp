/*
 * Shows the receive table as a formatted map and puts the same map out as CSV, HTML or print. The
 * constructor builds map_ once; Set_Lang then renders it into html_ for the browser and the HTML
 * file, and into printHtml_ with pageHeader_ for printing, so a language switch renders again
 * without rebuilding map_. The CSV is formatted from map_ at the moment of saving. Each button
 * first asks for a path or printer through a replaceable function, then calls the public method
 * that does the work.
 */
#include "ui/editors/DataMapDialog.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FileKind.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ParGenFile.h"
#include "ui/editors/DataMapTexts.h"
#include "ui/shared/FileDialogs.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QAbstractTextDocumentLayout>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace cf::ui {

// The default reads the title from the parent, so the parent must not be null.
std::function<QString(QWidget*, const QString&, const QString&)> TFData_Map::Pick_Save_File =
    [](QWidget* parent, const QString& start, const QString& filter) {
        return Ask_Save_File(parent, parent->windowTitle(), start, filter);
    };

// The dialog works on the caller's printer object, so the choices made there are already in it
// when this returns true.
std::function<bool(QPrinter&, QWidget*)> TFData_Map::Ask_Printer = [](QPrinter& printer,
                                                                      QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
};

// Keeps st by reference and reads it again on language switches, saves and prints, so it must
// outlive the window.
TFData_Map::TFData_Map(const AppState& st, const ReceiveTable& table, const LastPayloads* payloads,
                       QWidget* parent)
    : QDialog(parent), st_(st), table_(table), payloads_(payloads) {
    setObjectName("TFData_Map");
    TB_Map = new QTextBrowser(this);
    TB_Map->setObjectName("TB_Map");
    Btn_SaveCsv = Make_Button(this, "Btn_SaveCsv");
    Btn_SaveHtml = Make_Button(this, "Btn_SaveHtml");
    Btn_Print = Make_Button(this, "Btn_Print");
    Btn_Close = Make_Button(this, "Btn_Close");
    connect(Btn_SaveCsv, &QPushButton::clicked, this, &TFData_Map::Btn_SaveCsvClick);
    connect(Btn_SaveHtml, &QPushButton::clicked, this, &TFData_Map::Btn_SaveHtmlClick);
    connect(Btn_Print, &QPushButton::clicked, this, &TFData_Map::Btn_PrintClick);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Btn_SaveCsv);
    buttons->addWidget(Btn_SaveHtml);
    buttons->addWidget(Btn_Print);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TB_Map, 1);
    layout->addLayout(buttons);
    resize(900, 600);

    LastPayloads* ctx = const_cast<LastPayloads*>(payloads_);
    map_ = Build_Data_Map(table_, payloads_ ? &LastPayloads::Lookup : nullptr, ctx);
    // Comes last: it writes on the buttons and the browser and renders map_, so all of them must
    // exist by now.
    Set_Lang();
}

void TFData_Map::Set_Lang() {
    setWindowTitle(Tx(st_, kTxDataMapTitle));
    Btn_SaveCsv->setText(Tx(st_, kTxDataMapSaveCsv));
    Btn_SaveHtml->setText(Tx(st_, kTxDataMapSaveHtml));
    Btn_Print->setText(Tx(st_, kTxDataMapPrint));
    Btn_Close->setText(Tx(st_, kTxDataMapClose));
    // Measured after setText, because the size hint follows the text; a longer translation widens
    // the button and a shorter one lets it shrink back to kButtonMinWidth.
    for (QPushButton* b : {Btn_SaveCsv, Btn_SaveHtml, Btn_Print, Btn_Close})
        b->setMinimumWidth(std::max(kButtonMinWidth, b->sizeHint().width()));

    // The header: the configuration, today, and its settings when its file can be read.
    ParGenSettings settings;
    // Read_ParGen gives a set status on failure, hence the negation. After a failed read the
    // header gets a null pointer instead of half-filled settings.
    const bool hasSettings = !st_.ParGenFile.empty() && File_Exists(st_.ParGenFile) &&
                             !Read_ParGen(st_.ParGenFile, settings);
    const DataMapHeader header = Data_Map_Header(st_.ProjectName, Today_Text(),
                                                 hasSettings ? &settings : nullptr, &st_.Texts);
    const DataMapLabels labels = Map_Labels(st_);
    DataMapHtmlOptions options;
    options.units = Shown_Units(st_);
    html_ = Data_Map_Html(map_, header, labels, options);
    // Print_Html draws pageHeader_ on each page, so leaving the header in this text as well would
    // print it twice.
    options.pageHeader = false;
    printHtml_ = Data_Map_Html(map_, header, labels, options);
    pageHeader_ = Data_Map_Page_Header(header, labels);
    TB_Map->setHtml(QStr(html_));
}

// A failure is reported here, so callers need no message of their own.
bool TFData_Map::Save(const QString& path, const std::string& bytes) {
    if (FileStatus err = Write_File_Atomic(path.toStdString(), bytes, Links::Follow)) {
        MessageBox::error(this, Tx(st_, kTxDataMapSaveFailed, {QStr(err->Describe())}));
        return false;
    }
    return true;
}

bool TFData_Map::Save_Csv(const QString& path) {
    return Save(path, Data_Map_Csv(map_, Shown_Units(st_)));
}

// Writes the text the browser was given, in the language and units of the last Set_Lang.
bool TFData_Map::Save_Html(const QString& path) {
    return Save(path, html_);
}

void TFData_Map::Print(QPrinter& printer) {
    Print_Html(printer, QStr(printHtml_), QStr(pageHeader_), st_);
}

void TFData_Map::Print_Html(QPrinter& printer, const QString& html, const QString& pageHeader,
                            const AppState& st) {
    QTextDocument doc;
    // Set before the HTML is loaded, so that text is measured in the printer's dots and not the
    // screen's.
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setHtml(html);
    // Landscape when the widest table does not fit a portrait page.
    printer.setPageOrientation(QPageLayout::Portrait);
    // A width of -1 turns wrapping off, so idealWidth is what the widest line or table really
    // wants. With 5200 wanted on a portrait page 4700 wide, the page turns to landscape.
    doc.setTextWidth(-1);
    const qreal wanted = doc.idealWidth();
    if (wanted > printer.pageRect(QPrinter::DevicePixel).width())
        printer.setPageOrientation(QPageLayout::Landscape);
    // Read again after the orientation is settled, since turning the page swaps its width and
    // height.
    const QRectF body = printer.pageRect(QPrinter::DevicePixel);

    QPainter painter;
    if (!painter.begin(&printer)) return;
    QFont headFont = doc.defaultFont();
    headFont.setPointSizeF(8);
    const QFontMetricsF metrics(headFont, &printer);
    // Two line heights are kept for the header: with a line of 100, the text takes 0 to 100, the
    // rule lies at 130 and the body starts at 200.
    const qreal headHeight = metrics.height() * 2;
    const QSizeF pageSize(body.width(), body.height() - headHeight);
    // The page size is what splits the document into pages, so pageCount is only meaningful after
    // it.
    doc.setPageSize(pageSize);
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        // begin has already opened the first page; a newPage there would put out a blank sheet.
        if (i > 0) printer.newPage();
        painter.save();
        painter.setFont(headFont);
        const QRectF headRect(0, 0, body.width(), metrics.height());
        painter.drawText(headRect, Qt::AlignLeft | Qt::AlignVCenter, pageHeader);
        painter.drawText(headRect, Qt::AlignRight | Qt::AlignVCenter,
                         Tx(st, kTxMapPageOf, {QString::number(i + 1), QString::number(pages)}));
        painter.drawLine(QPointF(0, metrics.height() * 1.3),
                         QPointF(body.width(), metrics.height() * 1.3));
        // The document is one tall strip, shifted up so that page i lands under the header. With a
        // page height of 2800 and a header of 200, page index 2 shifts by 200 - 5600 = -5400, and
        // the strip's y 5600 appears at 200. The restore below undoes the shift before the next
        // header is drawn.
        painter.translate(0, headHeight - i * pageSize.height());
        QAbstractTextDocumentLayout::PaintContext context;
        // The clip is in document coordinates, after the shift, and lets the layout pass over
        // blocks of other pages.
        context.clip = QRectF(0, i * pageSize.height(), pageSize.width(), pageSize.height());
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
}

QString TFData_Map::Ask_Path(const QString& filter) {
    const QString path = With_Filter_Extension(
        Pick_Save_File(this,
                       Proposed_Save_Path(st_, kTxDataMapFileName, kTxDataMapFileNameBare, filter),
                       filter),
        filter);
    // The folder is remembered as soon as a path is chosen, before the write and whatever its
    // outcome; a cancelled choice leaves it alone.
    if (!path.isEmpty()) Remember_Save_Folder(path);
    return path;
}

void TFData_Map::Btn_SaveCsvClick() {
    const QString path = Ask_Path(QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) Save_Csv(path);
}

void TFData_Map::Btn_SaveHtmlClick() {
    const QString path = Ask_Path(QStringLiteral("HTML (*.html *.htm)"));
    if (!path.isEmpty()) Save_Html(path);
}

void TFData_Map::Btn_PrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle() + " - " + QStr(st_.ProjectName));
    if (Ask_Printer(printer, this)) Print(printer);
}

} // namespace cf::ui
