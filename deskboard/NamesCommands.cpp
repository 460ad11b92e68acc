#include "deskboard/NamesCommands.h"

#include "deskboard/BoardWindow.h"
#include "deskboard/AddNamesDialog.h"
#include "deskboard/SearchDialog.h"
#include "deskboard/DataModule.h"
#include "deskboard/EditNamesDialog.h"

#include <platform/ScreenDpi.h>
#include <ui/DataGrid.h>
#include <ui/MessageBox.h>

#include <QAction>

namespace deskboard {

NamesCommands::NamesCommands(BoardWindow& form) : QObject(&form), f(form)
{
    const auto serve = [this](const char* name, void (NamesCommands::*handler)()) {
        if (QAction* a = f.menuAction(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, handler);
            a->setEnabled(true);
        }
    };
    serve("AddNamesManually1", &NamesCommands::AddNamesManually1Click);
    serve("ImportNamesfromCSVFile1", &NamesCommands::ImportNamesfromCSVFile1Click);
    serve("RemoveName1", &NamesCommands::RemoveName1Click);
    serve("EditCurrentNames1", &NamesCommands::EditCurrentNames1Click);
    serve("Search1", &NamesCommands::Search1Click);
}

QString NamesCommands::importNamesPage()
{
    return QStringLiteral("https://www.example.com/whereboard/import-names");
}

void NamesCommands::AddNamesManually1Click()
{
    f.Timer1.stop();
    f.timerShutDown.stop();
    ui::MessageBox::information(QStringLiteral(
        "Adding names is an easy, 1 time task ...\r\rFor your convenience, after adding the first "
        "employee's name, you will\rthen be able to add more than one name  at  a  time !"));
    ui::MessageBox::information(
        QStringLiteral("When adding names you can also add the individual's phone extension to "
                       "their \"display name\" !\r\rAn example might be:  ") +
        sampleDisplayName());
    {
        // A new person starts with the caption of the first status entry.
        QString inStatus = f.mainMenuEvents[0]->text();
        inStatus.remove(QLatin1Char('&'));
        AddNamesDialog window(f.dm, inStatus, &f);
        if (platform::isMoreThan96Dpi())
            window.setFixedSize(632, 485);
        window.exec();
    }
    f.Timer1.start();
    f.timerShutDown.start();
}

void NamesCommands::ImportNamesfromCSVFile1Click()
{
    // Spelled out with a blank between the characters, as the message has
    // always shown it.
    const QString page = importNamesPage();
    QStringList characters;
    for (const QChar c : page)
        characters << QString(c);
    ui::MessageBox::information(
        QStringLiteral("To import employee names from a \"CSV\" file please visit:\r\r") +
        characters.join(QLatin1Char(' ')));
}

void NamesCommands::RemoveName1Click()
{
    f.Timer1.stop();
    engine::Table& board = f.dm.mainTblInOut1;
    // With nobody on the board there is nobody to ask about.
    if (!board.isActive() || board.rowId() < 0) {
        f.Timer1.start();
        return;
    }
    const QString name = board.asString(QStringLiteral("EmpName"));
    if (!ui::MessageBox::confirmYesNo(QStringLiteral("Completely remove ") + name +
                                      QStringLiteral(" ?"))) {
        f.theGrid->selectVisualColumn(0);
        f.Timer1.start();
        return;
    }
    try {
        f.theGrid->discardPendingEdit();
        board.remove();
    } catch (const std::exception&) {
        // Another program holds the table; the receptionist tries again.
        ui::MessageBox::information(QStringLiteral("Cannot delete employee yet ... database is "
                                                   "busy!   Please try again in a few seconds !"));
        f.Timer1.start();
        return;
    }
    f.Timer1.start();
    f.timerPreCheck.start();
    f.theGrid->selectVisualColumn(0);
}

void NamesCommands::EditCurrentNames1Click()
{
    f.Timer1.stop();
    {
        EditNamesDialog window(f.dm, &f);
        window.exec();
    }
    f.Timer1.start();
}

void NamesCommands::Search1Click()
{
    f.Timer1.stop();
    {
        SearchDialog window(f.dm, &f);
        window.exec();
    }
    f.theGrid->setFocus();
    f.theGrid->selectVisualColumn(0);
    f.Timer1.start();
}

} // namespace deskboard
