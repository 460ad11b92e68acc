/*
 * Holds the user in a modal window until a name has been typed, then confirms and stores it.
 * okClicked writes through choicesEditTable on one connection and reads back through choicesTable
 * on the other, so the main window's caption comes from the stored row. Both ways of dismissing
 * the window, reject and closeEvent, depend on hasName.
 */
#include "deskboard/CompanyNameDialog.h"
#include <core/Schema.h>

#include "deskboard/DataModule.h"

#include <platform/ScreenDpi.h>
#include <ui/MessageBox.h>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace deskboard {

CompanyNameDialog::CompanyNameDialog(DataModule& dm, QWidget* mainWindow)
    : QDialog(mainWindow), m_dm(dm), m_mainWindow(mainWindow)
{
    buildUi();
}

void CompanyNameDialog::buildUi()
{
    setObjectName(QStringLiteral("frmCompanyName"));
    setWindowTitle(QStringLiteral("Company Name"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(true);
    if (platform::isMoreThan96Dpi())
        setFixedSize(401, 241);
    else
        setFixedSize(313, 199);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Before you begin"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading, 0, Qt::AlignHCenter);

    // "Please enter your [picture] name !": the picture stands in the gap.
    auto* sentence = new QHBoxLayout;
    sentence->addStretch();
    sentence->addWidget(new QLabel(QStringLiteral("Please enter your"), this));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
    sentence->addWidget(picture);
    sentence->addWidget(new QLabel(QStringLiteral("name !"), this));
    sentence->addStretch();
    layout->addLayout(sentence);

    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("Edit1"));
    // Counts blanks too, since trimming happens only when the text is read.
    m_nameBox->setMaxLength(32);
    m_nameBox->setAccessibleName(QStringLiteral("Company Name"));
    layout->addWidget(m_nameBox);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);
    layout->addWidget(m_okButton, 0, Qt::AlignHCenter);
    connect(m_okButton, &QPushButton::clicked, this, &CompanyNameDialog::okClicked);
}

bool CompanyNameDialog::hasName() const
{
    return !m_nameBox->text().trimmed().isEmpty();
}

void CompanyNameDialog::okClicked()
{
    const QString name = m_nameBox->text().trimmed();
    if (name.isEmpty()) {
        m_nameBox->clear();
        return;
    }
    engine::Table& choices = m_dm.choicesEditTable;
    // The first row is put into edit mode and filled before the question is asked, so a no has to
    // cancel the edit before the table is closed.
    choices.open();
    choices.first();
    choices.edit();
    choices.setValue(core::Field::CompanyName, name);
    if (!ui::MessageBox::confirmYesNo(QStringLiteral("Display \"") + name +
                                      QStringLiteral("\" as your company name?"))) {
        choices.cancel();
        choices.close();
        m_nameBox->clear();
        return;
    }
    // Posting has to come before the refresh below, which lets the other cursor pick up the new
    // name.
    choices.post();
    choices.close();

    engine::Table& shown = m_dm.choicesTable;
    shown.open();
    shown.refresh();
    shown.first();
    const QString company = shown.asString(core::Field::CompanyName);
    // The window pointer may be null, in which case the name is stored without setting a caption.
    // An empty stored name gives the program's own title.
    if (m_mainWindow)
        m_mainWindow->setWindowTitle(company.isEmpty() ? QStringLiteral(" Whereboard")
                                                       : QStringLiteral("   ") + company);
    shown.close();
    accept();
}

// Unattended, this returns Rejected without opening the window or storing anything.
int CompanyNameDialog::exec()
{
    if (!ui::MessageBox::isUnattended())
        return QDialog::exec();
    ui::MessageBox::inputBox(windowTitle(),
                             QStringLiteral("Before you begin\rPlease enter your company name !"),
                             QString());
    return QDialog::Rejected;
}

// Escape arrives here as well. With text in the box the dialog closes as Rejected, and the name is
// not stored, as only okClicked does that.
void CompanyNameDialog::reject()
{
    if (hasName())
        QDialog::reject();
}

// Ignoring the event keeps the window open when its close button is used on an empty box.
void CompanyNameDialog::closeEvent(QCloseEvent* event)
{
    if (hasName())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace deskboard
