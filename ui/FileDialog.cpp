/*
 * Gets a file name for saving or opening from the first of three places that applies: the newest
 * script alive, the unattended refusal, or a real Qt dialog. Both public calls end in ask() and
 * differ only in the kind they pass. Scripts form a stack headed by activeScript: a constructor
 * puts its script on top, and the destructor puts back the one below. Cancel comes out as
 * std::nullopt whichever place answered.
 */
#include "ui/FileDialog.h"

#include "ui/BusyCursor.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QFileDialog>

#include <cstdio>

namespace ui {

namespace {

FileDialogScript* activeScript = nullptr;

const char* kindName(FileDialog::Kind kind)
{
    return kind == FileDialog::Kind::Save ? "Save" : "Open";
}

} // namespace

FileDialogScript::FileDialogScript() : m_previous(activeScript)
{
    activeScript = this;
}

FileDialogScript::~FileDialogScript()
{
    // Scripts have to end in the reverse order of their creation: only the top one gives its place
    // back, and m_previous is a plain pointer that nobody updates when an older script ends.
    if (activeScript == this)
        activeScript = m_previous;
}

FileDialogScript& FileDialogScript::expectSave(const QString& path)
{
    m_answers.append({FileDialog::Kind::Save, path});
    return *this;
}

FileDialogScript& FileDialogScript::expectOpen(const QString& path)
{
    m_answers.append({FileDialog::Kind::Open, path});
    return *this;
}

FileDialogScript& FileDialogScript::expectCancel(FileDialog::Kind kind)
{
    m_answers.append({kind, std::nullopt});
    return *this;
}

std::optional<QString> FileDialogScript::answer(const Asked& asked)
{
    m_asked.append(asked);
    if (m_answers.isEmpty())
        qFatal("FileDialogScript: no answer queued for the %s dialog: %s", kindName(asked.kind),
               qPrintable(asked.caption));
    // Answers are used up in the order they were queued, one for each dialog: expectSave()
    // followed by expectOpen() fits a save dialog and then an open dialog, not the reverse.
    const Queued next = m_answers.takeFirst();
    if (next.kind != asked.kind)
        qFatal("FileDialogScript: the queued answer does not fit the %s dialog: %s",
               kindName(asked.kind), qPrintable(asked.caption));
    return next.path;
}

std::optional<QString> FileDialog::saveFileName(const QString& caption, const QString& suggested,
                                                const QString& filter)
{
    return ask(Kind::Save, caption, suggested, filter);
}

std::optional<QString> FileDialog::openFileName(const QString& caption, const QString& suggested,
                                                const QString& filter)
{
    return ask(Kind::Open, caption, suggested, filter);
}

std::optional<QString> FileDialog::ask(Kind kind, const QString& caption, const QString& suggested,
                                       const QString& filter)
{
    restoreNormalCursor();
    // The script is asked before the unattended check, so a test gets its queued answers even in
    // an unattended process.
    if (activeScript)
        return activeScript->answer({kind, caption, suggested, filter});
    if (MessageBox::isUnattended()) {
        std::fprintf(stderr, "file dialog: %s: %s (cancelled)\n", kindName(kind),
                     qPrintable(caption));
        std::fflush(stderr);
        return std::nullopt;
    }
    // A modal dialog on screen becomes the parent before the active window does, so the file
    // dialog belongs to the dialog it was asked from.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    const QString chosen = kind == Kind::Save
                               ? QFileDialog::getSaveFileName(parent, caption, suggested, filter)
                               : QFileDialog::getOpenFileName(parent, caption, suggested, filter);
    // QFileDialog reports Cancel as an empty string, which is turned into std::nullopt here.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace ui
