#pragma once

#include <deskboard/BoardWindow.h>
#include <deskboard/DataModule.h>
#include <deskboard/StatusCommands.h>
#include <deskboard/ViewCommands.h>
#include <ui/DataGrid.h>
#include <ui/TableModel.h>

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <memory>

// One of the board's timers by its objectName: "Timer1" (refresh), "Timer2"
// (delayed save), "timerPreCheck", "timerShutDown".
inline QTimer* boardTimer(const deskboard::BoardWindow& form, const char* name)
{
    auto* timer = form.findChild<QTimer*>(QString::fromLatin1(name));
    if (!timer)
        qFatal("the board has no timer %s", name);
    return timer;
}

// Runs the timer's tick now, as its interval running out would.
inline void runTick(const deskboard::BoardWindow& form, const char* name)
{
    QMetaObject::invokeMethod(boardTimer(form, name), "timeout", Qt::DirectConnection);
}

// A menu entry of the board by its objectName, chosen as a person would.
inline void choose(const deskboard::BoardWindow& form, const char* name)
{
    QAction* entry = form.menuAction(QString::fromLatin1(name));
    if (!entry)
        qFatal("the board has no menu entry %s", name);
    entry->trigger();
}

// The data module and the main window over the current folder, with ways to
// reach a person's cell on the board by name.
struct Board
{
    Board()
    {
        dm = std::make_unique<deskboard::DataModule>();
        form = std::make_unique<deskboard::BoardWindow>(*dm);
        m_grid = form->findChild<ui::DataGrid*>(QStringLiteral("theGrid"));
    }
    ~Board()
    {
        form.reset();
        dm.reset();
    }
    ui::DataGrid* grid() const { return m_grid; }
    ui::TableModel* model() const { return dm->boardModel; }
    engine::Table& board() const { return dm->inOutTable; }
    deskboard::StatusCommands& commands() const
    {
        return *form->findChild<deskboard::StatusCommands*>(QStringLiteral("StatusCommands"));
    }
    const deskboard::ViewCommands& views() const
    {
        return *form->findChild<deskboard::ViewCommands*>(QStringLiteral("ViewCommands"));
    }
    // What the command objects may ask of the window.
    deskboard::BoardControl& control() const { return *form; }
    QTimer* timer(const char* name) const { return boardTimer(*form, name); }
    void tick(const char* name) const { runTick(*form, name); }
    void choose(const char* name) const { ::choose(*form, name); }
    template <typename T> T* child(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    QStringList shownNames() const
    {
        QStringList names;
        const int c = model()->columnOf(QStringLiteral("EmpName"));
        for (int r = 0; r < model()->rowCount(); ++r)
            names << model()->displayText(r, c);
        return names;
    }
    int rowOf(const QString& name) const { return shownNames().indexOf(name); }
    QModelIndex cell(const QString& name, const QString& field) const
    {
        return model()->index(rowOf(name), model()->columnOf(field));
    }
    // Makes the person's cell current; the board's cursor follows.
    void select(const QString& name, const QString& field = QStringLiteral("EmpName")) const
    {
        grid()->setCurrentIndex(cell(name, field));
        QVERIFY(board().asString(QStringLiteral("EmpName")) == name);
    }
    QRect cellRect(const QString& name, const QString& field) const
    {
        return grid()->visualRect(cell(name, field));
    }
    QString selectedField() const
    {
        QCoreApplication::processEvents(); // queued selections have their say first
        return grid()->selectedField();
    }

    std::unique_ptr<deskboard::DataModule> dm;
    std::unique_ptr<deskboard::BoardWindow> form;

private:
    ui::DataGrid* m_grid = nullptr;
};
