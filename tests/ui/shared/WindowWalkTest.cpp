// Every window walked offscreen: each text it shows comes from the text table (so a language
// file translates all of it), and each control that takes the keyboard focus has a name a screen
// reader can read.
//
// The texts are checked with a language file that wraps every entry in ⟦ ⟧: whatever letters a
// window shows outside such brackets were not taken from the table, unless they are data (the
// configuration's name, PGN names from the catalog, the software code...), listed below.

#include "ui/support/WindowTestSupport.h"

#include "core/catalog/PgnCatalog.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"
#include "platform/bus/BusSource.h"
#include "ui/buslog/BusListenDialog.h"
#include "ui/buslog/BusLogImportDialog.h"
#include "ui/editors/ReceiveFrameDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <filesystem>

namespace cf::ui::test {
namespace {

namespace fs = std::filesystem;

const QString kOpen = QStringLiteral("\u27E6"), kClose = QStringLiteral("\u27E7");
const std::string kBoatLog = std::string(CF_TEST_DATA) + "/buslog/boat.candump";

// The rows of the sample table: a known PGN read the wrong way (a warning), a known one read
// right, and a PGN the catalog does not know.
const std::vector<ReceiveEntry> kRows = {
    ReceiveEntry{"129029", "3", "N", "N", "", "", "N", "Y", "500", "GNSS"},
    ReceiveEntry{"0x1F805", "4", "N", "Y", "1", "43", "N", "N", "1000", "Position"},
    ReceiveEntry{"1234", "5", "N", "N", "", "", "N", "N", "1000", ""},
};

struct Shown {
    QString where; // window / control
    QString text;
};

QString Plain(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Every text a window shows: captions, titles, tooltips, list entries, grid titles and cells.
QList<Shown> Texts_Of(QWidget* window) {
    QList<Shown> out;
    auto add = [&out](QWidget* w, const QString& text) {
        if (!text.isEmpty())
            out << Shown{w->window()->objectName() + "/" + w->objectName(), Plain(text)};
    };
    add(window, window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w->window() != window || !w->isVisibleTo(window) && w != window) continue;
        add(w, w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(w, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(w, g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) add(w, e->placeholderText());
        if (auto* p = qobject_cast<QProgressBar*>(w)) add(w, p->text());
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(w, t->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(w, c->itemText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            QAbstractItemModel* m = v->model();
            auto* table = qobject_cast<QTableView*>(v);
            for (int c = 0; c < m->columnCount(); ++c) {
                if (table && table->isColumnHidden(c)) continue;
                for (int role : {Qt::DisplayRole, Qt::ToolTipRole})
                    add(w, m->headerData(c, Qt::Horizontal, role).toString());
                for (int r = 0; r < std::min(m->rowCount(), 6); ++r)
                    for (int role : {Qt::DisplayRole, Qt::ToolTipRole})
                        add(w, m->index(r, c).data(role).toString());
            }
            for (int r = 0; r < std::min(m->rowCount(), 6); ++r)
                add(w, m->headerData(r, Qt::Vertical, Qt::ToolTipRole).toString());
        }
    }
    return out;
}

class WindowWalk : public MainWindowFixture {
protected:
    // A workspace with the configuration Boat active (Ethernet device, the sample table) and the
    // language `language`.
    void Prepare(const std::string& language) {
        fs::create_directories(fs::path(Projects("Boat")) / "bin");
        ParGenSettings s;
        s.Device_Type = 1;
        ASSERT_FALSE(Write_ParGen(s, Projects("Boat") + "/ParGen.xml"));
        ASSERT_FALSE(Write_RCobDef(kRows, Projects("Boat") + "/RCobDef.xml"));
        fs::create_directories(fs::path(ws.path()) / "LANGUAGE");
        AppState saved;
        saved.ProjectName = "Boat";
        saved.LastIpAddress = kDefaultIpAddress;
        saved.LanguageName = language;
        saved.MakerHost = kDefaultMakerHost;
        ws.write("Quillmarch.xml", Settings_Bytes(saved));
    }

    // Every window of the program, each shown in turn while `visit` looks at it.
    void Walk(const std::function<void(QWidget*)>& visit) {
        visit(window.get());
        auto* editor = Child<TFReceive_NMEA2000_Frame>("TFReceive_NMEA2000_Frame");
        for (QDialog* dlg : window->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
            dlg->show();
            QCoreApplication::processEvents();
            visit(dlg);
            if (dlg == editor) {
                TFImport_Bus_Log import(editor->table(), st, editor);
                ASSERT_TRUE(import.Load(QString::fromStdString(kBoatLog)));
                import.Set_Ticked(0, true);
                import.show();
                QCoreApplication::processEvents();
                visit(&import);
                import.hide();
                // The listen dialog, once for each kind of source (each has its own fields).
                TFListen_Bus listen(editor->table(), st, editor);
                auto* kinds = listen.findChild<QComboBox*>("CB_Listen_Kind");
                ASSERT_NE(kinds, nullptr);
                listen.show();
                for (int k = 0; k < kinds->count(); ++k) {
                    kinds->setCurrentIndex(k);
                    QCoreApplication::processEvents();
                    visit(&listen);
                }
                listen.hide();
            }
            dlg->hide();
        }
    }
};

TEST_F(WindowWalk, EveryShownTextComesFromTheTextTable) {
    Prepare("Marked");
    std::vector<std::string> english;
    Build_Default_Texts(english);
    std::string file = "\xEF\xBB\xBF";
    for (int i = 0; i < kTextCount; ++i)
        file += "STR" + std::to_string(i) + " = \xC2\xB6" + kOpen.toStdString() +
                english[size_t(i)] + kClose.toStdString() + "\xC2\xB6\r\n";
    ws.write("LANGUAGE/Marked.lng", file);
    Start();
    ASSERT_EQ(st.LanguageName, "Marked");

    // Data, not language: these may show as they are.
    QStringList data = {QString::fromLatin1(kSoftwareCode),
                        QString::fromLatin1(kProductDescription),
                        QString::fromStdString(st.WindowTitle).trimmed(),
                        QString::fromStdString(st.MakerHost),
                        QStringLiteral("Boat"),
                        QStringLiteral("Marked"),
                        QString::fromLatin1(kSoftwareVersion),
                        QStringLiteral("UM40718"),
                        QStringLiteral("GW40718"),
                        QString::fromStdString(kBoatLog)};
    for (const ReceiveEntry& r : kRows) {
        data << QString::fromStdString(r.Mnemonic);
        if (const PgnInfo* info = Find_Pgn_Text(r.PGN)) {
            data << QString::fromStdString(Pgn_Title(*info));
            for (const char* n : info->names())
                data << QString::fromUtf8(n);
        }
    }
    // The CAN adapters and serial ports of this machine, as the listen dialog lists them.
    for (const platform::CanAdapterPlugin& p : platform::List_Can_Adapters()) {
        data << QString::fromStdString(p.plugin);
        for (const std::string& i : p.interfaces)
            data << QString::fromStdString(i);
    }
    for (const std::string& port : platform::List_Serial_Ports())
        data << QString::fromStdString(port);
    // The PGNs of the sample log, as the import lists them.
    Walk([&](QWidget* w) {
        if (auto* import = qobject_cast<TFImport_Bus_Log*>(w))
            for (const LearnProposal& p : import->Proposals()) {
                if (!p.catalog) continue;
                data << QString::fromStdString(Pgn_Title(*p.catalog));
                for (const char* n : p.catalog->names())
                    data << QString::fromUtf8(n);
                data << QString::fromStdString(p.row.Mnemonic);
            }
    });
    data.removeAll(QString());
    // Longer names first, so a name inside another does not leave its rest behind.
    std::sort(data.begin(), data.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });

    const QRegularExpression marked(kOpen + QStringLiteral("[^") + kOpen + kClose +
                                    QStringLiteral("]*(") + kClose + QStringLiteral("|\u2026)"));
    const QRegularExpression letters(QStringLiteral("[A-Za-z\u00C0-\u024F]"));
    // Values rather than words: serial ports, bit rates, protocols, hexadecimal PGNs, message
    // rates, and the access keys that Qt names in the buttons' tooltips.
    const QRegularExpression values(
        QStringLiteral("COM\\d+|\\b\\d+K\\b|\\bUDP\\b|\\bTCP\\b|\\bAlt\\+\\w\\b|"
                       "\\b0x[0-9A-F]+\\b|\\b[0-9.]+/s\\b"));
    int checked = 0;
    Walk([&](QWidget* w) {
        // The receive editor's field panel: the catalog's field names and units and the values
        // seen on the bus (lookup names, strings) show as the catalog and the bus give them.
        QStringList asGiven;
        for (auto* fields : w->findChildren<QTableWidget*>("TW_Fields"))
            for (int r = 0; r < fields->rowCount(); ++r)
                for (int c : {0, 4, 5, 6}) // field, unit, scale, value
                    if (fields->item(r, c)) asGiven << fields->item(r, c)->text();
        for (const Shown& s : Texts_Of(w)) {
            if (asGiven.contains(s.text)) continue;
            QString rest = s.text;
            for (const QString& d : data)
                rest.remove(d);
            rest.remove(values);
            // Texts within texts: remove the innermost until none is left.
            for (QString before; before != rest;) {
                before = rest;
                rest.remove(marked);
            }
            ++checked;
            EXPECT_FALSE(rest.contains(letters))
                << s.where.toStdString() << ": \"" << s.text.toStdString()
                << "\" shows text that is not from the text table: \"" << rest.toStdString() << '"';
        }
    });
    EXPECT_GT(checked, 100); // the walk did see the windows
}

TEST_F(WindowWalk, EveryFocusableControlHasAName) {
    Prepare("Italiano");
    const std::string shipped = std::string(CF_BIN_DIR) + "/LANGUAGE/Italiano.lng";
    std::string bytes;
    ASSERT_FALSE(Read_File(shipped, bytes));
    ws.write("LANGUAGE/Italiano.lng", bytes);
    Start();
    ASSERT_EQ(st.LanguageName, "Italiano");
    int controls = 0;
    Walk([&](QWidget* window) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (w->window() != window || !w->isVisibleTo(window) || w->focusPolicy() == Qt::NoFocus)
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            ++controls;
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << window->objectName().toStdString() << "/" << w->objectName().toStdString()
                << " (" << w->metaObject()->className() << ") has no accessible name";
        }
    });
    EXPECT_GT(controls, 30);
}

} // namespace
} // namespace cf::ui::test
