// Every window walked offscreen: each text it shows comes from the text table (so a language
// file translates all of it), and each control that takes the keyboard focus has a name a screen
// reader can read.
//
// The texts are checked with a language file that wraps every entry in ⟦ ⟧: whatever letters a
// window shows outside such brackets were not taken from the table, unless they are data (the
// configuration's name, PGN names from the catalog, the software code...), listed below.

#include "support/ui/WindowTestSupport.h"

#include "core/catalog/PgnCatalog.h"
#include "core/catalog/PgnFields.h"
#include "core/lang/LanguageFile.h"
#include "core/lang/LanguageList.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"
#include "platform/bus/BusSource.h"
#include "ui/buslog/BusListenDialog.h"
#include "ui/buslog/BusLogImportDialog.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/options/SoftOptionsDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <filesystem>
#include <map>
#include <memory>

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
// The receive editor's field panel and the values pane of the import and listen dialogs: the
// catalog's field names and units and the values seen on the bus (lookup names, strings) show as
// the catalog and the bus give them, in every language.
QStringList As_Given(QWidget* window) {
    QStringList asGiven;
    for (auto* fields : window->findChildren<QTableWidget*>("TW_Fields"))
        for (int r = 0; r < fields->rowCount(); ++r)
            for (int c : {0, 4, 5, 6}) // field, unit, scale, value
                if (fields->item(r, c)) asGiven << fields->item(r, c)->text();
    // The import and listen dialogs' values of the selected row: field names and values.
    for (auto* values : window->findChildren<QTableWidget*>("TW_BusLog_Values"))
        for (int r = 0; r < values->rowCount(); ++r)
            for (int c : {0, 1})
                if (values->item(r, c)) asGiven << values->item(r, c)->text();
    return asGiven;
}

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
        // A gateway outside the converter's subnet: the settings editor marks it, with a tooltip.
        s.EN_GAT = true;
        s.GAT = {"10", "0", "0", "1"};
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
        window->All_Dialogs(); // each dialog comes at its first use: all of them, now
        auto* editor = Child<TFReceive_NMEA2000_Frame>("TFReceive_NMEA2000_Frame");
        for (QDialog* dlg : window->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
            dlg->show();
            QCoreApplication::processEvents();
            visit(dlg);
            // A window of pages (the update wizards) is looked at on each of them.
            for (QStackedWidget* pages : dlg->findChildren<QStackedWidget*>()) {
                const int shown = pages->currentIndex();
                for (int p = 0; p < pages->count(); ++p) {
                    if (p == shown) continue;
                    pages->setCurrentIndex(p);
                    QCoreApplication::processEvents();
                    visit(dlg);
                }
                pages->setCurrentIndex(shown);
            }
            // The buttons a wizard shows on its last page only, as they are there.
            auto* execute = dlg->findChild<QPushButton*>("Btn_Update");
            auto* next = dlg->findChild<QPushButton*>("Btn_Next");
            auto* back = dlg->findChild<QPushButton*>("Btn_Back");
            if (execute && next && back && !execute->isVisible()) {
                const bool nextShown = next->isVisible();
                execute->show();
                back->show();
                next->hide();
                QCoreApplication::processEvents();
                visit(dlg);
                execute->hide();
                back->hide();
                next->setVisible(nextShown);
            }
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
                        window->windowTitle(),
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
            for (const char* n : info->Names())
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
        // The devices beside the list: maker, model, serial and installation text as the
        // devices give them.
        if (auto* import = qobject_cast<TFImport_Bus_Log*>(w))
            for (int r = 0; r < import->Devices_List()->rowCount(); ++r)
                for (int c = 1; c <= 4; ++c)
                    if (QTableWidgetItem* item = import->Devices_List()->item(r, c))
                        data << item->text();
        if (auto* import = qobject_cast<TFImport_Bus_Log*>(w))
            for (const LearnProposal& p : import->Proposals()) {
                if (!p.catalog) continue;
                data << QString::fromStdString(Pgn_Title(*p.catalog));
                for (const char* n : p.catalog->Names())
                    data << QString::fromUtf8(n);
                data << QString::fromStdString(p.row.Mnemonic);
                // The latest values below the list: the catalog's field names, units and the
                // names of looked-up values, as the catalog gives them.
                for (const PgnLayoutDef& def : Pgn_Layouts(p.catalog->pgn)) {
                    const PgnLayout layout{&def};
                    for (std::size_t i = 0; i < layout.Field_Count(); ++i) {
                        const PgnField f = layout.Field(i);
                        data << QString::fromUtf8(f.Name().data(), qsizetype(f.Name().size()))
                             << QString::fromUtf8(f.Unit().data(), qsizetype(f.Unit().size()));
                        for (uint64_t v = 0; v < 256; ++v)
                            if (auto n = f.Lookup_Name(v))
                                data << QString::fromUtf8(n->data(), qsizetype(n->size()));
                    }
                }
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
        const QStringList asGiven = As_Given(w);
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

// ---- The shipped languages: switched at run time, and no caption cut in any of them ----

// English last, so a walk through them all also switches back to where the program starts.
const char* const kShippedLanguages[] = {"Italiano", "Deutsch", "Francais", "Espanol", "English"};

std::vector<std::string> Shipped_Texts(const std::string& language) {
    std::vector<std::string> texts;
    Build_Default_Texts(texts);
    const std::string file = std::string(CF_BIN_DIR) + "/LANGUAGE/" + language + ".lng";
    if (language != kEnglishLanguage || fs::exists(file))
        EXPECT_FALSE(Load_Language_File(file, texts)) << file;
    return texts;
}

// What a control shows of its caption, as a note for each control that shows less than all of
// it: narrower or lower than its text (elided or clipped), reaching out of a box that holds it,
// or overlapping a control beside it.
QStringList Cut_Captions(QWidget* window) {
    QStringList out;
    auto where = [window](QWidget* w) {
        return window->objectName() + "/" + w->objectName() + " (" + w->metaObject()->className() +
               ")";
    };
    // The part of `w` its caption needs: `need` from the top left, at most the whole control.
    auto check = [&](QWidget* w, const QString& text, QSize need) {
        const QString name = where(w) + " \"" + text + "\"";
        if (w->width() < need.width() || w->height() < need.height())
            out << QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                       .arg(name)
                       .arg(w->width())
                       .arg(w->height())
                       .arg(need.width())
                       .arg(need.height());
        const QRect textRect(QPoint(0, 0), need.boundedTo(w->size()));
        // Inside every box up to the window.
        QRect r = textRect;
        for (QWidget* p = w; p != window && p->parentWidget(); p = p->parentWidget()) {
            r.translate(p->pos());
            if (!p->parentWidget()->rect().contains(r)) {
                out << name + " reaches out of " + where(p->parentWidget());
                break;
            }
        }
        // Clear of the controls beside it (a frame drawn around it is not in the way).
        if (!w->parentWidget()) return;
        const QRect mine = textRect.translated(w->pos());
        for (QWidget* o : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (o == w || !o->isVisibleTo(window) || o->isWindow()) continue;
            if (o->geometry().intersects(mine) && !o->geometry().contains(mine))
                out << name + " overlaps " + where(o);
        }
    };
    const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
            QSize need = l->sizeHint();
            if (l->wordWrap())
                need = QSize(l->minimumSizeHint().width(), l->heightForWidth(l->width()));
            check(l, l->text(), need);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty()) continue;
            if (qobject_cast<QPushButton*>(b)) {
                // A push button's hint has room to spare; its text and picture must fit inside.
                const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
                const QString shown = QString(b->text()).remove(mnemonic);
                check(b, b->text(),
                      QSize(b->fontMetrics().horizontalAdvance(shown) + icon + 8,
                            b->fontMetrics().height()));
            } else {
                check(b, b->text(), b->sizeHint());
            }
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().isEmpty()) continue;
            // A group's least size has room for its title (and what its layout holds).
            if (g->width() < g->minimumSizeHint().width())
                out << QStringLiteral("%1 is %2 wide, its title \"%3\" needs %4")
                           .arg(where(g))
                           .arg(g->width())
                           .arg(g->title())
                           .arg(g->minimumSizeHint().width());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            const int room =
                c->style()
                    ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                    .width();
            for (int i = 0; i < c->count(); ++i)
                if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > room)
                    out << QStringLiteral("%1 has room for %2 pixels, \"%3\" needs %4")
                               .arg(where(c))
                               .arg(room)
                               .arg(c->itemText(i))
                               .arg(c->fontMetrics().horizontalAdvance(c->itemText(i)));
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->tabRect(i).width() <
                    t->fontMetrics().horizontalAdvance(QString(t->tabText(i)).remove(mnemonic)))
                    out << where(t) + " cuts its tab \"" + t->tabText(i) + "\"";
        }
    }
    return out;
}

class ShippedLanguageWalk : public WindowWalk {
protected:
    // The workspace of Prepare, with every shipped language file, started in `language`.
    void Start_In(const std::string& language) {
        Prepare(language);
        for (const auto& entry : fs::directory_iterator(std::string(CF_BIN_DIR) + "/LANGUAGE"))
            if (entry.path().extension() == ".lng")
                fs::copy_file(entry.path(),
                              fs::path(ws.path()) / "LANGUAGE" / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        Start();
        ASSERT_EQ(st.LanguageName, language);
    }

    // Picks `language` in the options dialog as the user does (the question answered Yes), then
    // closes the dialog.
    void Pick_Language(const std::string& language) {
        TFSoftOptions* options = window->FSoftOptions();
        options->show();
        QCoreApplication::processEvents();
        int slot = 0;
        for (int k = 1; k <= kLanguagesPerPage && !slot; ++k)
            if (Find_Child<QLabel>(options, QStringLiteral("L_L%1").arg(k))->text() ==
                QString::fromStdString(language))
                slot = k;
        ASSERT_NE(slot, 0) << language << " is not on the options' first page";
        MessageBox::queueAnswer(true);
        options->LangClick(slot);
        options->reject();
        QCoreApplication::processEvents();
    }
};

TEST_F(ShippedLanguageWalk, ASwitchOfLanguageReachesEveryWindowAtOnce) {
    Start_In("English");
    std::map<std::string, std::vector<std::string>> texts;
    for (const char* language : kShippedLanguages)
        texts[language] = Shipped_Texts(language);
    int windows = 0;
    for (const char* language : kShippedLanguages) {
        SCOPED_TRACE(language);
        Pick_Language(language);
        ASSERT_EQ(Tx(st, kTxMainBegin).toStdString(), texts[language][kTxMainBegin]);
        // The texts the other languages say otherwise: none may be left on a window.
        QSet<QString> own, foreign;
        for (const std::string& t : texts[language])
            own << QString::fromStdString(t).trimmed();
        for (const auto& [other, table] : texts)
            for (size_t i = 0; i < table.size(); ++i) {
                const QString t = QString::fromStdString(table[i]).trimmed();
                if (other != language && table[i] != texts[language][i] && t.size() > 3 &&
                    !own.contains(t))
                    foreign << t;
            }
        Walk([&](QWidget* w) {
            ++windows;
            const QStringList asGiven = As_Given(w);
            for (const Shown& shown : Texts_Of(w))
                EXPECT_FALSE(foreign.contains(shown.text.trimmed()) &&
                             !asGiven.contains(shown.text))
                    << shown.where.toStdString() << " still shows \"" << shown.text.toStdString()
                    << "\" of another language";
        });

        // Qt's own texts: the standard buttons and the context menu of a text field.
        const bool english = std::string(language) == kEnglishLanguage;
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QLineEdit field;
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        ASSERT_FALSE(menu->actions().isEmpty());
        // ("No" is also Italian and Spanish, so Yes stands for both.)
        const QStringList shown = {box.button(QMessageBox::Yes)->text(),
                                   box.button(QMessageBox::Cancel)->text(),
                                   menu->actions().first()->text().section('\t', 0, 0)};
        const QStringList inEnglish = {"&Yes", "Cancel", "&Undo"};
        for (int i = 0; i < shown.size(); ++i)
            if (english)
                EXPECT_EQ(shown[i], inEnglish[i]);
            else
                EXPECT_NE(shown[i], inEnglish[i]) << "Qt's own text stays English";
    }
    EXPECT_GT(windows, 5 * 10);
}

class EveryShippedLanguage : public ShippedLanguageWalk,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryShippedLanguage, NoWindowCutsACaption) {
    Start_In(GetParam());
    int windows = 0;
    Walk([&](QWidget* w) {
        ++windows;
        for (const QString& cut : Cut_Captions(w))
            ADD_FAILURE() << cut.toStdString();
    });
    EXPECT_GT(windows, 10);
}

// No two buttons of a window read the same (the receive editor's Undo and Cancel were both
// "Annulla"), and Undo and Redo name their keys.
TEST_P(EveryShippedLanguage, NoTwoButtonsOfAWindowReadTheSame) {
    Start_In(GetParam());
    const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    Walk([&](QWidget* w) {
        std::map<QString, QString> seen; // caption, the button that shows it
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (b->window() != w || !b->isVisibleTo(w) || b->text().isEmpty()) continue;
            const QString caption = QString(b->text()).remove(mnemonic).trimmed();
            const auto [at, fresh] = seen.emplace(caption, b->objectName());
            EXPECT_TRUE(fresh) << w->objectName().toStdString() << ": " << at->second.toStdString()
                               << " and " << b->objectName().toStdString() << " both read \""
                               << caption.toStdString() << '"';
        }
    });
    auto* editor = Child<TFReceive_NMEA2000_Frame>("TFReceive_NMEA2000_Frame");
    EXPECT_TRUE(Find_Child<QPushButton>(editor, "Btn_Undo")->toolTip().contains("+Z"));
    EXPECT_TRUE(Find_Child<QPushButton>(editor, "Btn_Redo")->toolTip().contains("+Y"));
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryShippedLanguage, ::testing::ValuesIn(kShippedLanguages));

} // namespace
} // namespace cf::ui::test
