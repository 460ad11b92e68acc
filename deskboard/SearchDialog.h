#pragma once

#include <QDialog>

class QPushButton;

namespace ui {
class IncrementalSearchBox;
}

namespace deskboard {

class DataModule;

// The search window: typing the start of a name moves the board to the
// first person whose name begins so. Enter closes the window and leaves the
// board on the person found.
class SearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SearchDialog(DataModule& dm, QWidget* parent = nullptr);

    // Each word a capital followed by letters, then any run of digits,
    // blanks and . , ; : [ ] ( ).
    static QString nameMask();

private:
    void buildUi();

    DataModule& m_dm;
    ui::IncrementalSearchBox* m_nameBox = nullptr; // objectName wwIncrementalSearch1
    QPushButton* m_cancelButton = nullptr;         // btnCancel
};

} // namespace deskboard
