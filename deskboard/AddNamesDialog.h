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

    QStackedWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // one person
    QWidget* TabSheet2 = nullptr; // five people

    QLineEdit* edtName = nullptr;
    QLineEdit* edtLogon = nullptr;
    QLineEdit* edtDept = nullptr;
    QPushButton* btnAccept = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnImport = nullptr; // "Import from a file..."
    QCheckBox* chkUpdate = nullptr;   // the import updates people already on the board

    std::array<QLineEdit*, 5> edtNames{};
    std::array<QLineEdit*, 5> edtLogons{};
    std::array<QLineEdit*, 5> edtDepts{};
    QPushButton* btnAccept2 = nullptr;
    QPushButton* btnCancel2 = nullptr;

    // Accept on the first page (objectName btnAccept).
    void acceptOne();
    // Switches to the five-row page.
    void showFivePage();
    // Accept on the five-row page (btnAccept2): each filled row in turn.
    void acceptRows();
    // Adds the person of one row (0..4) of the five-row page; false when the
    // row could not be saved.
    bool saveRow(int row);
    void clearRows();
    // Asks for a CSV or tab-separated file and brings its people onto the
    // board, then says what was added and what was skipped and why.
    void importFromFile();

    // The first key released in row 1's name box is still to be swallowed.
    bool firstKeyPending() const { return m_firstKey; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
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
    bool m_firstKey = true;
    bool m_rowFailed = false;
    QSet<int> m_savedRows; // five-row page rows added by the last Accept
    // ... and rows refused for a log-on name already on the board or for a
    // character no name may hold: they stay for the receptionist to correct
    QSet<int> m_takenRows;
};

} // namespace deskboard
