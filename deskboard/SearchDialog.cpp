/*
 * Builds a small window of fixed size whose search box works directly on the board's own table, so
 * a match needs no handing back when the window closes. The data module is held by reference and
 * must outlive the dialog.
 */
#include "deskboard/SearchDialog.h"
#include <core/Schema.h>

#include "deskboard/DataModule.h"

#include <ui/IncrementalSearchBox.h>
#include <ui/PictureMaskValidator.h>

#include <QLabel>
#include <QPushButton>

namespace deskboard {

SearchDialog::SearchDialog(DataModule& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmSearch"));
    buildUi();
}

QString SearchDialog::nameMask()
{
    return QStringLiteral("*[&[*?]*[{#, ,.,;,,;;,:,;[,;],(,),}]]");
}

void SearchDialog::buildUi()
{
    setWindowTitle(QStringLiteral("Search Tool"));
    setFixedSize(330, 190);

    // Each label gets the dialog as its parent, which deletes it; the returned pointer matters
    // only where the font is changed below.
    const auto label = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 18);
        return l;
    };
    label(QStringLiteral("1. Enter 2 or 3 letters of person's name"), 16, 12, 300);

    m_nameBox = new ui::IncrementalSearchBox(this);
    m_nameBox->setObjectName(QStringLiteral("wwIncrementalSearch1"));
    m_nameBox->setGeometry(16, 36, 200, 24);
    m_nameBox->setSearchSource(&m_dm.inOutTable, core::Field::EmpName);
    // Case counts in the comparison, so "SMI" does not match "Smith".
    m_nameBox->setCaseSensitive(true);
    m_nameBox->setAccessibleName(QStringLiteral("Person's name"));
    m_nameBox->setShowMatchText(true);
    // The box is the validator's parent, so the validator is deleted along with it.
    m_nameBox->setValidator(new ui::PictureMaskValidator(nameMask(), m_nameBox));

    label(QStringLiteral("Case Sensitive !"), 224, 40, 100);
    label(QStringLiteral("Capitalize first letter entered automatically"), 16, 66, 300);
    label(QStringLiteral("2. Press"), 16, 96, 52);
    QLabel* enter = label(QStringLiteral(" <Enter> "), 68, 96, 64);
    QFont bold = enter->font();
    bold.setBold(true);
    enter->setFont(bold);
    label(QStringLiteral("key to return !"), 134, 96, 150);

    m_cancelButton = new QPushButton(QStringLiteral("     &Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_cancelButton->setGeometry(115, 140, 100, 28);
    // The default button: Enter in the box closes the window.
    m_cancelButton->setDefault(true);
    // The button rejects and nothing here accepts, so the result of the dialog does not tell
    // whether a name was found.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    m_nameBox->setFocus();
}

} // namespace deskboard
