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

    void FormCreate();
    void SpeedButton1Click();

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
    void addStatusRow(int row, QLabel*& label, const QString& text, QProgressBar*& bar,
                      QLabel*& tick, const QString& name);
    // Lets the window paint now and then during a long step, never so often
    // that painting costs more than the copy.
    void repaintNowAndThen(bool force = false);

    engine::Database& m_db;
    UpgradeProcedure::Outcome m_outcome = UpgradeProcedure::Outcome::InUse;
    bool m_ran = false;
    QElapsedTimer m_sincePaint;

    QToolButton* SpeedButton1 = nullptr;
    QLabel* Image5 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label3 = nullptr;
    QProgressBar* ProgressBar3 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Label4 = nullptr;
    QProgressBar* ProgressBar4 = nullptr;
    QLabel* Image4 = nullptr;
};

} // namespace boardlift
