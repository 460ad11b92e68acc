#include "ReminderDialog.h"

#include "DataModule.h"

#include <core/Schema.h>
#include <platform/LogonName.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace wakenote {

namespace {

const int kMargin = 8;

void fitOnOneLine(QLabel* label, int width)
{
    QFont font = label->font();
    if (font.pixelSize() <= 0)
        font.setPixelSize(QFontInfo(font).pixelSize());
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(label->text()) > width)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

} // namespace

ReminderDialog::ReminderDialog(DataModule& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    buildUi();
    FormCreate();
}

ReminderDialog::~ReminderDialog() = default;

void ReminderDialog::buildUi()
{
    setObjectName(QStringLiteral("frmWakenote"));
    setWindowTitle(QStringLiteral(" Confirm"));
    // A dialog border without border icons: no system menu and no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(316, 167);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel1);

    // The icon is drawn only when the window is shown: a user who is In never
    // pays for it.
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);

    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(Panel1);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("You are currently signed out as :"));
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = label("Label2", QString());
    Label2->setAlignment(Qt::AlignCenter);
    QFont statusFont = Label2->font();
    statusFont.setBold(true);
    Label2->setFont(statusFont);
    Label3 = label("Label3",
                   QStringLiteral("- Click  \"OK\"  to have the Reminder check you back  \"In\""));
    Label4 = label("Label4", QStringLiteral("- Click  \"Cancel\"  to remain checked out"));
    // Each hint is one phrase: it keeps to one line, in a smaller font where
    // the window's fixed width asks for it, rather than wrap in the middle.
    const int room = width() - 2 * kMargin - 2 * Panel1->frameWidth();
    for (QLabel* hint : {Label3, Label4})
        fitOnOneLine(hint, room);

    BitBtn2 = new QPushButton(QStringLiteral("Ok"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    setTabOrder(BitBtn2, BitBtn1);
    connect(BitBtn2, &QPushButton::clicked, this, &ReminderDialog::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &ReminderDialog::BitBtn1Click);

    auto* heading = new QHBoxLayout;
    heading->addWidget(Image1, 0, Qt::AlignTop);
    heading->addWidget(Label1, 1);
    heading->addSpacing(32); // keeps the heading centred on the window
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addSpacing(16);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->addLayout(heading);
    column->addWidget(Label2);
    column->addWidget(Label3);
    column->addWidget(Label4);
    column->addStretch();
    column->addLayout(buttons);

    // The question is not left open for ever: after two minutes the program
    // ends and the user stays signed out.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimeLimitMs);
    connect(Timer1, &QTimer::timeout, this, &ReminderDialog::Timer1Timer);
    Timer1->start();
}

QString ReminderDialog::WinUserName()
{
    const QString name = platform::logonName();
    // The name is read into room for 24 characters; a longer one does not
    // fit, so no name is read at all.
    if (name.size() > kLogonNameRoom)
        return {};
    return name;
}

void ReminderDialog::FormCreate()
{
    ui::restoreNormalCursor();
    try {
        m_dm.inOutTable.open();
    } catch (const std::exception&) {
        Timer1->stop();
        ui::MessageBox::information(QStringLiteral(
            "Error opening  InOut.dat  database table\r\r1. Make sure the \"Wakenote.exe\" file is "
            "in the Whereboard folder\r2. Make sure users have full network permissions to all of "
            "the Whereboard files"));
        m_dm.closeAll();
        m_dm.end.request(1);
        return;
    }
    FindTheUser();
}

void ReminderDialog::FindTheUser()
{
    m_dm.logonName = WinUserName().toUpper();
    if (m_dm.locateUser()) {
        Label2->setText(m_dm.inOutTable.asString(core::Field::Situation).toUpper());
        m_dm.displayName = m_dm.inOutTable.asString(core::Field::EmpName);
        // Already In: the program ends without a word.
        if (Label2->text() == QLatin1String("IN"))
            closeWindow();
        return;
    }
    hide();
    Timer1->stop();
    ui::MessageBox::information(QStringLiteral(
        "The \"Reminder\" cannot find this individual's name !\r\rPlease make sure this employee "
        "has been added to the receptionist's program !"));
    m_dm.closeAll();
    m_dm.end.request(1);
}

void ReminderDialog::BitBtn2Click()
{
    if (m_dm.isCheckingIn() || m_dm.end.isRequested())
        return;
    try {
        m_dm.CheckUserIn();
    } catch (const std::exception& e) {
        // The return could not be stored: the error handler says so and
        // ends the program; neither the history row nor the row was written.
        Timer1->stop();
        hide();
        m_dm.AppException(e);
        return;
    }
    closeWindow();
}

void ReminderDialog::BitBtn1Click()
{
    closeWindow();
}

void ReminderDialog::closeWindow()
{
    hide();
    FormClose();
}

void ReminderDialog::FormClose()
{
    Timer1->stop();
    m_dm.closeAll();
    m_dm.end.request(0);
}

void ReminderDialog::Timer1Timer()
{
    giveUp();
}

void ReminderDialog::WMQueryEndSession()
{
    giveUp();
}

void ReminderDialog::giveUp()
{
    if (m_dm.end.isRequested())
        return;
    if (m_dm.isCheckingIn()) {
        // The comments question is open. Withdraw it; the return to In then
        // completes with the comments kept, and "Ok" ends the program.
        m_dm.timeRanOut = true;
        ui::MessageBox::withdrawOpenQuestion();
        return;
    }
    closeWindow();
}

void ReminderDialog::answerUnattended()
{
    const QString asked =
        QStringList{Label1->text(), Label2->text(), Label3->text(), Label4->text()}.join(
            QLatin1Char('\n'));
    std::fprintf(stderr, "message: OkCancel: %s\nanswered: Cancel\n", qPrintable(asked));
    std::fflush(stderr);
    BitBtn1Click();
}

void ReminderDialog::showEvent(QShowEvent* event)
{
    if (Image1->pixmap().isNull())
        Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    QDialog::showEvent(event);
}

void ReminderDialog::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void ReminderDialog::keyPressEvent(QKeyEvent* event)
{
    // "Cancel" is not bound to Escape: a stray key press at log-on must not
    // decide for the user.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace wakenote
