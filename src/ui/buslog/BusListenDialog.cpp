/*
 * Lets the user choose a live bus source, records it into a capture and shows the capture in the
 * import dialog it extends. Start turns the fields into a spec and creates the capture and the
 * source that fills it; a timer then redraws from the capture until Stop, a loss or closing ends
 * the source. The capture outlives the source so that it can be viewed and saved afterwards. The
 * source refers to the capture and therefore has to go first. The index in the kind list links
 * kKinds, the list's items, the field pages and Chosen_Source, so their orders must agree.
 */
#include "ui/buslog/BusListenDialog.h"

#include "core/update/UpdaterCommand.h"
#include "platform/bus/BusSource.h"
#include "ui/shared/AccessibleNames.h"
#include "ui/shared/AddressChoice.h"
#include "ui/shared/FileDialogs.h"
#include "ui/shared/Icons.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace cf::ui {

namespace {

// The order of the kinds in the source list.
constexpr const char* kKinds[] = {"can", "tcp", "udp", "serial"};
// Only suggestions: the box is editable, and a typed rate goes to the parser like a listed one.
constexpr int kBaudRates[] = {4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800};

// Minutes and seconds, rounded down. Minutes don't roll over into hours: 3725000 ms gives 3725 s
// and shows as "62:05".
QString Elapsed_Text(qint64 ms) {
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString Frames_Text(const AppState& st, uint64_t n) {
    return QStringLiteral("%1 %2").arg(n).arg(Tx(st, n == 1 ? kTxListenFrame : kTxListenFrames));
}

// The hint for a capture that is still empty. The network sources share the default text.
QString Nothing_Text(const AppState& st, BusSourceKind kind) {
    switch (kind) {
    case BusSourceKind::Can:
        return Tx(st, kTxListenNothingCan);
    case BusSourceKind::Serial:
        return Tx(st, kTxListenNothingSerial);
    default:
        return Tx(st, kTxListenNothingNet);
    }
}

QComboBox* Combo(QWidget* parent, const char* name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    c->setMinimumWidth(180);
    return c;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A page of the source fields: label, field, label, field, ...
QWidget* Page(std::initializer_list<std::pair<QString, QWidget*>> fields,
              const QString& note = QString()) {
    // Created without a parent; the stacked widget takes it over when the page is added. Adding a
    // field to the row moves that field from the dialog onto the page.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [label, field] : fields) {
        auto* l = new QLabel(label, page);
        l->setBuddy(field); // names the field for screen readers, though its page is hidden
        row->addWidget(l);
        row->addWidget(field);
    }
    if (!note.isEmpty()) {
        auto* l = new QLabel(note, page);
        l->setWordWrap(true);
        row->addWidget(l, 1);
    } else {
        row->addStretch(1);
    }
    return page;
}

} // namespace

// A replaceable function object, called through this variable by Btn_SaveClick. An empty result
// means the user cancelled.
std::function<QString(QWidget*, const QString&)> TFListen_Bus::Pick_Capture_File =
    [](QWidget* parent, const QString& start) {
        // The dialog's own language; English for any other window.
        const auto* dialog = dynamic_cast<const TFListen_Bus*>(parent);
        auto text = [dialog](int id) {
            return dialog ? Tx(dialog->st_, id) : QString::fromUtf8(Default_Text(id));
        };
        return Ask_Save_File(parent, text(kTxListenSaveTitle), start, text(kTxListenSaveFilter));
    };

// The order matters: the pages take in fields that must already exist, and filling in the settings
// needs the lists and pages complete. The look is set last, once the buttons it switches exist.
TFListen_Bus::TFListen_Bus(ReceiveTable& table, AppState& st, QWidget* parent)
    : TFImport_Bus_Log(table, st, parent), st_(st) {
    setObjectName("TFListen_Bus");
    setWindowTitle(Tx(st_, kTxListenTitle));
    Build_Source_Fields();
    Build_Source_Pages();
    Build_Listen_Controls();
    Place_Listen_Rows();
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, [this] { Refresh(false); });
    Fill_From_Settings();
    Set_Listening_Look();
    // The base class named its own controls; the source fields are named by their labels.
    Name_Controls(this);
}

// The list of source kinds and the fields of every kind.
void TFListen_Bus::Build_Source_Fields() {
    CB_Listen_Kind = Combo(this, "CB_Listen_Kind", false);
    // Same order as kKinds: Fill_From_Settings and Keep_In_Settings translate between this index
    // and the stored word.
    CB_Listen_Kind->addItems({Tx(st_, kTxListenKindCan), Tx(st_, kTxListenKindTcp),
                              Tx(st_, kTxListenKindUdp), Tx(st_, kTxListenKindSerial)});
    CB_Listen_Plugin = Combo(this, "CB_Listen_Plugin", false);
    CB_Listen_Interface = Combo(this, "CB_Listen_Interface", true);
    CB_Listen_Interface->setMinimumWidth(240);
    E_Listen_TcpHost = Edit(this, "E_Listen_TcpHost");
    E_Listen_TcpPort = Edit(this, "E_Listen_TcpPort");
    E_Listen_UdpPort = Edit(this, "E_Listen_UdpPort");
    CB_Listen_SerialPort = Combo(this, "CB_Listen_SerialPort", true);
    CB_Listen_Baud = Combo(this, "CB_Listen_Baud", true);
    for (int b : kBaudRates)
        CB_Listen_Baud->addItem(QString::number(b));
    List_Adapters_And_Ports();
}

// The CAN adapters' plugins, each offering its interfaces, and the serial ports present.
void TFListen_Bus::List_Adapters_And_Ports() {
    for (const platform::CanAdapterPlugin& p : platform::List_Can_Adapters()) {
        QStringList interfaces;
        for (const std::string& i : p.interfaces)
            interfaces << QStr(i);
        // The interfaces travel as the item's data, so changing the plugin needs no new search for
        // adapters.
        CB_Listen_Plugin->addItem(QStr(p.plugin), interfaces);
    }
    // Connected after the plugins were added, so the first plugin's automatic selection doesn't
    // run this; Fill_From_Settings fills the interfaces for it instead.
    connect(CB_Listen_Plugin, &QComboBox::currentIndexChanged, this, [this](int i) {
        const QString typed = CB_Listen_Interface->currentText();
        CB_Listen_Interface->clear();
        CB_Listen_Interface->addItems(CB_Listen_Plugin->itemData(i).toStringList());
        // Clearing the list also clears the edit text. A plugin that lists no interfaces gets the
        // typed name back; otherwise its first interface is selected.
        if (CB_Listen_Interface->count() == 0) CB_Listen_Interface->setEditText(typed);
    });
    for (const std::string& port : platform::List_Serial_Ports())
        CB_Listen_SerialPort->addItem(QStr(port));
}

// SW_Listen_Source: one page of fields for each kind, in the order of the kind list.
void TFListen_Bus::Build_Source_Pages() {
    SW_Listen_Source = new QStackedWidget(this);
    SW_Listen_Source->setObjectName("SW_Listen_Source");
    SW_Listen_Source->addWidget(Page({{Tx(st_, kTxListenPlugin), CB_Listen_Plugin},
                                      {Tx(st_, kTxListenInterface), CB_Listen_Interface}},
                                     Tx(st_, kTxListenCanNote)));
    QWidget* tcp = Page(
        {{Tx(st_, kTxListenHost), E_Listen_TcpHost}, {Tx(st_, kTxListenPort), E_Listen_TcpPort}});
    Btn_Listen_LastHost = new LastAddressButton(
        st_, [this](const QString& host) { E_Listen_TcpHost->setText(host); }, tcp);
    // The page's row holds label, host, label, port at 0 to 3, so position 2 puts the button
    // directly after the host field.
    static_cast<QHBoxLayout*>(tcp->layout())->insertWidget(2, Btn_Listen_LastHost);
    SW_Listen_Source->addWidget(tcp);
    SW_Listen_Source->addWidget(Page({{Tx(st_, kTxListenPort), E_Listen_UdpPort}}));
    SW_Listen_Source->addWidget(Page({{Tx(st_, kTxListenSerialPort), CB_Listen_SerialPort},
                                      {Tx(st_, kTxListenBaud), CB_Listen_Baud}}));
    connect(CB_Listen_Kind, &QComboBox::currentIndexChanged, SW_Listen_Source,
            &QStackedWidget::setCurrentIndex);
}

// Start, Stop and Save, and the status line beside them.
void TFListen_Bus::Build_Listen_Controls() {
    Btn_Listen_Start = Make_Button(this, "Btn_Listen_Start", Tx(st_, kTxListenStart));
    Btn_Listen_Start->setIcon(Glyph_Icon(Glyph::Next));
    Btn_Listen_Start->setToolTip(Tx(st_, kTxListenStartTip));
    Btn_Listen_Stop = Make_Button(this, "Btn_Listen_Stop", Tx(st_, kTxListenStop));
    Btn_Listen_Stop->setIcon(Glyph_Icon(Glyph::Cancel));
    Btn_Listen_Save = Make_Button(this, "Btn_Listen_Save", Tx(st_, kTxListenSave));
    Btn_Listen_Save->setToolTip(Tx(st_, kTxListenSaveTip));
    L_Listen_Status = Make_Label(this, "L_Listen_Status");
    L_Listen_Status->setText(Tx(st_, kTxListenIdle));
    L_Listen_Status->setWordWrap(true);
    // Reasons and source names come from outside the text table; as plain text, characters such as
    // "<" in them are shown rather than read as markup.
    L_Listen_Status->setTextFormat(Qt::PlainText);
    connect(Btn_Listen_Start, &QPushButton::clicked, this, &TFListen_Bus::Btn_StartClick);
    connect(Btn_Listen_Stop, &QPushButton::clicked, this, &TFListen_Bus::Btn_StopClick);
    connect(Btn_Listen_Save, &QPushButton::clicked, this, &TFListen_Bus::Btn_SaveClick);
}

// Two rows above the import dialog's list: the source, then the controls and the status.
void TFListen_Bus::Place_Listen_Rows() {
    auto* source = new QHBoxLayout;
    source->addWidget(new QLabel(Tx(st_, kTxListenSource), this));
    source->addWidget(CB_Listen_Kind);
    source->addWidget(SW_Listen_Source, 1);
    auto* controls = new QHBoxLayout;
    controls->addWidget(Btn_Listen_Start);
    controls->addWidget(Btn_Listen_Stop);
    controls->addWidget(Btn_Listen_Save);
    controls->addWidget(L_Listen_Status, 1);
    // Inserted at 0 and 1, the new rows push down everything the base class put into its column.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        column->insertLayout(0, source);
        column->insertLayout(1, controls);
    }
}

TFListen_Bus::~TFListen_Bus() {
    // Destroyed before any member goes, because the source holds a reference to the capture,
    // whatever order the members are declared in.
    source_.reset();
}

void TFListen_Bus::Fill_From_Settings() {
    const BusListenSettings& b = st_.BusListen;
    // An unknown or empty kind matches nothing and leaves the first entry, the CAN adapter,
    // selected.
    for (int i = 0; i < int(std::size(kKinds)); ++i)
        if (b.kind == kKinds[i]) CB_Listen_Kind->setCurrentIndex(i);
    // Set directly, since the list emits no change when the stored kind is the one already
    // selected.
    SW_Listen_Source->setCurrentIndex(CB_Listen_Kind->currentIndex());
    // The stored plugin if it is present now, else socketcan if that is present, else the first
    // one listed.
    if (int i = CB_Listen_Plugin->findText(QStr(b.canPlugin)); i >= 0)
        CB_Listen_Plugin->setCurrentIndex(i);
    else if (int v = CB_Listen_Plugin->findText(QStringLiteral("socketcan")); v >= 0)
        CB_Listen_Plugin->setCurrentIndex(v);
    // Filled here as well because the plugin's change handler runs only if the selection above
    // really changed. The stored interface then replaces the text even when the plugin doesn't
    // list it.
    CB_Listen_Interface->clear();
    CB_Listen_Interface->addItems(
        CB_Listen_Plugin->itemData(CB_Listen_Plugin->currentIndex()).toStringList());
    if (!b.canInterface.empty()) CB_Listen_Interface->setEditText(QStr(b.canInterface));
    // This configuration's converter first; the host used last when it has none, and else one
    // click away.
    const std::string lastHost = b.tcpHost.empty() ? st_.LastIpAddress : b.tcpHost;
    E_Listen_TcpHost->setText(QStr(Converter_Address(st_, lastHost)));
    Btn_Listen_LastHost->Offer(
        Second_Address(st_, b.tcpHost.empty() ? Used_Address(st_) : lastHost));
    E_Listen_TcpPort->setText(QStr(b.tcpPort));
    E_Listen_UdpPort->setText(QStr(b.udpPort));
    if (!b.serialPort.empty()) CB_Listen_SerialPort->setEditText(QStr(b.serialPort));
    CB_Listen_Baud->setEditText(b.serialBaud.empty() ? QString::number(kDefaultSerialBaud)
                                                     : QStr(b.serialBaud));
}

// Const although it stores values: they go into the settings behind st_, not into the dialog. Text
// is trimmed as in Chosen_Source, so what is kept matches what was parsed.
void TFListen_Bus::Keep_In_Settings() const {
    BusListenSettings& b = st_.BusListen;
    // An index of -1, meaning no selection, is stored as the first kind.
    b.kind = kKinds[std::max(0, CB_Listen_Kind->currentIndex())];
    b.canPlugin = CB_Listen_Plugin->currentText().toStdString();
    b.canInterface = CB_Listen_Interface->currentText().trimmed().toStdString();
    b.tcpHost = E_Listen_TcpHost->text().trimmed().toStdString();
    b.tcpPort = E_Listen_TcpPort->text().trimmed().toStdString();
    b.udpPort = E_Listen_UdpPort->text().trimmed().toStdString();
    b.serialPort = CB_Listen_SerialPort->currentText().trimmed().toStdString();
    b.serialBaud = CB_Listen_Baud->currentText().trimmed().toStdString();
}

// Writes the fields as one source text and leaves all judgement to Parse_Bus_Source: a UDP port
// typed as " 2000 " becomes "udp:2000". On failure the result is empty and the parser's reason
// goes to `why`, which may be null.
std::optional<BusSourceSpec> TFListen_Bus::Chosen_Source(QString* why) const {
    QString text;
    switch (CB_Listen_Kind->currentIndex()) {
    case 0:
        // Both values are filled in by a single arg call, so a "%2" typed into a field stays as
        // typed instead of being replaced.
        text =
            QStringLiteral("can:%1:%2")
                .arg(CB_Listen_Plugin->currentText(), CB_Listen_Interface->currentText().trimmed());
        break;
    case 1:
        text = QStringLiteral("tcp:%1:%2")
                   .arg(E_Listen_TcpHost->text().trimmed(), E_Listen_TcpPort->text().trimmed());
        break;
    case 2:
        text = QStringLiteral("udp:%1").arg(E_Listen_UdpPort->text().trimmed());
        break;
    default:
        text = QStringLiteral("serial:%1:%2")
                   .arg(CB_Listen_SerialPort->currentText().trimmed(),
                        CB_Listen_Baud->currentText().trimmed());
        break;
    }
    BusSourceParse p = Parse_Bus_Source(text.toStdString());
    if (!p.source && why) *why = QStr(p.error);
    return p.source;
}

// Starts a new capture and drops the previous one, saved or not. A source that doesn't parse stops
// before anything changes, so both the old capture and the stored settings remain.
void TFListen_Bus::Btn_StartClick() {
    if (Listening()) return;
    QString why;
    const std::optional<BusSourceSpec> chosen = Chosen_Source(&why);
    if (!chosen) {
        MessageBox::error(this, Tx(st_, kTxListenBadSource).arg(why));
        return;
    }
    Keep_In_Settings();
    spec_ = *chosen;
    endNote_.clear();
    listenedMs_ = 0;
    // The old source goes first, then the view lets go of the old payloads, and only then is the
    // capture they belong to replaced.
    source_.reset();
    Show_Values_Of(nullptr);
    capture_ = std::make_unique<BusCapture>();
    Show_Values_Of(&capture_->Payloads());
    source_ = platform::Make_Bus_Source(spec_, *capture_);
    // Time and redrawing start when the source reports itself open, so waiting for a connection
    // doesn't count as listening.
    connect(source_.get(), &platform::BusSource::Opened, this, [this] {
        clock_.start();
        refresh_.start();
        Refresh(true);
    });
    connect(source_.get(), &platform::BusSource::Failed, this, [this](const QString& reason) {
        // Taken now and copied into the delayed call along with the reason, because that call runs
        // after this signal has returned.
        const QString name = QStr(Bus_Source_Text(spec_));
        // Later, not from inside the source's own signal: the source is deleted here.
        QTimer::singleShot(0, this, [this, name, reason] {
            source_.reset();
            Show_Values_Of(nullptr);
            capture_.reset();
            refresh_.stop();
            L_Listen_Status->setText(Tx(st_, kTxListenCannotOpen).arg(name, reason));
            Set_Listening_Look();
            MessageBox::error(this, Tx(st_, kTxListenCannotOpen).arg(name, reason));
        });
    });
    // Delayed for the same reason as a failure: Ended deletes the source that is emitting this
    // signal.
    connect(source_.get(), &platform::BusSource::Lost, this, [this](const QString& reason) {
        QTimer::singleShot(0, this, [this, reason] { Ended(reason); });
    });
    L_Listen_Status->setText(Tx(st_, kTxListenConnecting).arg(QStr(Bus_Source_Text(spec_))));
    Set_Listening_Look();
    // Last, because a source may report Opened or Failed from within this call: the handlers must
    // be connected by then, and the connecting text must not overwrite what they show.
    source_->Open();
}

// The common end for Stop and for a lost source. An empty `why` means the user stopped. If the
// source is already gone it does nothing, so a loss reported just before Stop has no second
// effect. The capture stays for viewing and saving.
void TFListen_Bus::Ended(const QString& why) {
    if (!source_) return;
    if (clock_.isValid()) listenedMs_ = clock_.elapsed();
    source_->Close();
    source_.reset();
    refresh_.stop();
    // Set before Refresh, which uses it to choose between the lost and the stopped text.
    endNote_ = why;
    Refresh(true);
    Set_Listening_Look();
}

void TFListen_Bus::Btn_StopClick() {
    Ended(QString());
}

void TFListen_Bus::Btn_SaveClick() {
    // Saving waits until listening has ended, so the file holds a finished capture.
    if (Listening() || !capture_) return;
    QString path = Proposed_Save_Path(st_, kTxCaptureFileName, kTxCaptureFileNameBare,
                                      Tx(st_, kTxListenSaveFilter));
    // A file that cannot be written is reported and the choice offered again where it was, so
    // another folder or name can be picked; nothing of the capture is lost.
    for (;;) {
        path = Pick_Capture_File(this, path);
        if (path.isEmpty()) return;
        // An empty status means the file was written; otherwise it holds the error to describe.
        FileStatus err = capture_->Save(path.toStdString());
        if (!err) {
            Remember_Save_Folder(path);
            break;
        }
        MessageBox::error(this, QStr(err->Describe()));
    }
    L_Listen_Status->setText(
        Tx(st_, kTxListenSaved)
            .arg(Frames_Text(st_, capture_->Frames()), QDir::toNativeSeparators(path)));
}

// Redraws the summary, values, devices and status line from the capture; without a capture it does
// nothing. Runs on each timer tick, and with `fit` set when the source opens and when it ends.
// `live_`, if set, is handed the payloads every time.
void TFListen_Bus::Refresh(bool fit) {
    if (!capture_) return;
    const QString name = QStr(Bus_Source_Text(spec_));
    Show_Summary(capture_->Summary(), name, Nothing_Text(st_, spec_.kind), fit);
    const QString frames = Frames_Text(st_, capture_->Frames());
    Show_Values_Of(&capture_->Payloads());
    Show_Devices(&capture_->Devices());
    if (live_) live_(capture_->Payloads());
    if (Listening())
        L_Listen_Status->setText(
            Tx(st_, kTxListenListening)
                .arg(name, Elapsed_Text(clock_.isValid() ? clock_.elapsed() : 0), frames));
    else if (!endNote_.isEmpty())
        L_Listen_Status->setText(
            Tx(st_, kTxListenLost).arg(name, endNote_, Elapsed_Text(listenedMs_), frames));
    else
        L_Listen_Status->setText(Tx(st_, kTxListenStopped).arg(Elapsed_Text(listenedMs_), frames));
}

QString TFListen_Bus::Status_Text() const {
    return L_Listen_Status->text();
}

// Must be called whenever listening starts or ends, since the timer's redraws don't touch the
// buttons. Save needs a finished capture with at least one frame, so a run that received nothing
// leaves it disabled.
void TFListen_Bus::Set_Listening_Look() {
    const bool on = Listening();
    CB_Listen_Kind->setEnabled(!on);
    SW_Listen_Source->setEnabled(!on);
    Btn_Listen_Start->setEnabled(!on);
    Btn_Listen_Stop->setEnabled(on);
    Btn_Listen_Save->setEnabled(!on && capture_ && capture_->Frames() > 0);
    Update_Total();
}

// Ends the source directly instead of through Ended, which would redraw a dialog that is closing.
// The capture is still there when the base class handles the result.
void TFListen_Bus::done(int result) {
    // Closing stops listening: nothing keeps a port or a connection open behind the editor.
    if (source_) {
        source_->Close();
        source_.reset();
        refresh_.stop();
    }
    TFImport_Bus_Log::done(result);
}

} // namespace cf::ui
