#pragma once

#include <QDialog>
#include <QSet>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace deskboard {

class DataModule;

// The add-names window: one person on the first page, then five at a time.
// Every person added becomes one new row of the board's InOut cursor.
class AddNamesDialog : public QDialog
{
    Q_OBJECT
public:
    // inStatus: the status a new person starts with (the caption of the
    // main menu's first status entry).
    AddNamesDialog(DataModule& dm, const QString& inStatus, QWidget* parent = nullptr);

    // Switches to the five-row page, the focus in the first name box.
    void showFivePage();

    // The first key released in row 1's name box is still to be swallowed.
    bool firstKeyPending() const { return m_firstKey; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Accept on the first page: the one person, then the question whether
    // more names follow.
    void acceptPersonClicked();
    // Accept on the five-row page: each filled row in turn.
    void acceptRowsClicked();
    // Adds the person of one row (0..4) of the five-row page; false when the
    // row could not be saved.
    bool saveRow(int row);
    void clearRows();
    // Asks for a CSV or tab-separated file and brings its people onto the
    // board, then says what was added and what was skipped and why.
    void importClicked();

    void buildUi();
    QWidget* buildSinglePage();
    QWidget* buildFivePage();
    // A row with a name and a log-on name is saved; one without a log-on
    // name is skipped with a message.
    void addRowIfFilled(int row);
    // Appends one person and posts the row; on any failure nothing stays
    // appended and the error is thrown on.
    void addPerson(const QString& name, const QString& logon, const QString& dept);
    void showClosingMessage();
    QList<QLineEdit*> fivePageBoxes() const;

    DataModule& m_dm;
    QString m_inStatus;

    QStackedWidget* m_pages = nullptr; // objectName PageControl1
    QWidget* m_onePage = nullptr;      // TabSheet1: one person
    QWidget* m_fivePage = nullptr;     // TabSheet2: five people

    // The first page: edtName, edtLogon, edtDept and its buttons.
    QLineEdit* m_nameBox = nullptr;
    QLineEdit* m_logonBox = nullptr;
    QLineEdit* m_deptBox = nullptr;
    QPushButton* m_acceptButton = nullptr; // btnAccept
    QPushButton* m_cancelButton = nullptr; // btnCancel
    QPushButton* m_importButton = nullptr; // btnImport: "Import from a file..."
    QCheckBox* m_updateExisting = nullptr; // chkUpdate: the import updates people on the board

    // The five-row page: edtName1..5, edtLogon1..5, edtDept1..5.
    std::array<QLineEdit*, 5> m_rowNames{};
    std::array<QLineEdit*, 5> m_rowLogons{};
    std::array<QLineEdit*, 5> m_rowDepts{};
    QPushButton* m_acceptRowsButton = nullptr; // btnAccept2
    QPushButton* m_cancelRowsButton = nullptr; // btnCancel2

    bool m_firstKey = true;
    bool m_rowFailed = false;
    QSet<int> m_savedRows; // five-row page rows added by the last Accept
    // ... and rows refused for a log-on name already on the board or for a
    // character no name may hold: they stay for the receptionist to correct
    QSet<int> m_takenRows;
};

} // namespace deskboard
