#pragma once

#include <QObject>

namespace deskboard {

class BoardControl;

// The board's settings: the sign-out choices (the event titles) in the
// shared folder, and on this computer the screen colours and the grid's
// column layout. The window's menu table runs these; they reach the window
// only through BoardControl.
class SettingsCommands : public QObject
{
    Q_OBJECT
public:
    explicit SettingsCommands(BoardControl& board);

    // "Sign Out Choices - Modify" (objectName EventList1): the titles editor,
    // then the new titles in both status menus, the caption and the colours.
    void editEventTitles();
    // "- Change sceen colors" (objectName ChangeSceenColors1): the colour
    // selector over a live preview, then the board in the colours saved.
    void changeScreenColours();

    // The grid's column layout in "Column_Settings.ini". Loading says
    // whether a layout could be read; a failure to save is let go, as the
    // layout is a convenience the board works without.
    void saveColumnLayout();
    bool loadColumnLayout();

private:
    BoardControl& m_board;
};

} // namespace deskboard
