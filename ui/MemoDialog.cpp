/*
 * Builds a fixed-size note dialog and runs it modally for editing or for reading. execute()
 * returns the text after OK, while view() takes the same dialog, makes it read-only and swaps its
 * buttons before showing it. Both keep the dialog on the stack, so it is gone when they return.
 */
#include "ui/MemoDialog.h"

#include "ui/Fonts.h"
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ui {

MemoDialog::MemoDialog(const QString& text, QWidget* parent)
    : QDialog(parent), m_editor(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("wwMemoDialog1"));
    setWindowTitle(QStringLiteral("   Enter Your Notes and Comments Here !"));
    setFixedSize(561, 396);
    m_editor->setObjectName(QStringLiteral("memo"));
    m_editor->setAccessibleName(QStringLiteral("Notes and Comments"));
    m_editor->setPlainText(text);
    m_editor->setFont(formFont(14));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    layout->addWidget(buttons);
    // Typing goes straight into the note when the dialog opens.
    m_editor->setFocus();
}

QString MemoDialog::text() const
{
    return m_editor->toPlainText();
}

std::optional<QString> MemoDialog::execute(const QString& text, QWidget* parent)
{
    MemoDialog dialog(text, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A note erased to nothing comes back as an empty string, which is distinct from the
    // std::nullopt of Cancel.
    return dialog.text();
}

void MemoDialog::view(const QString& text, const QString& caption, QWidget* parent)
{
    MemoDialog dialog(text, parent);
    dialog.setWindowTitle(caption);
    dialog.m_editor->setReadOnly(true);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // This replaces OK and Cancel. Close has the reject role, so the constructor's connection to
    // reject() still closes the dialog.
    buttons->setStandardButtons(QDialogButtonBox::Close);
    dialog.exec();
}

} // namespace ui
