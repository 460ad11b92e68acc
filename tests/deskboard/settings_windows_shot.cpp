// Takes pictures of the sign-out choices editor and the colour selector for
// the documentation. Runs in a data folder (its working directory), made with
// "boardsetup FOLDER --demo", with the offscreen platform and
// WHEREBOARD_UNATTENDED=1 (a new folder's company-name question is passed by):
//   settings_windows_shot docs/event-titles.png docs/color-selector.png
#include <support/ChildByName.h>

#include <deskboard/BoardWindow.h>
#include <deskboard/ColorSelectorDialog.h>
#include <deskboard/DataModule.h>
#include <deskboard/EventTitlesDialog.h>
#include <ui/Application.h>

#include <QPushButton>
#include <QTest>

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("WhereboardShots"));
    QCoreApplication::setApplicationName(QStringLiteral("settings_windows_shot"));
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    deskboard::DataModule dm;
    deskboard::BoardWindow board(dm);
    board.show();

    bool saved = true;
    {
        deskboard::EventTitlesDialog editor(dm, &board);
        editor.show();
        QTest::qWait(200);
        saved = editor.grab().save(args.at(1)) && saved;
        editor.close();
    }
    {
        deskboard::ColorSelectorDialog selector(dm, board.eventTitle(1), &board);
        selector.show();
        // A highlight tried but not yet saved, as the receptionist sees it.
        QTest::mouseClick(childNamed<QPushButton>(selector, "HighlightMoneyGreen"), Qt::LeftButton);
        QTest::qWait(200);
        saved = selector.grab().save(args.at(2)) && saved;
        selector.close();
    }
    board.close();
    return saved ? 0 : 1;
}
