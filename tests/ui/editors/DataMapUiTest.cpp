// The data map in the receive frame editor: the field panel below the grid, the row header's
// mark for a cut field, "Fit to fields", the latest values from a bus log, and the "Data map…"
// window saved as CSV and HTML and printed to a PDF file.

#include "support/ui/ReceiveEditorSupport.h"

#include "core/workspace/ParGenFile.h"
#include "ui/editors/DataMapDialog.h"
#include "ui/editors/ReceiveFieldPanel.h"

#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>

namespace cf::ui::test {
namespace {

class DataMapUiTest : public ReceiveEditorFixture {
protected:
    ReceiveFieldPanel* Panel() {
        return Find_Child<ReceiveFieldPanel>(dlg.get(), "ReceiveFieldPanel");
    }
    QTableWidget* Fields() { return Find_Child<QTableWidget>(dlg.get(), "TW_Fields"); }
    // The panel's line of a field: its cells from Field to Value.
    QStringList Line(const QString& field) {
        QTableWidget* t = Fields();
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->item(r, 0)->text() != field) continue;
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c)
                cells << t->item(r, c)->text();
            return cells;
        }
        return {};
    }
    // The configuration "Boat 7" at 10.1.2.3, port 502.
    void Boat_7() {
        st.ProjectName = "Boat 7";
        ParGenSettings s;
        s.IP = {"10", "1", "2", "3"};
        s.PORT = "502";
        ASSERT_FALSE(Write_ParGen(s, st.ParGenFile));
    }
    QString Header(int row) {
        return dlg->model()->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString();
    }
};

TEST_F(DataMapUiTest, PanelFollowsTheWindowAndFitMendsACut) {
    // A position row first (8 bytes), then GNSS position data keeping PGN bytes 6..13.
    Rows({Entry("129025", "3"), Entry("129029", "3", "N", "Y", "6", "8")});
    Show();
    Select(2);
    ASSERT_EQ(Fields()->rowCount(), 18);
    // Time is PGN bits 24..55: bytes 6..7 of it are kept, at buffer byte 8.
    EXPECT_EQ(Line("Time"), (QStringList{"Time", "cut", "8.0", "16/32", "s", "0.0001", ""}));
    EXPECT_EQ(Line("Latitude").mid(0, 4), (QStringList{"Latitude", "cut", "10.0", "48/64"}));
    EXPECT_EQ(Line("SID").mid(1, 2), (QStringList{"outside", ""}));
    EXPECT_TRUE(Header(2).endsWith(QStringLiteral("\u2702")));
    EXPECT_FALSE(Header(1).endsWith(QStringLiteral("\u2702")));

    // Typing a Start Byte updates the panel at once.
    Edit(2, kColStartByte, "4");
    EXPECT_EQ(Line("Time").mid(1, 3), (QStringList{"whole", "8.0", "32"}));
    Edit(2, kColStartByte, "6");

    auto* fit = Find_Child<QPushButton>(dlg.get(), "Btn_FitToFields");
    ASSERT_TRUE(fit->isEnabled());
    fit->click();
    // Time (bytes 4..7) and latitude (8..15) whole: bytes 4..15.
    EXPECT_EQ(Cell(2, kColStartByte), "4");
    EXPECT_EQ(Cell(2, kColNumBytes), "12");
    EXPECT_EQ(Line("Time")[1], "whole");
    EXPECT_EQ(Line("Latitude")[1], "whole");
    EXPECT_FALSE(Header(2).endsWith(QStringLiteral("\u2702")));
    EXPECT_FALSE(fit->isEnabled());
    EXPECT_FALSE(Panel()->Fit_To_Fields()); // nothing left to mend
}

TEST_F(DataMapUiTest, PanelShowsTheLatestValuesOfALog) {
    Rows({Entry("129025", "3"), Entry("129025", "4")});
    Show();
    Select(1);
    EXPECT_EQ(Line("Latitude").last(), "");
    // 0x1A4C5D40 = 441212224 x 1e-7 deg; 0xFAEF00C0 = -85000000 x 1e-7 deg
    const std::string log = dir + "/boat.candump";
    std::ofstream(log) << "(1.0) can0 09F80103#0000000000000000\n"
                          "(2.0) can0 09F80103#405D4C1AC000EFFA\n";
    LastPayloads seen = Panel()->Payloads_For_Table();
    ASSERT_FALSE(Read_Last_Payloads(log, seen));
    Panel()->Take_Payloads(seen);
    EXPECT_EQ(Line("Latitude").last(), "44.1212224 deg");
    EXPECT_EQ(Line("Longitude").last(), "-8.5 deg");
    Select(2); // another source: nothing seen
    EXPECT_EQ(Line("Latitude").last(), "");
}

// The panel shows the units the software options chose: the catalog's, or nautical ones.
TEST_F(DataMapUiTest, PanelFollowsTheUnitsSetting) {
    Rows({Entry("127250", "5")});
    Show();
    Select(1);
    const std::string log = dir + "/heading.candump";
    std::ofstream(log) << "(1.0) can0 09F11205#001027FF7FFF7FFD\n"; // 1 rad
    LastPayloads seen = Panel()->Payloads_For_Table();
    ASSERT_FALSE(Read_Last_Payloads(log, seen));
    Panel()->Take_Payloads(seen);
    EXPECT_EQ(Line("Heading").last(), "1 rad");
    st.Units = "nautical";
    Panel()->Refresh();
    EXPECT_EQ(Line("Heading").last(), QStringLiteral("57.296 \u00B0"));
    EXPECT_EQ(Line("Heading")[4], QStringLiteral("\u00B0"));
}

TEST_F(DataMapUiTest, DataMapSavedAsCsvAndHtmlAndPrintedToPdf) {
    ASSERT_NO_FATAL_FAILURE(Boat_7());
    ReceiveTable table;
    table.Set_Cell(1, kColPGN, "129025");
    table.Set_Cell(1, kColSourceAddress, "3");
    LastPayloads seen;
    seen.Add_Line("(2.0) can0 09F80103#405D4C1AC000EFFA");
    TFData_Map map(st, table, &seen);
    // The seams are put back when the test ends.
    struct Restore {
        decltype(TFData_Map::Pick_Save_File) pick = TFData_Map::Pick_Save_File;
        decltype(TFData_Map::Ask_Printer) ask = TFData_Map::Ask_Printer;
        ~Restore() {
            TFData_Map::Pick_Save_File = pick;
            TFData_Map::Ask_Printer = ask;
        }
    } restore;

    // The dialog proposes a name from the configuration in its folder; a name typed without
    // the filter's extension gets it.
    const QString csv = QString::fromStdString(dir + "/map.csv");
    QString proposed;
    TFData_Map::Pick_Save_File = [&](QWidget*, const QString& start, const QString& filter) {
        EXPECT_TRUE(filter.contains("*.csv"));
        proposed = start;
        return QString::fromStdString(dir + "/map");
    };
    Find_Child<QPushButton>(&map, "Btn_SaveCsv")->click();
    EXPECT_EQ(proposed,
              QString::fromStdString(dir) + QString::fromUtf8("/Boat 7 \u2013 data map.csv"));
    const std::string csvText = Contents(csv.toStdString());
    EXPECT_TRUE(csvText.starts_with("row,pgn,source,name,")) << csvText;
    EXPECT_NE(csvText.find("latitude,Latitude,whole,0,32,32,0,0,NUMBER,yes,1e-07,0,deg,"
                           "44.1212224,44.1212224 deg\r\n"),
              std::string::npos)
        << csvText;

    // The same name saved as HTML is map.html, beside the CSV, which stays.
    TFData_Map::Pick_Save_File = [&](QWidget*, const QString& start, const QString&) {
        proposed = start;
        return QString::fromStdString(dir + "/map");
    };
    Find_Child<QPushButton>(&map, "Btn_SaveHtml")->click();
    EXPECT_TRUE(proposed.endsWith(QString::fromUtf8("data map.html"))) << proposed.toStdString();
    EXPECT_EQ(Contents(csv.toStdString()), csvText);
    const std::string html = Contents(dir + "/map.html");
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(html.c_str()));
    for (const char* text : {"Boat 7", "10.1.2.3", "502", "UDP", "Latitude", "44.1212224 deg"})
        EXPECT_NE(html.find(text), std::string::npos) << text;

    const std::string pdf = dir + "/map.pdf";
    TFData_Map::Ask_Printer = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    Find_Child<QPushButton>(&map, "Btn_Print")->click();
    EXPECT_TRUE(Contents(pdf).starts_with("%PDF"));
    // A file that cannot be written is said so, and nothing else happens.
    EXPECT_FALSE(map.Save_Csv(QString::fromStdString(dir + "/no/such/folder/map.csv")));
    EXPECT_EQ(MessageBox::shown().size(), 1);
}

// The printed map of 11 rows with many fields: a short document, every page headed with the
// configuration, its settings, the date and the page number, the header row of a table that
// runs on repeated, landscape where the tables are wider than a portrait page.
TEST_F(DataMapUiTest, PrintedMapIsShortAndHeadedOnEveryPage) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
    ASSERT_NO_FATAL_FAILURE(Boat_7());
    ReceiveTable table;
    const char* const pgns[] = {"129025", "129026", "127250", "128267", "130306", "127488",
                                "127489", "129029", "127245", "128259", "130312"};
    for (int row = 1; row <= 11; ++row) {
        table.Set_Cell(row, kColPGN, pgns[row - 1]);
        table.Set_Cell(row, kColSourceAddress, "3");
        table.Set_Cell(row, kColMnemonic, "M" + std::to_string(row));
    }
    // GNSS position data and engine parameters keep a window of their fast packets.
    for (int row : {7, 8}) {
        table.Set_Cell(row, kColFastPacket, "Y");
        table.Set_Cell(row, kColStartByte, "1");
        table.Set_Cell(row, kColNumBytes, row == 7 ? "26" : "43");
    }
    TFData_Map map(st, table, nullptr);
    const std::string pdf = dir + "/map.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    map.Print(printer);
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + dir + "/map.txt'").c_str()), 0);
    const std::string text = Contents(dir + "/map.txt");
    // pdftotext ends each page with a form feed.
    std::vector<std::string> pages;
    for (std::size_t from = 0, ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(text.substr(from, ff - from));
    ASSERT_GE(pages.size(), 1u);
    EXPECT_LE(pages.size(), 3u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string& page = pages[i];
        const std::string head = page.substr(0, page.find('\n'));
        EXPECT_NE(head.find("Data map - Boat 7"), std::string::npos) << head;
        EXPECT_NE(head.find("10.1.2.3:502"), std::string::npos) << head;
        EXPECT_NE(head.find(Today_Text()), std::string::npos) << head;
        EXPECT_NE(
            head.find("Page " + std::to_string(i + 1) + " of " + std::to_string(pages.size())),
            std::string::npos)
            << head;
    }
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // The summary first, with each row's mnemonic.
    EXPECT_LT(text.find("Mnemonic"), text.find("Byte.bit"));
    EXPECT_NE(text.find("M11"), std::string::npos);
    // A table's header row on every page it runs on: Byte.bit heads each page after the first.
    for (std::size_t i = 1; i < pages.size(); ++i)
        EXPECT_NE(pages[i].find("Byte.bit"), std::string::npos) << "page " << i + 1;
}

// A document wider than a portrait page is printed in landscape.
TEST_F(DataMapUiTest, WideMapIsPrintedInLandscape) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir + "/wide.pdf"));
    const QString wide = "<table><tr><td style=\"white-space:nowrap\">" +
                         QString("Engine Parameters, Dynamic ").repeated(12) + "</td></tr></table>";
    TFData_Map::Print_Html(printer, wide, "Data map - Boat 7", st);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    TFData_Map::Print_Html(printer, "<p>narrow</p>", "Data map - Boat 7", st);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

} // namespace
} // namespace cf::ui::test
