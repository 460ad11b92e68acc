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

    const auto label = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 18);
        return l;
    };
    label(QStringLiteral("1. Enter 2 or 3 letters of person's name"), 16, 12, 300);

    wwIncrementalSearch1 = new ui::IncrementalSearchBox(this);
    wwIncrementalSearch1->setObjectName(QStringLiteral("wwIncrementalSearch1"));
    wwIncrementalSearch1->setGeometry(16, 36, 200, 24);
    wwIncrementalSearch1->setSearchSource(&m_dm.inOutTable, core::Field::EmpName);
    wwIncrementalSearch1->setCaseSensitive(true);
    wwIncrementalSearch1->setAccessibleName(QStringLiteral("Person's name"));
    wwIncrementalSearch1->setShowMatchText(true);
    wwIncrementalSearch1->setValidator(
        new ui::PictureMaskValidator(nameMask(), wwIncrementalSearch1));

    label(QStringLiteral("Case Sensitive !"), 224, 40, 100);
    label(QStringLiteral("Capitalize first letter entered automatically"), 16, 66, 300);
    label(QStringLiteral("2. Press"), 16, 96, 52);
    QLabel* enter = label(QStringLiteral(" <Enter> "), 68, 96, 64);
    QFont bold = enter->font();
    bold.setBold(true);
    enter->setFont(bold);
    label(QStringLiteral("key to return !"), 134, 96, 150);

    btnCancel = new QPushButton(QStringLiteral("     &Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(115, 140, 100, 28);
    // The default button: Enter in the box closes the window.
    btnCancel->setDefault(true);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    wwIncrementalSearch1->setFocus();
}

} // namespace deskboard
