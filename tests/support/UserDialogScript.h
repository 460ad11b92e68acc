#pragma once

#include <core/UserDialog.h>

#include <QList>
#include <QStringList>

#include <optional>

namespace testsupport {

// Stands in for the person at the screen when the shared rules run without a
// window: records what they are told and answers their questions from a
// script. A question beyond the script ends the run, unless a standing answer
// is given for callers that cannot know how many questions will come. What is
// told is kept apart from the questions: a question is no failure to report.
class UserDialogScript : public core::UserDialog
{
public:
    QStringList shown; // errors are marked so, information plain
    QList<bool> answers;
    std::optional<bool> unscriptedAnswer;
    int questions = 0;

    void information(const QString& text) override { shown << text; }
    void error(const QString& text) override { shown << QStringLiteral("error: ") + text; }
    bool askYesNo(const QString& text) override
    {
        ++questions;
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (!unscriptedAnswer)
            qFatal("unexpected question: %s", qPrintable(text));
        return *unscriptedAnswer;
    }
    void restoreNormalCursor() override {}
};

} // namespace testsupport
