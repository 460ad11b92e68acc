#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace ui {

// Every save and open dialog of every program goes through here. While a
// FileDialogScript is alive nothing is shown: the script records the
// question and gives the queued answer. Unattended (WHEREBOARD_UNATTENDED)
// every dialog is reported on the error stream and cancelled.
class FileDialog
{
public:
    enum class Kind
    {
        Save,
        Open
    };

    // The chosen file, or std::nullopt for Cancel. `suggested` is the file
    // name or folder the dialog starts with; `filter` as QFileDialog takes it
    // ("PDF files (*.pdf)").
    static std::optional<QString> saveFileName(const QString& caption, const QString& suggested,
                                               const QString& filter);
    static std::optional<QString> openFileName(const QString& caption, const QString& suggested,
                                               const QString& filter);

private:
    static std::optional<QString> ask(Kind kind, const QString& caption, const QString& suggested,
                                      const QString& filter);
};

// Answers the file dialogs while alive (nested scripts: the newest wins). A
// dialog without a queued answer, or of the other kind, stops the test
// program with qFatal naming its caption, so a test never hangs on it.
class FileDialogScript
{
public:
    struct Asked
    {
        FileDialog::Kind kind;
        QString caption;
        QString suggested;
        QString filter;
    };

    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    FileDialogScript& expectSave(const QString& path);
    FileDialogScript& expectOpen(const QString& path);
    FileDialogScript& expectCancel(FileDialog::Kind kind);

    QList<Asked> asked() const { return m_asked; }
    bool allAnswersUsed() const { return m_answers.isEmpty(); }

private:
    friend class FileDialog;
    struct Queued
    {
        FileDialog::Kind kind;
        std::optional<QString> path;
    };
    std::optional<QString> answer(const Asked& asked);

    QList<Asked> m_asked;
    QList<Queued> m_answers;
    FileDialogScript* m_previous = nullptr;
};

} // namespace ui
