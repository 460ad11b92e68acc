#pragma once

#include "UpgradeProcedure.h"
#include "UpgradeProgress.h"

#include <QElapsedTimer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace boardlift {

// Boardlift's only window (unit uUpgrade): one command that runs the upgrade,
// and three status rows whose bars and ticks follow it. Whatever way the run
// ends, the window closes and with it the program.
class UpgradeWindow : public QWidget, public UpgradeProgress
{
    Q_OBJECT
public:
    // The upgrade runs on db, the data module's connection to the folder.
    explicit UpgradeWindow(engine::Database& db, QWidget* parent = nullptr);
    ~UpgradeWindow() override;

    UpgradeProcedure::Outcome outcome() const { return m_outcome; }

    // UpgradeProgress
    void namesStarted(int rows) override;
    void nameCopied(int done) override;
    void namesDone() override;
    void programFilesStep(int value) override;
    void programFilesDone() override;
    void oldFilesDone() override;
    void messageAnswered() override;

signals:
    // Every copied row of names and status, after the bar moved.
    void nameProgress(int done, int rows);
    // The window closed: the program ends with this code.
    void finished(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    // Larger on screens of more than 96 DPI, where the texts are larger.
    void sizeForScreen();
    // The one command: runs the upgrade once, then closes the window.
    void runUpgrade();
    void addStatusRow(int row, QLabel*& label, const QString& text, QProgressBar*& bar,
                      QLabel*& tick, const QString& name);
    // Lets the window paint now and then during a long step, never so often
    // that painting costs more than the copy.
    void repaintNowAndThen(bool force = false);

    engine::Database& m_db;
    UpgradeProcedure::Outcome m_outcome = UpgradeProcedure::Outcome::InUse;
    bool m_ran = false;
    QElapsedTimer m_sincePaint;

    QToolButton* m_startButton = nullptr;  // objectName SpeedButton1
    QLabel* m_folderIcon = nullptr;        // Image5
    QGroupBox* m_statusBox = nullptr;      // GroupBox1
    QLabel* m_namesLabel = nullptr;        // Label1
    QProgressBar* m_namesBar = nullptr;    // ProgressBar1
    QLabel* m_namesTick = nullptr;         // Image1
    QLabel* m_programsLabel = nullptr;     // Label3
    QProgressBar* m_programsBar = nullptr; // ProgressBar3
    QLabel* m_programsTick = nullptr;      // Image3
    QLabel* m_oldFilesLabel = nullptr;     // Label4
    QProgressBar* m_oldFilesBar = nullptr; // ProgressBar4
    QLabel* m_oldFilesTick = nullptr;      // Image4
};

} // namespace boardlift
