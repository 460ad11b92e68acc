#pragma once

#include <QObject>

namespace deskboard {

class BoardControl;

// The main window's commands that keep the list of people: adding names,
// the pointer to the import of names, removing the current person, editing
// the display names, and the search window (F4). The window's menu table runs
// these handlers; they reach the window only through BoardControl.
class NamesCommands : public QObject
{
    Q_OBJECT
public:
    explicit NamesCommands(BoardControl& board);

    void addNames();            // objectName AddNamesManually1
    void explainImport();       // ImportNamesfromCSVFile1
    void removeCurrentPerson(); // RemoveName1
    void editNames();           // EditCurrentNames1
    void search();              // Search1 (F4)

    // The sample display name of the second message before adding names.
    static QString sampleDisplayName() { return QStringLiteral("John Smith-414"); }
    // How names are imported: the add-names window's import, or boardsetup.
    static QString importNamesText();

private:
    BoardControl& m_board;
};

} // namespace deskboard
