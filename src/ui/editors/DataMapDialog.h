#pragma once
// The "Data map…" window of the receive editor: the whole receive table as the device's receive
// buffer, row by row and field by field, saved as CSV or HTML or printed (to a printer or a PDF
// file). The HTML and the print carry the configuration's name, the date and its communication
// settings.

#include "core/buslog/LastPayloads.h"
#include "core/catalog/DataMapFormat.h"
#include "core/editors/ReceiveTable.h"
#include "core/workspace/AppState.h"

#include <QDialog>
#include <functional>

class QPrinter;
class QPushButton;
class QTextBrowser;

namespace cf::ui {

class TFData_Map : public QDialog {
    Q_OBJECT
public:
    // `payloads` (may be null) gives the values; the table is read, never changed.
    TFData_Map(const AppState& st, const ReceiveTable& table, const LastPayloads* payloads,
               QWidget* parent = nullptr);

    // (Re)applies every text and builds the map again; called at construction and on a language
    // switch.
    void Set_Lang();

    // The file a Save goes to ("" when the user cancels): the dialog proposes `start` (a name
    // from the configuration, in the folder of the last save or the configuration's) with the
    // file filter `filter`. The filter's extension is added to a name without it.
    static std::function<QString(QWidget* parent, const QString& start, const QString& filter)>
        Pick_Save_File;
    // Lets the user choose the printer (or a PDF file); false when cancelled.
    static std::function<bool(QPrinter& printer, QWidget* parent)> Ask_Printer;

    // What the buttons do, the file or printer given.
    bool Save_Csv(const QString& path);
    bool Save_Html(const QString& path);
    void Print(QPrinter& printer);

    const std::string& Html() const { return html_; }
    // Prints `html` on `printer`: portrait, or landscape when the document is wider than a
    // portrait page; `pageHeader` and the page number at the top of every page.
    static void Print_Html(QPrinter& printer, const QString& html, const QString& pageHeader,
                           const AppState& st);

private:
    QString Ask_Path(const QString& filter);
    void Btn_SaveCsvClick();
    void Btn_SaveHtmlClick();
    void Btn_PrintClick();
    bool Save(const QString& path, const std::string& bytes);

    const AppState& st_;
    const ReceiveTable& table_;
    const LastPayloads* payloads_;
    DataMap map_;
    std::string html_;
    std::string printHtml_; // without the page header, which the printing draws
    std::string pageHeader_;

    QTextBrowser* TB_Map = nullptr;
    QPushButton* Btn_SaveCsv = nullptr;
    QPushButton* Btn_SaveHtml = nullptr;
    QPushButton* Btn_Print = nullptr;
    QPushButton* Btn_Close = nullptr;
};

} // namespace cf::ui
