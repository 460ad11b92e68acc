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
    openAndFindUser();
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

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);

    // The icon is drawn only when the window is shown: a user who is In never
    // pays for it.
    m_questionIcon = new QLabel(m_panel);
    m_questionIcon->setObjectName(QStringLiteral("Image1"));
    m_questionIcon->setFixedSize(32, 32);

    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(m_panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        return l;
    };
    m_heading = label("Label1", QStringLiteral("You are currently signed out as :"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_statusLabel = label("Label2", QString());
    m_statusLabel->setAlignment(Qt::AlignCenter);
    QFont statusFont = m_statusLabel->font();
    statusFont.setBold(true);
    m_statusLabel->setFont(statusFont);
    m_okHint = label(
        "Label3", QStringLiteral("- Click  \"OK\"  to have the Reminder check you back  \"In\""));
    m_cancelHint = label("Label4", QStringLiteral("- Click  \"Cancel\"  to remain checked out"));
    // Each hint is one phrase: it keeps to one line, in a smaller font where
    // the window's fixed width asks for it, rather than wrap in the middle.
    const int room = width() - 2 * kMargin - 2 * m_panel->frameWidth();
    for (QLabel* hint : {m_okHint, m_cancelHint})
        fitOnOneLine(hint, room);

    m_okButton = new QPushButton(QStringLiteral("Ok"), m_panel);
    m_okButton->setObjectName(QStringLiteral("BitBtn2"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), m_panel);
    m_cancelButton->setObjectName(QStringLiteral("BitBtn1"));
    setTabOrder(m_okButton, m_cancelButton);
    connect(m_okButton, &QPushButton::clicked, this, &ReminderDialog::okChosen);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReminderDialog::cancelChosen);

    auto* heading = new QHBoxLayout;
    heading->addWidget(m_questionIcon, 0, Qt::AlignTop);
    heading->addWidget(m_heading, 1);
    heading->addSpacing(32); // keeps the heading centred on the window
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addSpacing(16);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->addLayout(heading);
    column->addWidget(m_statusLabel);
    column->addWidget(m_okHint);
    column->addWidget(m_cancelHint);
    column->addStretch();
    column->addLayout(buttons);

    // The question is not left open for ever: after two minutes the program
    // ends and the user stays signed out.
    m_timeLimit = new QTimer(this);
    m_timeLimit->setObjectName(QStringLiteral("Timer1"));
    m_timeLimit->setInterval(kTimeLimitMs);
    connect(m_timeLimit, &QTimer::timeout, this, &ReminderDialog::timeLimitReached);
    m_timeLimit->start();
}

QString ReminderDialog::readLogonName()
{
    const QString name = platform::logonName();
    // The name is read into room for 24 characters; a longer one does not
    // fit, so no name is read at all.
    if (name.size() > kLogonNameRoom)
        return {};
    return name;
}

void ReminderDialog::openAndFindUser()
{
    ui::restoreNormalCursor();
    try {
        m_dm.inOutTable.open();
    } catch (const std::exception&) {
        m_timeLimit->stop();
        ui::MessageBox::information(QStringLiteral(
            "Error opening  InOut.dat  database table\r\r1. Make sure the \"Wakenote.exe\" file is "
            "in the Whereboard folder\r2. Make sure users have full network permissions to all of "
            "the Whereboard files"));
        m_dm.closeAll();
        m_dm.end.request(1);
        return;
    }
    findTheUser();
}

void ReminderDialog::findTheUser()
{
    m_dm.logonName = readLogonName().toUpper();
    if (m_dm.locateUser()) {
        m_statusLabel->setText(m_dm.inOutTable.asString(core::Field::Situation).toUpper());
        m_dm.displayName = m_dm.inOutTable.asString(core::Field::EmpName);
        // Already In: the program ends without a word.
        if (m_statusLabel->text() == QLatin1String("IN"))
            closeWindow();
        return;
    }
    hide();
    m_timeLimit->stop();
    ui::MessageBox::information(QStringLiteral(
        "The \"Reminder\" cannot find this individual's name !\r\rPlease make sure this employee "
        "has been added to the receptionist's program !"));
    m_dm.closeAll();
    m_dm.end.request(1);
}

void ReminderDialog::okChosen()
{
    if (m_dm.isCheckingIn() || m_dm.end.isRequested())
        return;
    try {
        // Stored, or a nameless history row left out by the guard, or the
        // person gone from the board meanwhile: either way the program ends.
        m_dm.checkUserIn();
    } catch (const std::exception& e) {
        // The return could not be stored: the error handler says so and
        // ends the program; neither the history row nor the row was written.
        m_timeLimit->stop();
        hide();
        m_dm.endAfterError(e);
        return;
    }
    closeWindow();
}

void ReminderDialog::cancelChosen()
{
    closeWindow();
}

void ReminderDialog::closeWindow()
{
    hide();
    closeTablesAndEnd();
}

void ReminderDialog::closeTablesAndEnd()
{
    m_timeLimit->stop();
    m_dm.closeAll();
    m_dm.end.request(0);
}

void ReminderDialog::timeLimitReached()
{
    giveUp();
}

void ReminderDialog::sessionEnding()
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
        ui::MessageBox::withdrawOpenQuestion();
        return;
    }
    closeWindow();
}

void ReminderDialog::answerUnattended()
{
    const QString asked = QStringList{m_heading->text(), m_statusLabel->text(), m_okHint->text(),
                                      m_cancelHint->text()}
                              .join(QLatin1Char('\n'));
    std::fprintf(stderr, "message: OkCancel: %s\nanswered: Cancel\n", qPrintable(asked));
    std::fflush(stderr);
    cancelChosen();
}

void ReminderDialog::showEvent(QShowEvent* event)
{
    if (m_questionIcon->pixmap().isNull())
        m_questionIcon->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    QDialog::showEvent(event);
}

void ReminderDialog::closeEvent(QCloseEvent* event)
{
    closeTablesAndEnd();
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
