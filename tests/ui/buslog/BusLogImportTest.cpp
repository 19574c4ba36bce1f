// "Import from bus log…" in the receive frame editor: the list of what a log held, ticking rows
// within the receive buffer and the 250 rows, adding them after the table's rows, and the logs
// and answers that must change nothing.

#include "support/ui/WindowTestSupport.h"

#include "core/editors/ReceiveChecks.h"
#include "core/workspace/RCobDefFile.h"
#include "ui/buslog/BusLogImportDialog.h"
#include "ui/editors/ReceiveFieldPanel.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/editors/ReceiveTableModel.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace cf::ui::test {
namespace {

// Drives the receive frame editor's log import through its real widgets and compares the table
// before and after. The fixture replaces the static file picker with one that answers a preset
// path, so a press of the import button goes straight to the chosen log. The import dialog is
// modal, so what a test does inside it is passed as a callback that runs while the button's click
// is still in progress; what it did to the table is checked once the click has returned. The
// editor must be shown before an import, because the snapshot of the table file is taken then.
const std::string kBoatLog = std::string(CF_TEST_DATA) + "/buslog/boat.candump";

// Names one proposal. The PGN alone is not enough, since several devices can send the same one:
// the boat log has 126996 from sources 3, 5 and 10.
struct PgnSource {
    uint32_t pgn;
    int source;
};

class BusLogImportTest : public EditorFixture {
protected:
    // The base fixture goes first because the editor is built on its st. The picker is a static
    // member, so its old value is kept for TearDown.
    void SetUp() override {
        EditorFixture::SetUp();
        savedPicker_ = TFImport_Bus_Log::Pick_Log_File;
        TFImport_Bus_Log::Pick_Log_File = [this](QWidget*, const AppState&) {
            ++picks;
            return QString::fromStdString(pickAnswer);
        };
        dlg = std::make_unique<TFReceive_NMEA2000_Frame>(st);
    }
    // Reverse order of SetUp: the editor goes while st is still set up, and the picker is put back
    // because the replacement captures this fixture, which is gone when the next test runs.
    void TearDown() override {
        dlg.reset();
        TFImport_Bus_Log::Pick_Log_File = savedPicker_;
        EditorFixture::TearDown();
    }

    // Writes the table file and shows the editor on it.
    void Show(const std::vector<ReceiveEntry>& rows) {
        // The editor already exists when the file is written, so the rows reach it by being read
        // when it is shown. With no rows nothing is written.
        if (!rows.empty()) ASSERT_FALSE(Write_RCobDef(rows, st.RCobDefFile));
        dlg->show();
        QCoreApplication::processEvents();
        // Taken after the editor has come up, so a later difference comes from the import or the
        // closing and not from the opening.
        fileBefore = Contents(st.RCobDefFile);
    }

    // Presses "Import from bus log…" with `log` as the picked file; `answer` is called with the
    // import dialog when one comes up.
    void Import(const std::string& log, std::function<void(TFImport_Bus_Log*)> answer = {}) {
        pickAnswer = log;
        // The handler has to be in place before the click, which does not return while the dialog
        // is open. It holds its own copy of the callback.
        if (answer)
            On_Modal([answer](QDialog* d) {
                auto* import = qobject_cast<TFImport_Bus_Log*>(d);
                ASSERT_NE(import, nullptr) << d->objectName().toStdString();
                answer(import);
                // A failed ASSERT returns only from the callback it stands in, which would leave
                // the dialog open and the click below waiting for it.
                if (import->isVisible()) import->reject(); // an answer that failed midway
            });
        // Without an answer no import dialog may come up; one that does is closed and counted.
        int unexpected = 0;
        QTimer poll;
        // The timer fires within the event loop of whatever modal dialog the click opened, which
        // is the only chance to close it from here. The count is checked after the click, so such
        // a dialog fails the test instead of hanging it.
        if (!answer) {
            QObject::connect(&poll, &QTimer::timeout, [&unexpected] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    ++unexpected;
                    d->reject();
                }
            });
            poll.start(5);
        }
        auto* button = dlg->findChild<QPushButton*>("Btn_ImportBusLog");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8("Import from bus log\u2026"));
        button->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(unexpected, 0);
    }

    // The index returned serves both as the proposal's index for Set_Ticked and as its row in the
    // list's view, since both keep the same order.
    static std::optional<std::size_t> Find(const TFImport_Bus_Log* d, PgnSource ps) {
        const auto& all = d->Proposals();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].seen.pgn == ps.pgn && all[i].seen.source == ps.source) return i;
        return std::nullopt;
    }
    // Ticks the proposals; each must exist and be tickable.
    static void Tick(TFImport_Bus_Log* d, std::initializer_list<PgnSource> which, bool on = true) {
        // The assertions leave only this function: after a missing proposal the remaining ones are
        // not ticked, but the caller goes on.
        for (PgnSource ps : which) {
            const auto i = Find(d, ps);
            ASSERT_TRUE(i) << ps.pgn << "/" << ps.source;
            ASSERT_TRUE(d->Set_Ticked(*i, on)) << ps.pgn << "/" << ps.source;
        }
    }
    static QString Cell(TFImport_Bus_Log* d, std::size_t row, int column,
                        int role = Qt::DisplayRole) {
        // ASSERT needs a function returning void, so a missing view is recorded with EXPECT and
        // the text comes back empty.
        auto* view = d->findChild<QTableView*>("TV_BusLog");
        EXPECT_NE(view, nullptr);
        return view ? view->model()->index(int(row), column).data(role).toString() : QString();
    }
    // Row counts from 1 and the vector from 0, so element 2 is table row 3. Empty rows are
    // included, which lets a comparison of two snapshots notice a change anywhere in the table.
    std::vector<ReceiveEntry> Table() {
        std::vector<ReceiveEntry> rows;
        for (int r = 1; r <= kReceiveRows; ++r)
            rows.push_back(dlg->table().Row(r));
        return rows;
    }

    std::unique_ptr<TFReceive_NMEA2000_Frame> dlg;
    std::string pickAnswer;
    // Counts calls of the replaced picker, so a test can tell that one press asked for a file
    // exactly once.
    int picks = 0;
    std::string fileBefore;

private:
    std::function<QString(QWidget*, const AppState&)> savedPicker_;
};

// The expected rows depend on two orders: proposals are listed by falling rate, and ticked ones
// are added in that order, not in the order they were ticked.
TEST_F(BusLogImportTest, BoatLogListsByRateAndAddsTickedRowsAfterTheTable) {
    // Wind from source 10 is already there, typed in hexadecimal.
    const std::vector<ReceiveEntry> existing = {Entry("0x1FD02", "10", "N", "N", "1", "8", "Wind"),
                                                Entry("127245", "7", "N", "N", "", "", "Rudder")};
    Show(existing);
    bool answered = false;
    Import(kBoatLog, [&](TFImport_Bus_Log* d) {
        answered = true;
        EXPECT_EQ(d->windowTitle(), "Import from bus log");
        EXPECT_TRUE(d->Summary_Text().startsWith("boat.candump: "))
            << d->Summary_Text().toStdString();
        const auto& all = d->Proposals();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().seen.pgn, 127250u);
        EXPECT_EQ(Cell(d, 0, TFImport_Bus_Log::kColPgn), "127250");
        // The same number in hexadecimal: 0x1F112 is 127250. The cell shows the decimal form and
        // the tooltip the other.
        EXPECT_EQ(Cell(d, 0, TFImport_Bus_Log::kColPgn, Qt::ToolTipRole), "0x1F112");
        EXPECT_EQ(Cell(d, 0, TFImport_Bus_Log::kColRate), "10.0/s");
        // Neighbours may have equal rates, so the order is checked as never rising rather than
        // strictly falling.
        for (std::size_t i = 1; i < all.size(); ++i)
            EXPECT_GE(all[i - 1].seen.Rate(), all[i].seen.Rate()) << i;

        // Product information from each of the three devices: fast packet, 134 bytes.
        for (int src : {3, 5, 10}) {
            const auto i = Find(d, {126996, src});
            ASSERT_TRUE(i) << src;
            EXPECT_EQ(Cell(d, *i, TFImport_Bus_Log::kColBus), "fast packet, 134 bytes");
            EXPECT_EQ(Cell(d, *i, TFImport_Bus_Log::kColFraming), "FP");
            EXPECT_EQ(Cell(d, *i, TFImport_Bus_Log::kColNumBytes), "134");
            EXPECT_TRUE(
                Cell(d, *i, TFImport_Bus_Log::kColCatalog).startsWith("Product Information"));
        }

        // The PGN and source already in the table: marked, greyed and not tickable.
        const auto wind = Find(d, {130306, 10});
        // The table has this PGN as 0x1FD02, which is 130306, so the match must be made on the
        // number and not on the typed text. Source 10 has to agree as well.
        ASSERT_TRUE(wind);
        EXPECT_EQ(d->Proposals()[*wind].inTableRow, 1);
        EXPECT_EQ(Cell(d, *wind, TFImport_Bus_Log::kColAdd), "in row 1");
        EXPECT_FALSE(d->Set_Ticked(*wind, true));
        EXPECT_FALSE(d->Is_Ticked(*wind));
        // Column 0 carries the check box. Set_Ticked refusing is not enough: without the missing
        // flag the view would still offer a box to click on this row.
        auto* model = Find_Child<QTableView>(d, "TV_BusLog")->model();
        EXPECT_FALSE(model->flags(model->index(int(*wind), 0)) & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);

        // Nothing ticked at first.
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_FALSE(d->Is_Ticked(i)) << i;
        // The total starts with what the table already uses: two rows of 8 bytes each make 16, the
        // rudder row counting 8 although its byte fields are empty.
        EXPECT_FALSE(d->Add_Button()->isEnabled());
        EXPECT_EQ(d->Total_Text(),
                  "Receive buffer with the ticked rows: 16 of 2000 bytes, 2 of 250 rows");

        // The check box of the list ticks as Set_Ticked does.
        ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        Tick(d, {{129029, 3}, {126996, 5}});
        // 16 bytes were in use; the ticks add 8 for the heading, 47 for the position and 134 for
        // the product information: 16 + 189 = 205, in 2 + 3 = 5 rows.
        EXPECT_EQ(d->Total_Text(),
                  "Receive buffer with the ticked rows: 205 of 2000 bytes, 5 of 250 rows");
        EXPECT_FALSE(d->Over_Limit());
        ASSERT_TRUE(d->Add_Button()->isEnabled());
        d->Add_Button()->click();
    });
    ASSERT_TRUE(answered);
    EXPECT_TRUE(MessageBox::shown().isEmpty()) << MessageBox::lastShown().toStdString();

    struct Want {
        const char* pgn;
        const char* src;
        const char* fp;
        const char* n;
        const char* mnemonic;
    };
    // In the list's order, by rate.
    const Want want[] = {{"127250", "5", "N", "8", "Vessel Heading"},
                         {"129029", "3", "Y", "47", "GNSS Position Data"},
                         {"126996", "5", "Y", "134", "Product Information"}};
    // Elements 0 and 1 are the rows that were there, and must be equal in every field, including
    // the hexadecimal spelling. The added ones follow from element 2, which is table row 3.
    const std::vector<ReceiveEntry> rows = Table();
    EXPECT_EQ(rows[0], existing[0]);
    EXPECT_EQ(rows[1], existing[1]);
    for (std::size_t k = 0; k < std::size(want); ++k) {
        SCOPED_TRACE(want[k].pgn);
        const ReceiveEntry& r = rows[2 + k];
        EXPECT_EQ(r.PGN, want[k].pgn);
        EXPECT_EQ(r.ID_DEV, want[k].src);
        EXPECT_EQ(r.MultiFrame, "N");
        EXPECT_EQ(r.FastPacket, want[k].fp);
        EXPECT_EQ(r.StartByte, "1");
        EXPECT_EQ(r.NByte, want[k].n);
        EXPECT_EQ(r.Mnemonic, want[k].mnemonic);
    }
    // Table row 6, the first after the three added, must still be blank.
    EXPECT_EQ(rows[5], ReceiveEntry{});
    // The grid shows them, the first added row is the current one, the rows pass the check and
    // nothing is written before OK.
    EXPECT_EQ(dlg->model()->index(ReceiveTableModel::Model_Row(4), kColNumBytes).data().toString(),
              "47");
    // Row 3 is the first added row; the 47 bytes looked up above belong to row 4, the second one.
    // The check returns something false when it finds no error.
    EXPECT_EQ(dlg->Current_Row(), 3);
    EXPECT_FALSE(Controllo_dati(dlg->table()));
    EXPECT_EQ(Contents(st.RCobDefFile), fileBefore);
}

// Rows that fill the receive buffer or the table before the import.
std::vector<ReceiveEntry> Single_Rows(int count, int firstPgn = 65280) {
    std::vector<ReceiveEntry> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(Entry(std::to_string(firstPgn + i), "200"));
    return rows;
}

// The table before the import, the ticks in the order they are made, and what the dialog must then
// say. The total's text is checked at its start and its end: within the limits it simply ends in
// "rows", over them a reason follows.
struct LimitCase {
    const char* name;
    std::vector<ReceiveEntry> rows;
    std::vector<PgnSource> ticks;
    bool over;
    const char* total; // the start of the total's text
    const char* reason;
};

// GoogleTest finds this by its argument's type when it reports a failed case, so it has to stay in
// the namespace of LimitCase. Without it the parameter would be printed as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BusLogLimitTest : public BusLogImportTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(BusLogLimitTest, TotalTurnsRedAndAddIsDisabledOverALimit) {
    const LimitCase& c = GetParam();
    Show(c.rows);
    const std::vector<ReceiveEntry> before = Table();
    bool answered = false;
    Import(kBoatLog, [&](TFImport_Bus_Log* d) {
        answered = true;
        // Ticks one at a time, since Tick takes an initializer list and not a vector. Each must
        // succeed, even the one that crosses the limit: going over disables adding, not ticking.
        for (PgnSource ps : c.ticks)
            Tick(d, {ps});
        EXPECT_EQ(d->Over_Limit(), c.over);
        EXPECT_TRUE(d->Total_Text().startsWith(QString::fromLatin1(c.total)))
            << d->Total_Text().toStdString();
        EXPECT_TRUE(d->Total_Text().endsWith(QString::fromLatin1(c.reason)))
            << d->Total_Text().toStdString();
        auto* label = d->findChild<QLabel*>("L_BusLog_Total");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->styleSheet().contains("color"), c.over);
        EXPECT_EQ(d->Add_Button()->isEnabled(), !c.over);
        // Where the last tick crossed the limit, clearing it brings the total back within.
        if (c.over && c.ticks.size() > 1) {
            Tick(d, {c.ticks.back()}, false);
            EXPECT_FALSE(d->Over_Limit()) << d->Total_Text().toStdString();
            EXPECT_TRUE(d->Add_Button()->isEnabled());
        }
        Find_Child<QPushButton>(d, "Btn_BusLog_Cancel")->click();
    });
    ASSERT_TRUE(answered);
    EXPECT_EQ(Table(), before);
}

// Leaves 10 bytes free: an 8-byte row still fits and brings the total to 1998, a further 47 bytes
// take it to 2045.
std::vector<ReceiveEntry> Buffer_Nearly_Full() {
    // 1782 + 26 * 8 = 1990 bytes.
    std::vector<ReceiveEntry> rows = {Entry("126464", "1", "Y", "N", "1", "1782")};
    for (const ReceiveEntry& e : Single_Rows(26))
        rows.push_back(e);
    return rows;
}

// One byte per row keeps the two limits apart. 249 rows and two 8-byte ticks make 265 bytes but
// 251 rows; with 8 bytes per row the same count would need 2008 bytes and break the buffer limit
// too.
std::vector<ReceiveEntry> One_Byte_Transport_Rows(int count) {
    std::vector<ReceiveEntry> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(Entry(std::to_string(65280 + i), "200", "Y", "N", "1", "1"));
    return rows;
}

// The total expected for this table, 24 bytes in 3 rows, is row 1 and the two ticks at 8 bytes
// each. Counting row 3 beyond the gap as well would give 32 bytes in 4 rows.
std::vector<ReceiveEntry> Gap_Then_Row() {
    // Row 2 is empty, row 3 is not: only row 2 can take a new row.
    std::vector<ReceiveEntry> rows = Single_Rows(1);
    rows.push_back(ReceiveEntry{});
    rows.push_back(Entry("65290", "200"));
    return rows;
}

// The suite's prefix is left empty, so a case is known by the test's name and its own name, which
// must therefore be unique and made of letters and digits. Each table is built to break one rule
// and keep the others; BufferNearlyFull breaks none and shows that the button stays enabled.
INSTANTIATE_TEST_SUITE_P(
    , BusLogLimitTest,
    ::testing::Values(
        LimitCase{"BufferFull",
                  Buffer_Nearly_Full(),
                  {{127250, 5}, {129029, 3}},
                  true,
                  "Receive buffer with the ticked rows: 2045 of 2000 bytes, 29 of 250 rows",
                  ": more than the receive buffer's 2000 bytes"},
        LimitCase{"BufferNearlyFull",
                  Buffer_Nearly_Full(),
                  {{127250, 5}},
                  false,
                  "Receive buffer with the ticked rows: 1998 of 2000 bytes, 28 of 250 rows",
                  "rows"},
        LimitCase{"MoreThan250Rows",
                  One_Byte_Transport_Rows(249),
                  {{127250, 5}, {129025, 3}},
                  true,
                  "Receive buffer with the ticked rows: 265 of 2000 bytes, 251 of 250 rows",
                  ": more than 250 rows"},
        LimitCase{"NoEmptyRowAfterAGap",
                  Gap_Then_Row(),
                  {{127250, 5}, {129025, 3}},
                  true,
                  "Receive buffer with the ticked rows: 24 of 2000 bytes, 3 of 250 rows",
                  ": only 1 row is empty after the table's last row"},
        LimitCase{"TableFailsItsCheck",
                  {Entry("127245", "300")},
                  {{127250, 5}},
                  true,
                  "Receive buffer with the ticked rows: 16 of 2000 bytes, 2 of 250 rows",
                  "\nNo row can be added while the editor's check refuses the table: Error in "
                  "row 1!! Source Address must be between 0 and 255"}),
    [](const ::testing::TestParamInfo<LimitCase>& i) { return std::string(i.param.name); });

// Goes through four imports on one editor to follow the ticks: kept when leaving for the cell,
// kept as last changed on Cancel, and dropped once the editor has been hidden and shown again.
TEST_F(BusLogImportTest, RefusedTableSaysWhyAndGoesToTheCellKeepingTheTicks) {
    // Row 2's source address is empty: nothing can be added, ticked or not, until it is given.
    Show({Entry("130306", "1"), Entry("127245", "")});
    const QString why = "No row can be added while the editor's check refuses the table: Error in "
                        "row 2!! Source Address must be between 0 and 255";
    Import(kBoatLog, [&](TFImport_Bus_Log* d) {
        EXPECT_TRUE(d->Total_Text().endsWith(why)) << d->Total_Text().toStdString();
        EXPECT_FALSE(d->Add_Button()->isEnabled());
        // Ticking works although the table is refused, and must neither hide the reason nor enable
        // the button.
        Tick(d, {{129029, 3}, {127250, 5}});
        EXPECT_TRUE(d->Total_Text().endsWith(why)) << d->Total_Text().toStdString();
        EXPECT_FALSE(d->Add_Button()->isEnabled());
        auto* go = Find_Child<QPushButton>(d, "Btn_BusLog_GoToCell");
        EXPECT_TRUE(go->isVisible());
        go->click();
    });
    // The editor shows the cell, ready for typing.
    auto* grid = Find_Child<QTableView>(dlg.get(), "sga");
    // Model rows count from 0, so row 2 of the message is model row 1. The focus matters as much
    // as the current cell: only with both does the next key go into it.
    EXPECT_EQ(grid->currentIndex(), dlg->model()->index(1, kColSourceAddress));
    EXPECT_EQ(dlg->focusWidget(), grid);
    EXPECT_EQ(dlg->table().Used_Rows(), 2);
    // A valid address in the cell, set through the model, makes the table pass, which is what
    // enables adding at the next opening.
    dlg->model()->setData(grid->currentIndex(), "7");

    // The next opening has the ticks back and, with the table passing, can add them.
    Import(kBoatLog, [&](TFImport_Bus_Log* d) {
        EXPECT_TRUE(d->Is_Ticked(*Find(d, {129029, 3})));
        EXPECT_TRUE(d->Is_Ticked(*Find(d, {127250, 5})));
        EXPECT_FALSE(Find_Child<QPushButton>(d, "Btn_BusLog_GoToCell")->isVisible());
        EXPECT_TRUE(d->Add_Button()->isEnabled());
        // Changed before Cancel so that the next import can tell ticks kept as they were on
        // closing from ticks kept as they were on opening.
        Tick(d, {{127250, 5}}, false);
        Find_Child<QPushButton>(d, "Btn_BusLog_Cancel")->click();
    });
    // Cancel keeps them too, as they were left.
    Import(kBoatLog, [&](TFImport_Bus_Log* d) {
        EXPECT_TRUE(d->Is_Ticked(*Find(d, {129029, 3})));
        EXPECT_FALSE(d->Is_Ticked(*Find(d, {127250, 5})));
        d->reject();
    });
    EXPECT_EQ(dlg->table().Used_Rows(), 2);

    // A new showing of the editor starts over.
    dlg->hide();
    dlg->show();
    QCoreApplication::processEvents();
    Import(kBoatLog, [&](TFImport_Bus_Log* d) {
        for (std::size_t i = 0; i < d->Proposals().size(); ++i)
            EXPECT_FALSE(d->Is_Ticked(i)) << i;
        d->reject();
    });
}

// The identifiers carry PGN and source: 09FD020A is PGN 0x1FD02 (130306) from source 0x0A (10),
// and 09FFFF0B is PGN 0x1FFFF from source 0x0B (11). Each comes four times, one second apart.
TEST_F(BusLogImportTest, DisagreementsWithTheCatalogAreMarked) {
    // Wind data in 3-byte frames (the catalog has 8) and a PGN the catalog does not know.
    const std::string log = dir + "/odd.candump";
    {
        // The inner block closes the stream, so the whole log is on disk before the import reads
        // it.
        std::ofstream out(log, std::ios::binary);
        for (int i = 0; i < 4; ++i)
            out << "(176570000" << i << ".000000) can0 09FD020A#010203\n"
                << "(176570000" << i << ".500000) can0 09FFFF0B#0102030405060708\n";
    }
    Show({});
    bool answered = false;
    Import(log, [&](TFImport_Bus_Log* d) {
        answered = true;
        ASSERT_EQ(d->Proposals().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const LearnProposal& p = d->Proposals()[i];
            SCOPED_TRACE(p.seen.pgn);
            EXPECT_NE(p.marks, 0u);
            EXPECT_EQ(Cell(d, i, TFImport_Bus_Log::kColMark), QString::fromStdString(p.note));
            EXPECT_FALSE(Cell(d, i, TFImport_Bus_Log::kColMark).isEmpty());
            auto* model = Find_Child<QTableView>(d, "TV_BusLog")->model();
            EXPECT_FALSE(
                model->index(int(i), TFImport_Bus_Log::kColMark).data(Qt::DecorationRole).isNull());
        }
        const auto unknown = Find(d, {0x1FFFF, 11});
        ASSERT_TRUE(unknown);
        EXPECT_EQ(Cell(d, *unknown, TFImport_Bus_Log::kColCatalog), "not in the catalog");
        d->reject();
    });
    EXPECT_TRUE(answered);
}

// Logs and answers after which the table is as it was.
TEST_F(BusLogImportTest, CancelJunkAndMissingLogsChangeNothing) {
    // Binary bytes, 11-bit frames, blank lines and text: no 29-bit frame anywhere.
    const std::string junk = dir + "/junk.log";
    {
        std::ofstream out(junk, std::ios::binary);
        // "\x7f" stands apart from "ELF" because E and F are hexadecimal digits and would be taken
        // into the escape. The bytes after it are given with their length, since as a plain
        // literal they would end at the first zero.
        out << "\x7f"
               "ELF\x02\x01\x01"
            << std::string("\0\0\0\xff\xfe\n", 6)
            << "(1765700000.001000) can0 123#1122334455667788\n"
            << "\n   \n"
            << "can0  7DF   [8]  02 01 0C 00 00 00 00 00\n"
            << std::string(3000, 'x') << "\n"
            << "(1765700000.002000) can0 1F0#\r\n";
    }
    const std::vector<ReceiveEntry> existing = Single_Rows(3);
    Show(existing);

    // A case with an answer expects the import dialog; one without expects it to stay away, with
    // or without a message.
    struct Case {
        const char* name;
        std::string log;
        std::function<void(TFImport_Bus_Log*)> answer; // empty: no import dialog may come up
        const char* message;                           // the message box, "" for none
    } cases[] = {
        {"cancel after ticking", kBoatLog,
         [](TFImport_Bus_Log* d) {
             Tick(d, {{127250, 5}, {126996, 10}});
             Find_Child<QPushButton>(d, "Btn_BusLog_Cancel")->click();
         },
         ""},
        {"junk", junk,
         [](TFImport_Bus_Log* d) {
             EXPECT_TRUE(d->Proposals().empty());
             const QString s = d->Summary_Text();
             EXPECT_TRUE(s.startsWith("junk.log: ")) << s.toStdString();
             EXPECT_TRUE(s.contains("no 29-bit frame")) << s.toStdString();
             EXPECT_TRUE(s.contains("11-bit identifier 3 (lines 2, 5, 7)")) << s.toStdString();
             EXPECT_TRUE(s.contains("empty line 2 (lines 3, 4)")) << s.toStdString();
             EXPECT_FALSE(d->Add_Button()->isEnabled());
             EXPECT_FALSE(d->Over_Limit());
             // Called directly because click() on a disabled button does nothing, so the handler's
             // own check would not be reached.
             d->Btn_AddClick(); // nothing ticked: nothing happens
             EXPECT_TRUE(d->isVisible());
             d->reject();
         },
         ""},
        {"missing", dir + "/no such.log", {}, "no such.log"},
        {"file dialog cancelled", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox::clear();
        bool answered = false;
        // Stays empty for a case without an answer. Import looks at that to decide whether a
        // dialog is expected, so wrapping an empty callback here would turn off its watch for
        // unexpected ones.
        std::function<void(TFImport_Bus_Log*)> answer;
        if (c.answer)
            answer = [&](TFImport_Bus_Log* d) {
                answered = true;
                c.answer(d);
            };
        const int picksBefore = picks;
        Import(c.log, answer);
        EXPECT_EQ(picks, picksBefore + 1);
        EXPECT_EQ(answered, bool(c.answer));
        if (*c.message) {
            ASSERT_EQ(MessageBox::shown().size(), 1);
            EXPECT_TRUE(MessageBox::lastShown().contains(c.message))
                << MessageBox::lastShown().toStdString();
        } else {
            EXPECT_TRUE(MessageBox::shown().isEmpty()) << MessageBox::lastShown().toStdString();
        }
        EXPECT_EQ(dlg->findChild<TFImport_Bus_Log*>(), nullptr); // none left behind
        const std::vector<ReceiveEntry> rows = Table();
        for (std::size_t i = 0; i < existing.size(); ++i)
            EXPECT_EQ(rows[i], existing[i]) << i;
        // The rows after the existing three must be blank, so nothing was appended either.
        for (std::size_t i = existing.size(); i < rows.size(); ++i)
            EXPECT_EQ(rows[i], ReceiveEntry{}) << i;
        EXPECT_EQ(Contents(st.RCobDefFile), fileBefore);
    }
}

// Rows just added from a log are edits like typed ones: closing the editor without saving asks
// kTxExitWithoutSaving first, and No keeps them. An import cancelled changes nothing, so nothing
// is asked.
TEST_F(BusLogImportTest, ClosingAfterAnImportAsksFirst) {
    const std::vector<ReceiveEntry> existing = Single_Rows(2);
    Show(existing);
    Import(kBoatLog, [](TFImport_Bus_Log* d) {
        Tick(d, {{127250, 5}});
        Find_Child<QPushButton>(d, "Btn_BusLog_Cancel")->click();
    });
    ASSERT_TRUE(dlg->isVisible());
    // The cancelled import had a tick, so this shows that ticking in the dialog alone does not
    // mark the table as changed.
    EXPECT_FALSE(dlg->Is_Change());

    Import(kBoatLog, [](TFImport_Bus_Log* d) {
        Tick(d, {{127250, 5}});
        d->Add_Button()->click();
    });
    ASSERT_EQ(Table()[2].PGN, "127250");
    MessageBox::clear();
    // Queued before the click, because the question is asked and answered during it. False stands
    // for No: the editor stays open with the added row in place.
    MessageBox::queueAnswer(false);
    Find_Child<QPushButton>(dlg.get(), "Btn_Cancel")->click();
    EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxExitWithoutSaving)});
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(Table()[2].PGN, "127250");
    // Yes lets the editor close, this time through close() and not the button. The file must then
    // still be as it was at the start, since the added row was never saved.
    MessageBox::queueAnswer(true);
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Contents(st.RCobDefFile), fileBefore);
}

// A log streamed slowly into a FIFO: the reading runs apart, the editor's timers keep running,
// a progress dialog says how many lines came, and Cancel returns at once without any list, row
// or value. The next import of a whole log fills both the list and the field panel's values
// from its one reading.
TEST_F(BusLogImportTest, AFifoThatTricklesShowsProgressAndCancelChangesNothing) {
    Show({Entry("127250", "5", "N", "N", "1", "8", "Heading")});
    const std::vector<ReceiveEntry> before = Table();
    auto* panel = dlg->findChild<ReceiveFieldPanel*>();
    ASSERT_NE(panel, nullptr);
    const std::size_t valuesBefore = panel->Payloads().Count();

    const std::string fifo = dir + "/trickle.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN); // the reader goes away mid-stream
    std::atomic<bool> stopWriting{false};
    std::atomic<int> opens{0};
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for the reader
        if (fd < 0) return;
        ++opens;
        const char line[] = "(1.0) can0 09F11205#005B88FF7F5D01FC\n";
        while (!stopWriting && ::write(fd, line, sizeof line - 1) > 0)
            ::usleep(5000);
        ::close(fd);
    });

    int ticks = 0; // the window's own timer keeps running during the reading
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [&ticks] { ++ticks; });
    alive.start(10);
    bool progressShown = false;
    QString status;
    QTimer::singleShot(400, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "TFWork_Apart" && w->isVisible()) {
                progressShown = true;
                status = w->findChild<QLabel*>("L_Work_Status")->text();
                w->findChild<QPushButton*>("Btn_Work_Cancel")->click();
            }
    });
    // No import dialog may come up after the cancel: one that does is counted and closed.
    int importShown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&importShown] {
        if (auto* d = qobject_cast<TFImport_Bus_Log*>(QApplication::activeModalWidget())) {
            ++importShown;
            d->reject();
        }
    });
    poll.start(5);
    pickAnswer = fifo;
    dlg->findChild<QPushButton*>("Btn_ImportBusLog")->click();
    poll.stop();
    alive.stop();
    EXPECT_EQ(importShown, 0);
    stopWriting = true;
    writer.join();
    std::signal(SIGPIPE, oldPipe);

    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(status.startsWith("Reading trickle.log: ")) << status.toStdString();
    EXPECT_FALSE(status.contains(": 0 lines")) << status.toStdString();
    EXPECT_GT(ticks, 10);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(Table(), before);
    EXPECT_EQ(panel->Payloads().Count(), valuesBefore);
    EXPECT_EQ(Contents(st.RCobDefFile), fileBefore);

    Import(kBoatLog, [](TFImport_Bus_Log* d) {
        EXPECT_FALSE(d->Proposals().empty());
        d->reject();
    });
    EXPECT_NE(panel->Payloads().Find(129025, 3), nullptr);
    EXPECT_EQ(Table(), before);
}

// At its first size the list shows every column whole, the catalog's texts and the mnemonics
// included, without scrolling sideways; and the editor keeps its width while the rows are added.
TEST_F(BusLogImportTest, TheListFitsAtItsFirstSizeAndTheEditorKeepsItsWidth) {
    Show({});
    const int editorWidth = dlg->width();
    Import(kBoatLog, [](TFImport_Bus_Log* d) {
        auto* view = d->findChild<QTableView*>("TV_BusLog");
        QCoreApplication::processEvents();
        // (The test screen may be narrower than the columns: the window then takes its width.)
        const int screen = d->screen()->availableGeometry().width();
        EXPECT_TRUE(view->horizontalScrollBar()->maximum() == 0 || d->width() >= screen - 40)
            << "list " << view->viewport()->width() << " px wide, screen " << screen;
        const QAbstractItemView* hints = view;
        for (int c : {int(TFImport_Bus_Log::kColCatalog), int(TFImport_Bus_Log::kColMnemonic)})
            EXPECT_GE(view->columnWidth(c), hints->sizeHintForColumn(c)) << c;
        for (std::size_t i = 0; i < d->Proposals().size(); ++i)
            d->Set_Ticked(i, true);
        d->Btn_AddClick();
    });
    // A duplicate row brings the first warning beside the counter.
    const int used = dlg->table().Used_Rows();
    dlg->table().Set_Row(used + 1, dlg->table().Row(1));
    dlg->findChild<ReceiveTableModel*>()->Reload();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->findChild<QLabel*>("L_Warnings")->isVisible());
    EXPECT_GT(dlg->table().Used_Rows(), 10);
    EXPECT_EQ(dlg->width(), editorWidth);
}

// The byte counter says why it stops short when an empty row cuts the table.
TEST_F(BusLogImportTest, AnEmptyRowThatCutsTheTableIsSaidBesideTheCounter) {
    Show({Entry("127250", "5", "N", "N", "1", "8", "Heading"),
          Entry("129025", "3", "N", "N", "1", "8", "Position")});
    auto* cut = dlg->findChild<QLabel*>("L_Buffer_Cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(cut->isVisible());
    dlg->table().Set_Cell(1, kColPGN, "");
    dlg->findChild<ReceiveTableModel*>()->Reload();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cut->isVisible());
    EXPECT_EQ(cut->text(), Tx(st, kTxBufferCutByEmptyRow, {"1"}));
}

} // namespace
} // namespace cf::ui::test
