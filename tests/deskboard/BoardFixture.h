#pragma once

#include <deskboard/BoardWindow.h>
#include <deskboard/DataModule.h>
#include <deskboard/StatusCommands.h>
#include <ui/DataGrid.h>
#include <ui/TableModel.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>

// The data module and the main window over the current folder, with ways to
// reach a person's cell on the board by name.
struct Board
{
    Board()
    {
        dm = std::make_unique<deskboard::DataModule>();
        form = std::make_unique<deskboard::BoardWindow>(*dm);
    }
    ~Board()
    {
        form.reset();
        dm.reset();
    }
    ui::DataGrid* grid() const { return form->theGrid; }
    ui::TableModel* model() const { return dm->boardModel; }
    engine::Table& board() const { return dm->inOutTable; }
    deskboard::StatusCommands& commands() const { return *form->statusCommands; }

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
};
