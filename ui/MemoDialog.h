#pragma once

#include <QDialog>

#include <optional>

class QPlainTextEdit;

namespace ui {

// The dialog in which a whole note is written or read: the employee's
// message in Selfboard, a person's notes on the receptionist's board.
class MemoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MemoDialog(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    QPlainTextEdit* editor() const { return m_editor; }

    // Shows the dialog modally; the edited text on OK, nothing on Cancel.
    static std::optional<QString> execute(const QString& text, QWidget* parent);
    // Shows a whole message modally, to read only; the caption names whose it is.
    static void view(const QString& text, const QString& caption, QWidget* parent);

private:
    QPlainTextEdit* m_editor;
};

} // namespace ui
