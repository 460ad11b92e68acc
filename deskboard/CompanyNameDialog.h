#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace deskboard {

class DataModule;

// Asks for the company name at the first start on a new data folder and
// stores it in the first row of Choices; the main window shows it in its caption.
class CompanyNameDialog : public QDialog
{
    Q_OBJECT
public:
    // mainWindow receives the new caption.
    CompanyNameDialog(DataModule& dm, QWidget* mainWindow);

    // Refused while the box is empty after trimming blanks.
    void reject() override;
    // With nobody in front of the program the window would wait for ever:
    // the question goes through the message seam instead, which reports it
    // and answers Cancel, and the name is asked again at the next start.
    int exec() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    bool hasName() const;
    // Stores the name typed after asking; an empty box is cleared and asked again.
    void okClicked();

    DataModule& m_dm;
    QWidget* m_mainWindow;
    QLineEdit* m_nameBox = nullptr;    // objectName Edit1
    QPushButton* m_okButton = nullptr; // btnOK
};

} // namespace deskboard
