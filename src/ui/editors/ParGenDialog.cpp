/*
 * Builds and runs the dialog that edits the communication settings, keeping the values in the
 * controls themselves: Settings reads them out and Set_Settings puts them back. The constructor
 * creates, labels and lays out the controls once, and each fresh showing refills them through
 * FormShow. An edit goes through On_Change, which sets the change flag and recomputes the warning
 * marks from a new snapshot of the controls. Layout runs in two passes: Fit_Texts settles the
 * widths from the captions, then RePosition_Objects stacks the groups and fixes the window size.
 * OK checks, writes and accepts, while Cancel goes through reject, which may ask first.
 */
#include "ui/editors/ParGenDialog.h"

#include "core/editors/ParGenChecks.h"
#include "core/fs/FileKind.h"
#include "ui/editors/EditorGuard.h"
#include "ui/shared/Icons.h"
#include "ui/shared/Keyboard.h"
#include "ui/shared/LanguageSwitch.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/TitlePanel.h"
#include "ui/shared/WindowKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace cf::ui {

namespace {

// The layout rule's figures.
constexpr char kRefusedValue[] = "cf_refused_value"; // a field whose value its check refuses
constexpr int kClientWidth = 312;
constexpr int kGroupLeft = 8;
constexpr int kGroupWidth = kClientWidth - 2 * kGroupLeft;
constexpr int kDeviceGroupTop = 70;
constexpr int kGroupGap = 6;
constexpr int kButtonsGap = 13;
constexpr int kBottomMargin = 54;
// Equals the title strip, so the first row, which starts at 28, falls outside a collapsed group.
constexpr int kCollapsedHeight = 26;
// Room for one row: 28 above it, 22 for the row and 8 below. Only the device group keeps this
// height when open; RePosition_Objects enlarges the other two to fit their rows.
constexpr int kExpandedHeight = 58;
constexpr int kLastFieldMargin = 15;

// Positions inside the groups. The first row of each group lies below the 26-pixel title strip.
constexpr int kRowHeight = 22;
constexpr int kLabelLeft = 10;
constexpr int kFieldLeft = 150;
constexpr int kFieldWidth = 130;
// The fourth octet ends at 126 + 3 * 40 + 32 = 278, which leaves 18 of the group's 296 pixels for
// a warning mark.
constexpr int kOctetLeft = 126;
constexpr int kOctetStep = 40;
constexpr int kOctetWidth = 32;
constexpr int kDevIdFieldTop = 157;
constexpr int kDevIdLabelTop = 160;
constexpr int kCaptionHeight = 16; // a caption's least height; a taller font takes more
constexpr int kCaptionGap = 4;     // between the widest caption and the fields right of it

// The position in this list is the value stored in BaudRateCAN, so reordering or inserting an
// entry changes the meaning of saved settings.
const char* const kBaudRates[] = {"10K",  "20K",  "50K",  "100K", "125K",
                                  "250K", "500K", "800K", "1000K"};
// As with the baud rates, the position is the stored value: 0 is UDP and 1 is TCP.
const char* const kProtocols[] = {"UDP", "TCP"};
// Same order as octets_: address in 0 to 3, mask in 4 to 7, gateway in 8 to 11. Settings,
// Set_Settings, Field_Of and the tab order rely on it.
const char* const kOctetNames[12] = {"E_IP1", "E_IP2", "E_IP3",  "E_IP4",  "E_SM1",  "E_SM2",
                                     "E_SM3", "E_SM4", "E_GAT1", "E_GAT2", "E_GAT3", "E_GAT4"};

// The parent owns the new widget, so callers keep plain pointers and delete nothing.
template <class W> W* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

TFParGen::TFParGen(AppState& st, QWidget* parent) : QDialog(parent), st_(st) {
    setObjectName("TFParGen");
    // Needed before the first Move_GroupBoxs below, which sizes the groups and the window from it;
    // Fit_Texts replaces it once the captions are known.
    groupWidth_ = kGroupWidth;
    setWindowFlags(kDialogFlags | Qt::MSWindowsFixedSizeDialogHint);
    Build_Controls();

    // FormCreate (the title panel shows the software code already).
    for (QGroupBox* g : groups_)
        g->hide();
    CB_Select_Device->setCurrentIndex(0);
    Collapse_Expand_Creation();
    Move_GroupBoxs();
    Set_Lang();
    Follow_Language(this, [this] { Set_Lang(); });
    Install_Keyboard(this);
}

// The order matters. The warning marks read the geometry of finished fields and one has title_ as
// its parent, Track_Changes finds only the line edits that exist when it runs, and Set_Tab_Order
// needs every control it lists.
void TFParGen::Build_Controls() {
    Build_Title();
    Build_Groups();
    Build_Device_Group();
    Build_Nmea2000_Group();
    Build_Ethernet_Group();
    Build_Warning_Marks();
    Build_Buttons();
    Track_Changes();
    Set_Tab_Order();
}

// The title strip above the groups.
void TFParGen::Build_Title() {
    auto* title = new TitlePanel(st_, this);
    title_ = title;
    title->setGeometry(0, 0, kClientWidth, kDeviceGroupTop - kGroupGap);
    L_SW_Code = title->L_SW_Code;
    L_SW_Desc = title->L_SW_Desc;
}

// The three groups, each with its collapse and expand buttons.
void TFParGen::Build_Groups() {
    const char* groupNames[] = {"GB_select_Device", "GB_NMEA2000", "GB_Ethernet"};
    const char* collapseNames[] = {"Btn_Select_Device_Collapse", "Btn_NMEA2000_Collapse",
                                   "Btn_Ethernet_Collapse"};
    const char* expandNames[] = {"Btn_Select_Device_Expande", "Btn_NMEA2000_Expande",
                                 "Btn_Ethernet_Expande"};
    for (int g = 0; g < 3; ++g) {
        groups_[g] =
            Make<QGroupBox>(this, groupNames[g], kGroupLeft, 0, kGroupWidth, kExpandedHeight);
        // Both buttons take the same place in the title strip; Set_Group_Open shows one and hides
        // the other.
        collapse_[g] = Make<QToolButton>(groups_[g], collapseNames[g], kGroupWidth - 24, 4, 18, 18);
        collapse_[g]->setArrowType(Qt::UpArrow);
        expande_[g] = Make<QToolButton>(groups_[g], expandNames[g], kGroupWidth - 24, 4, 18, 18);
        expande_[g]->setArrowType(Qt::DownArrow);
        // A copy for each pass, captured by value, so each button keeps its own group after the
        // loop ends.
        const Group group = static_cast<Group>(g);
        connect(collapse_[g], &QToolButton::clicked, this,
                [this, group] { Btn_GB_Collapse(group); });
        connect(expande_[g], &QToolButton::clicked, this, [this, group] { Btn_GB_Expande(group); });
    }
}

void TFParGen::Build_Device_Group() {
    QGroupBox* dev = groups_[kDevice];
    CB_Select_Device = Make<QComboBox>(dev, "CB_Select_Device", kLabelLeft, 28,
                                       kGroupWidth - 2 * kLabelLeft, kRowHeight);
}

void TFParGen::Build_Nmea2000_Group() {
    QGroupBox* n2k = groups_[kNmea2000];
    L_NMEA2000_Baud = Make<QLabel>(n2k, "L_NMEA2000_Baud", kLabelLeft, 31, 136, 16);
    CB_Baud_NMEA2000 =
        Make<QComboBox>(n2k, "CB_Baud_NMEA2000", kFieldLeft, 28, kFieldWidth, kRowHeight);
    for (const char* b : kBaudRates)
        CB_Baud_NMEA2000->addItem(QString::fromLatin1(b));
    L_NMEA2000_TO = Make<QLabel>(n2k, "L_NMEA2000_TO", kLabelLeft, 61, 136, 16);
    E_TO_NMEA2000 = Make<QLineEdit>(n2k, "E_TO_NMEA2000", kFieldLeft, 58, kFieldWidth, kRowHeight);
    CB_En_Peer_NMEA2000 = Make<QCheckBox>(n2k, "CB_En_Peer_NMEA2000", kLabelLeft, 90, 270, 20);
    // This check box doubles as the caption of the time field beside it, which is why Fit_Texts
    // measures it with the labels.
    CB_NMEA2000_FilterFECA =
        Make<QCheckBox>(n2k, "CB_NMEA2000_FilterFECA", kLabelLeft, 125, 136, 20);
    E_NMEA2000_FilterFECA =
        Make<QLineEdit>(n2k, "E_NMEA2000_FilterFECA", kFieldLeft, 124, kFieldWidth, kRowHeight);
    L_NMEA2000_DevID = Make<QLabel>(n2k, "L_NMEA2000_DevID", kLabelLeft, kDevIdLabelTop, 136, 16);
    E_NMEA2000_DevID = Make<QLineEdit>(n2k, "E_NMEA2000_DevID", kFieldLeft, kDevIdFieldTop,
                                       kFieldWidth, kRowHeight);
}

// The Ethernet group: the three addresses as four octets each, the port and the protocol.
void TFParGen::Build_Ethernet_Group() {
    QGroupBox* eth = groups_[kEthernet];
    L_Eth_IP = Make<QLabel>(eth, "L_Eth_IP", kLabelLeft, 31, 112, 16);
    L_Eth_SM = Make<QLabel>(eth, "L_Eth_SM", kLabelLeft, 61, 112, 16);
    // The gateway row has a check box in place of a label, and it counts as a caption in Fit_Texts
    // too.
    CB_Eth_EN_GAT = Make<QCheckBox>(eth, "CB_Eth_EN_GAT", kLabelLeft, 89, 112, 20);
    const int octetTops[3] = {28, 58, 88};
    for (int i = 0; i < 12; ++i) {
        const int row = i / 4, col = i % 4;
        const int x = kOctetLeft + col * kOctetStep;
        octets_[i] =
            Make<QLineEdit>(eth, kOctetNames[i], x, octetTops[row], kOctetWidth, kRowHeight);
        // Lets eventFilter turn a typed dot into a move to the next octet.
        octets_[i]->installEventFilter(this);
        if (col < 3) {
            auto* dot = new QLabel(QStringLiteral("."), eth);
            dot->setGeometry(x + kOctetWidth, octetTops[row] + 4, kOctetStep - kOctetWidth, 16);
            dot->setAlignment(Qt::AlignCenter);
        }
    }
    // 3 * 40 + 32 = 152, so the port and protocol fields end level with the fourth octet.
    const int fieldWidth = 3 * kOctetStep + kOctetWidth;
    L_Eth_Port = Make<QLabel>(eth, "L_Eth_Port", kLabelLeft, 121, 112, 16);
    E_PORT = Make<QLineEdit>(eth, "E_PORT", kOctetLeft, 118, fieldWidth, kRowHeight);
    L_Eth_Protocol = Make<QLabel>(eth, "L_Eth_Protocol", kLabelLeft, 151, 112, 16);
    CB_Eth_Protocol =
        Make<QComboBox>(eth, "CB_Eth_Protocol", kOctetLeft, 148, fieldWidth, kRowHeight);
    for (const char* p : kProtocols)
        CB_Eth_Protocol->addItem(QString::fromLatin1(p));
}

// Warning marks, just right of the fields they concern; hidden while there is nothing to say.
void TFParGen::Build_Warning_Marks() {
    QGroupBox* n2k = groups_[kNmea2000];
    QGroupBox* eth = groups_[kEthernet];
    // The entries follow the order of the Mark enum, because marks_ is later indexed by it. A new
    // mark needs its place here, in the enum, and in the sizes of marks_ and of the texts array in
    // Update_Warnings.
    const struct {
        QWidget* parent;
        const char* name;
        QRect beside;
    } markPlaces[] = {
        {n2k, "I_Warn_TO_NMEA2000", E_TO_NMEA2000->geometry()},
        {n2k, "I_Warn_NMEA2000_FilterFECA", E_NMEA2000_FilterFECA->geometry()},
        {eth, "I_Warn_Eth_IP", octets_[3]->geometry()},
        {eth, "I_Warn_Eth_SM", octets_[7]->geometry()},
        {eth, "I_Warn_Eth_GAT", octets_[11]->geometry()},
        {eth, "I_Warn_PORT", E_PORT->geometry()},
        {title_, "I_Warn_Other", QRect(kClientWidth - 2 * kGroupLeft - 20, 4, 1, 16)},
    };
    const QIcon warnIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (size_t m = 0; m < marks_.size(); ++m) {
        const QRect& at = markPlaces[m].beside;
        // QRect::right() is the last pixel inside, so adding 2 leaves a one-pixel gap. For a
        // fourth octet that is 277 + 2 = 279, and the 14-pixel mark ends at 293, inside the
        // 296-pixel group. The height difference is halved to centre the mark on its field.
        auto* mark = Make<QToolButton>(markPlaces[m].parent, markPlaces[m].name, at.right() + 2,
                                       at.top() + (at.height() - 16) / 2, 14, 16);
        mark->setIcon(warnIcon);
        mark->setIconSize(QSize(14, 14));
        mark->setAutoRaise(true);
        // A click on a mark leaves the focus in the field being edited, and Tab skips the marks.
        mark->setFocusPolicy(Qt::NoFocus);
        mark->setAccessibleName(Tx(st_, kTxWarningMark));
        mark->hide();
        // The text is read from the tool tip at the moment of the click, so the box shows what
        // Update_Warnings last put there.
        connect(mark, &QToolButton::clicked, this,
                [this, mark] { MessageBox::information(this, mark->toolTip()); });
        marks_[m] = mark;
    }
}

void TFParGen::Build_Buttons() {
    // (296 - 8) / 2 = 144 for each button, with 8 pixels between them. The zero tops are
    // placeholders until RePosition_Objects puts the row under the last group.
    const int buttonWidth = (kGroupWidth - 8) / 2;
    Btn_OK = Make<QPushButton>(this, "Btn_OK", kGroupLeft, 0, buttonWidth, 28);
    Btn_Cancel =
        Make<QPushButton>(this, "Btn_Cancel", kGroupLeft + buttonWidth + 8, 0, buttonWidth, 28);
    Btn_OK->setIcon(Glyph_Icon(Glyph::Ok));
    Btn_Cancel->setIcon(Glyph_Icon(Glyph::Cancel));
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);
}

// Every edit marks the settings changed and brings the warnings up to date.
void TFParGen::Track_Changes() {
    // textChanged also fires when code sets a text, so filling the dialog counts as a change until
    // FormShow clears the flag.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    for (QCheckBox* c : {CB_En_Peer_NMEA2000, CB_NMEA2000_FilterFECA, CB_Eth_EN_GAT})
        connect(c, &QCheckBox::toggled, this, &TFParGen::On_Change);
    for (QComboBox* c : {CB_Baud_NMEA2000, CB_Eth_Protocol})
        connect(c, &QComboBox::currentIndexChanged, this, &TFParGen::On_Change);
    // The device type also decides whether the device ID row is shown, so a new choice needs a new
    // layout as well.
    connect(CB_Select_Device, &QComboBox::currentIndexChanged, this, [this] {
        On_Change();
        Move_GroupBoxs();
    });
}

void TFParGen::Set_Tab_Order() {
    // Tab goes down the fields as they are read, the gateway's check box before its address,
    // then OK and Cancel; the groups' collapse buttons come last, so focus starts in a field.
    std::vector<QWidget*> order = {
        CB_Select_Device,       CB_Baud_NMEA2000,      E_TO_NMEA2000,   CB_En_Peer_NMEA2000,
        CB_NMEA2000_FilterFECA, E_NMEA2000_FilterFECA, E_NMEA2000_DevID};
    // The first eight octets are the address and the mask; the last four follow the gateway's
    // check box.
    order.insert(order.end(), octets_.begin(), octets_.begin() + 8);
    order.push_back(CB_Eth_EN_GAT);
    order.insert(order.end(), octets_.begin() + 8, octets_.end());
    order.insert(order.end(), {E_PORT, CB_Eth_Protocol, Btn_OK, Btn_Cancel});
    for (int g = 0; g < 3; ++g)
        order.insert(order.end(), {collapse_[g], expande_[g]});
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Sets the captions and then refits the layout, so it can run again whenever the language changes.
void TFParGen::Set_Lang() {
    setWindowTitle(Tx(st_, kTxCommTitle));
    L_SW_Desc->setText(Tx(st_, kTxCommDescription));
    Btn_OK->setText(Tx(st_, kTxCommOk));
    Btn_Cancel->setText(Tx(st_, kTxCommCancel));
    groups_[kDevice]->setTitle(Tx(st_, kTxCommDeviceGroup));
    {
        // Without the blocker, clearing and refilling the list would call On_Change and mark the
        // settings changed though nobody edited them.
        const QSignalBlocker block(CB_Select_Device);
        CB_Select_Device->clear();
        // The position is the stored Device_Type: 0 for the jumper, 1 for the DIP switch.
        // RePosition_Objects also tests for 0 to hide the device ID row, so this order must stay.
        CB_Select_Device->addItem(Tx(st_, kTxDeviceTypeJumper));
        CB_Select_Device->addItem(Tx(st_, kTxDeviceTypeDipSwitch));
        CB_Select_Device->setCurrentIndex(-1); // no selection until the dialog is shown
    }
    groups_[kNmea2000]->setTitle(Tx(st_, kTxCommNmeaGroup));
    L_NMEA2000_Baud->setText(Tx(st_, kTxCommBaudrate));
    L_NMEA2000_TO->setText(Tx(st_, kTxCommDataTimeOut));
    CB_En_Peer_NMEA2000->setText(Tx(st_, kTxCommPeerToPeer));
    L_NMEA2000_DevID->setText(Tx(st_, kTxCommDeviceId));
    CB_NMEA2000_FilterFECA->setText(Tx(st_, kTxCommFecaFilter));
    groups_[kEthernet]->setTitle(Tx(st_, kTxCommEthernetGroup));
    L_Eth_IP->setText(Tx(st_, kTxCommIpAddress));
    L_Eth_SM->setText(Tx(st_, kTxCommSubnetMask));
    CB_Eth_EN_GAT->setText(Tx(st_, kTxCommGateway));
    L_Eth_Port->setText(Tx(st_, kTxCommPort));
    L_Eth_Protocol->setText(Tx(st_, kTxCommProtocol));
    for (QToolButton* b : collapse_)
        b->setToolTip(Tx(st_, kTxCommCollapseTip));
    for (QToolButton* b : expande_)
        b->setToolTip(Tx(st_, kTxCommExpandTip));
    // Last, because it measures the size hints of the captions just set.
    Fit_Texts();
}

void TFParGen::Fit_Texts() {
    // Each control keeps its designed place, moved right by its group's `shift` when it lies
    // right of the group's captions; a wider caption column or a longer caption widens the
    // groups and the window instead of being cut.
    const char* const kDesignX = "cf_design_x";
    auto designX = [kDesignX](QWidget* w) {
        // The first call records the built position and later ones reuse it. Moves therefore start
        // from the design each time, and repeated language changes do not add up or leave the
        // fields shifted after a long caption is gone.
        if (!w->property(kDesignX).isValid()) w->setProperty(kDesignX, w->x());
        return w->property(kDesignX).toInt();
    };
    // Gives the widest caption's hint and, on the way, makes each caption tall enough for its
    // font. A check box's hint includes its indicator.
    auto captionWidth = [](std::initializer_list<QWidget*> captions) {
        int widest = 0;
        for (QWidget* c : captions) {
            const QSize hint = c->sizeHint();
            c->resize(c->width(), std::max(kCaptionHeight, hint.height()));
            widest = std::max(widest, hint.width());
        }
        return widest;
    };
    auto place = [&](QGroupBox* group, std::initializer_list<QWidget*> captions, int fieldLeft) {
        const int widest = captionWidth(captions);
        // With fields at 150, captions up to 136 pixels fit and the shift is 0. A caption of 160
        // gives 10 + 160 + 4 - 150 = 24, so the fields move to 174.
        const int shift = std::max(0, kLabelLeft + widest + kCaptionGap - fieldLeft);
        for (QWidget* c : captions)
            c->resize(std::max(widest, fieldLeft - kCaptionGap - kLabelLeft), c->height());
        // Takes in the warning marks and the dots between octets, so they stay beside their
        // fields. The collapse and expand buttons move too, but get their final place further
        // down.
        for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (designX(w) >= fieldLeft) w->move(designX(w) + shift, w->y());
        return shift;
    };
    // The groups share one width, so the larger of the two shifts decides for all of them.
    int grow = std::max(
        place(groups_[kNmea2000],
              {L_NMEA2000_Baud, L_NMEA2000_TO, CB_NMEA2000_FilterFECA, L_NMEA2000_DevID},
              kFieldLeft),
        place(groups_[kEthernet], {L_Eth_IP, L_Eth_SM, CB_Eth_EN_GAT, L_Eth_Port, L_Eth_Protocol},
              kOctetLeft));
    // The check box across its group, and the device's names in their box.
    CB_En_Peer_NMEA2000->resize(
        std::max(CB_En_Peer_NMEA2000->sizeHint().width(), kGroupWidth - 2 * kLabelLeft + grow),
        CB_En_Peer_NMEA2000->height());
    // A check box of 300 pixels against the 276 available makes the groups at least 24 wider.
    grow = std::max(grow, CB_En_Peer_NMEA2000->width() - (kGroupWidth - 2 * kLabelLeft));
    grow = std::max(grow, CB_Select_Device->sizeHint().width() - (kGroupWidth - 2 * kLabelLeft));
    // Each group's title clear of its collapse button.
    for (QGroupBox* g : groups_)
        grow = std::max(grow, g->fontMetrics().horizontalAdvance(g->title()) + 40 - kGroupWidth);
    // OK and Cancel side by side, each as wide as the wider caption needs.
    const int buttonNeed =
        2 * std::max(Btn_OK->sizeHint().width(), Btn_Cancel->sizeHint().width()) + 8;
    // A need below the designed width gives a negative number, which max ignores, so the groups
    // never become narrower than kGroupWidth.
    grow = std::max(grow, buttonNeed - kGroupWidth);

    groupWidth_ = kGroupWidth + grow;
    CB_Select_Device->resize(groupWidth_ - 2 * kLabelLeft, CB_Select_Device->height());
    for (int g = 0; g < 3; ++g) {
        groups_[g]->resize(groupWidth_, groups_[g]->height());
        collapse_[g]->move(groupWidth_ - 24, collapse_[g]->y());
        expande_[g]->move(groupWidth_ - 24, expande_[g]->y());
    }
    title_->resize(groupWidth_ + 2 * kGroupLeft, title_->height());
    marks_[kMarkOther]->move(groupWidth_ - 20, marks_[kMarkOther]->y());
    const int buttonWidth = (groupWidth_ - 8) / 2;
    Btn_OK->setGeometry(kGroupLeft, Btn_OK->y(), buttonWidth, Btn_OK->height());
    Btn_Cancel->setGeometry(kGroupLeft + buttonWidth + 8, Btn_Cancel->y(), buttonWidth,
                            Btn_Cancel->height());
    // Applies the new width to the open groups and the fixed window size, which still have the old
    // one.
    RePosition_Objects();
}

void TFParGen::Collapse_Expand_Creation() {
    for (int g = 0; g < 3; ++g) {
        groupOpen_[g] = true;
        collapse_[g]->show();
        expande_[g]->hide();
    }
}

void TFParGen::Move_GroupBoxs() {
    RePosition_Objects();
}

void TFParGen::RePosition_Objects() {
    QGroupBox* dev = groups_[kDevice];
    QGroupBox* n2k = groups_[kNmea2000];
    QGroupBox* eth = groups_[kEthernet];

    dev->move(kGroupLeft, kDeviceGroupTop);
    dev->show();

    // No selection (-1) counts as a type with a device ID, so only index 0 hides the row.
    const bool withDevId = CB_Select_Device->currentIndex() != 0;
    L_NMEA2000_DevID->setVisible(withDevId);
    E_NMEA2000_DevID->setVisible(withDevId);
    // The lowest visible field sets the group's height: 157 + 22 + 15 = 194 with the device ID,
    // 124 + 22 + 15 = 161 without it.
    const QLineEdit* last = withDevId ? E_NMEA2000_DevID : E_NMEA2000_FilterFECA;

    // QRect::bottom() is the last pixel inside, so 1 is added to get the edge from which the gap
    // is measured.
    n2k->move(kGroupLeft, dev->geometry().bottom() + 1 + kGroupGap);
    // A collapsed group keeps the height Set_Group_Open gave it; resizing it here would open it
    // again.
    if (groupOpen_[kNmea2000])
        n2k->resize(groupWidth_, last->geometry().bottom() + 1 + kLastFieldMargin);
    n2k->show();

    eth->move(kGroupLeft, n2k->geometry().bottom() + 1 + kGroupGap);
    if (groupOpen_[kEthernet])
        eth->resize(groupWidth_, CB_Eth_Protocol->geometry().bottom() + 1 + kLastFieldMargin);
    eth->show();

    const int ethBottom = eth->geometry().bottom() + 1;
    Btn_OK->move(Btn_OK->x(), ethBottom + kButtonsGap);
    Btn_Cancel->move(Btn_Cancel->x(), ethBottom + kButtonsGap);
    // For the jumper type with all groups open and not widened, the device group spans 70 to 128,
    // NMEA 2000 134 to 295 and Ethernet 301 to 486. The buttons then start at 499 and the window
    // is 312 by 540.
    setFixedSize(groupWidth_ + 2 * kGroupLeft, ethBottom + kBottomMargin);
}

void TFParGen::Set_Group_Open(Group g, bool open) {
    // For the NMEA 2000 and Ethernet groups the expanded height is provisional: Move_GroupBoxs
    // below sets the full one. Rows not hidden in the switch are clipped by the reduced height of
    // the group.
    groups_[g]->resize(groupWidth_, open ? kExpandedHeight : kCollapsedHeight);
    switch (g) {
    case kDevice:
        CB_Select_Device->setVisible(open);
        break;
    case kNmea2000:
        L_NMEA2000_Baud->setVisible(open);
        CB_Baud_NMEA2000->setVisible(open);
        break;
    case kEthernet:
        L_Eth_IP->setVisible(open);
        break;
    }
    collapse_[g]->setVisible(open);
    expande_[g]->setVisible(!open);
    // Must be set before Move_GroupBoxs, which reads it to decide which groups get their full
    // height.
    groupOpen_[g] = open;
    Move_GroupBoxs();
}

void TFParGen::Btn_GB_Collapse(Group g) {
    Set_Group_Open(g, false);
}
void TFParGen::Btn_GB_Expande(Group g) {
    Set_Group_Open(g, true);
}

void TFParGen::On_Change() {
    isChange_ = true;
    Update_Warnings();
}

QLineEdit* TFParGen::Field_Of(ParGenField field) const {
    switch (field) {
    case ParGenField::TimeOutData:
        return E_TO_NMEA2000;
    case ParGenField::TimeOutFeca:
        return E_NMEA2000_FilterFECA;
    case ParGenField::DeviceId:
        return E_NMEA2000_DevID;
    case ParGenField::Port:
        return E_PORT;
    default:
        break;
    }
    // The octets lie in the fields' order: the address, the mask, the gateway.
    const int octet = static_cast<int>(field) - static_cast<int>(ParGenField::Ip1);
    // Octet 0 is the first of the address and octet 11 the last of the gateway. Anything outside
    // that range gives null, and callers must allow for it.
    if (octet >= 0 && octet < static_cast<int>(octets_.size())) return octets_[size_t(octet)];
    return nullptr;
}

// Address_Of comes first so that the four octets of an address can share one mark. The device ID
// has no case here, so its messages go to the mark in the title strip.
TFParGen::Mark TFParGen::Mark_Of(ParGenField field) {
    switch (Address_Of(field)) {
    case ParGenField::TimeOutData:
        return kMarkTimeOut;
    case ParGenField::TimeOutFeca:
        return kMarkFeca;
    case ParGenField::Ip:
        return kMarkIp;
    case ParGenField::SubnetMask:
        return kMarkMask;
    case ParGenField::Gateway:
        return kMarkGateway;
    case ParGenField::Port:
        return kMarkPort;
    default:
        return kMarkOther;
    }
}

void TFParGen::Update_Warnings() {
    // One snapshot feeds all the checks, so the marks, the tints and warnings_ describe the same
    // values.
    const ParGenSettings s = Settings();
    warnings_ = ParGen_Warnings(s);
    for (ConfigWarning& w : Image_Warnings(s))
        warnings_.push_back(std::move(w));

    std::array<QStringList, 7> texts;
    // A value its check refuses is marked while it is typed, its field tinted, beside the
    // warnings about the others; OK still reports the first of them.
    std::vector<QLineEdit*> refused;
    for (const ParGenFieldError& e : ParGen_Field_Errors(s)) {
        texts[Mark_Of(e.field)] << Tx(st_, e.message);
        if (QLineEdit* field = Field_Of(e.field)) {
            refused.push_back(field);
            // With several errors on one field the last message stays in its tool tip, while the
            // mark lists them all.
            field->setToolTip(Tx(st_, e.message));
        }
    }
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        const bool wrong = std::find(refused.begin(), refused.end(), field) != refused.end();
        // Only a field whose state has flipped gets a new palette. A field not yet marked has no
        // such property, which reads as false.
        if (field->property(kRefusedValue).toBool() == wrong) continue;
        field->setProperty(kRefusedValue, wrong);
        QPalette p = field->palette();
        p.setColor(QPalette::Base, wrong ? QColor(0xFF, 0xDD, 0xDD)
                                         : QApplication::palette(field).color(QPalette::Base));
        field->setPalette(p);
        if (!wrong) field->setToolTip(QString());
    }
    for (const ConfigWarning& w : warnings_)
        texts[Mark_Of(w.field)] << QStr(Config_Warning_Text(w, &st_.Texts));
    for (size_t m = 0; m < marks_.size(); ++m) {
        const QString tip = texts[m].join('\n');
        marks_[m]->setToolTip(tip);
        marks_[m]->setAccessibleDescription(tip);
        marks_[m]->setVisible(!tip.isEmpty());
    }
}

// Gives the texts exactly as typed, valid or not; checking is left to the caller. A list without a
// selection reports -1, which becomes 0 here. The device ID is read even while its row is hidden.
ParGenSettings TFParGen::Settings() const {
    ParGenSettings s;
    s.Device_Type = std::max(0, CB_Select_Device->currentIndex());
    s.BaudRateCAN = std::max(0, CB_Baud_NMEA2000->currentIndex());
    s.TimeOut_Data = E_TO_NMEA2000->text().toStdString();
    s.Peer_to_Peer = CB_En_Peer_NMEA2000->isChecked();
    s.NMEA2000_DEVICE_ID = E_NMEA2000_DevID->text().toStdString();
    s.Filter_FECA = CB_NMEA2000_FilterFECA->isChecked();
    s.TimeOut_FECA = E_NMEA2000_FilterFECA->text().toStdString();
    for (size_t i = 0; i < 4; ++i) {
        s.IP[i] = octets_[i]->text().toStdString();
        s.SN[i] = octets_[4 + i]->text().toStdString();
        s.GAT[i] = octets_[8 + i]->text().toStdString();
    }
    s.EN_GAT = CB_Eth_EN_GAT->isChecked();
    s.PORT = E_PORT->text().toStdString();
    s.Protocol = std::max(0, CB_Eth_Protocol->currentIndex());
    return s;
}

// Each setter that changes a value fires On_Change, so the dialog counts as changed afterwards. A
// caller loading values must clear isChange_ itself, as FormShow does.
void TFParGen::Set_Settings(const ParGenSettings& in) {
    const ParGenSettings s = Settings_As_Shown(in);
    CB_Select_Device->setCurrentIndex(s.Device_Type);
    CB_Baud_NMEA2000->setCurrentIndex(s.BaudRateCAN);
    E_TO_NMEA2000->setText(QStr(s.TimeOut_Data));
    CB_En_Peer_NMEA2000->setChecked(s.Peer_to_Peer);
    E_NMEA2000_DevID->setText(QStr(s.NMEA2000_DEVICE_ID));
    CB_NMEA2000_FilterFECA->setChecked(s.Filter_FECA);
    E_NMEA2000_FilterFECA->setText(QStr(s.TimeOut_FECA));
    for (size_t i = 0; i < 4; ++i) {
        octets_[i]->setText(QStr(s.IP[i]));
        octets_[4 + i]->setText(QStr(s.SN[i]));
        octets_[8 + i]->setText(QStr(s.GAT[i]));
    }
    CB_Eth_EN_GAT->setChecked(s.EN_GAT);
    E_PORT->setText(QStr(s.PORT));
    CB_Eth_Protocol->setCurrentIndex(s.Protocol);
}

void TFParGen::FormShow() {
    ParGenSettings s;
    loadError_.clear();
    // Taken before reading: a write in between makes OK ask, never pass unnoticed.
    shown_ = Take_Fingerprint(st_.ParGenFile);
    if (!File_Missing(st_.ParGenFile)) {
        // A file that cannot be read leaves the defaults in the fields.
        if (FileStatus err = Read_ParGen(st_.ParGenFile, s)) loadError_ = QStr(err->Describe());
    } else {
        // No settings yet (a new configuration): defaults its device type does not warn about.
        s = New_Configuration_Settings();
    }
    Set_Settings(s);
    // Needed even though the device list triggers a layout: it signals only when its index really
    // changes.
    Move_GroupBoxs();
    // Only after Set_Settings, whose setters raise the flag.
    isChange_ = false;
    // Refreshes the marks even when the loaded values equal those already shown, in which case no
    // control has signalled.
    Update_Warnings();
}

void TFParGen::Report_Load_Error() {
    if (loadError_.isEmpty()) return;
    // Copied and cleared before the box opens, so one failed load is reported once.
    const QString message = loadError_;
    loadError_.clear();
    MessageBox::error(this, message);
}

void TFParGen::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Loading again then would throw away the user's edits.
    if (!e->spontaneous()) {
        FormShow();
        CB_Select_Device->setFocus(Qt::OtherFocusReason); // the first field, not a group's button
        Centre_And_Report(
            this, loadError_.isEmpty() ? std::function<void()>() : [this] { Report_Load_Error(); });
    }
    QDialog::showEvent(e);
}

bool TFParGen::Controllo_Dati() {
    // The cf:: prefix is required: inside the class the plain name means this method. The free
    // function gives the text number of the first failure, or nothing when all values pass.
    if (std::optional<int> text = cf::Controllo_Dati(Settings())) {
        MessageBox::error(this, Tx(st_, *text));
        return false;
    }
    return true;
}

void TFParGen::Btn_OKClick() {
    // Each early return leaves the dialog open with the values as typed.
    if (!Controllo_Dati()) return;
    // Passes the fingerprint taken when the fields were filled, so that a file changed since then
    // can be noticed before it is replaced. The settings are read from the controls when the write
    // runs.
    if (!Write_Asking_Overwrite(this, st_, st_.ParGenFile, shown_,
                                [&] { return Write_ParGen(Settings(), st_.ParGenFile); }))
        return;
    // Does not pass through reject, so no question about discarding follows a successful write.
    accept();
}

void TFParGen::Btn_CancelClick() {
    reject();
}

// Returning without calling QDialog::reject is what keeps the dialog open.
void TFParGen::reject() {
    if (!Confirm_Discard(this, st_, isChange_)) return;
    QDialog::reject();
}

bool TFParGen::eventFilter(QObject* watched, QEvent* e) {
    // Compares the typed text, not the key code, so the dot of the numeric keypad counts too. A
    // pasted text containing dots is not caught here.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == ".") {
        auto it = std::find(octets_.begin(), octets_.end(), watched);
        if (it != octets_.end()) {
            // A dot in the fourth address octet moves on to the first mask octet. In the last
            // gateway octet, or when the next field is disabled or hidden, the dot is swallowed
            // and the focus stays.
            if (it + 1 != octets_.end()) {
                QLineEdit* next = *(it + 1);
                // With the Tab reason a QLineEdit selects its whole text, so the next digits
                // replace the old octet.
                if (next->isEnabled() && next->isVisible()) next->setFocus(Qt::TabFocusReason);
            }
            return true; // the dot never reaches the field
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace cf::ui
