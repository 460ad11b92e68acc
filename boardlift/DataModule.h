#pragma once

#include <engine/Database.h>
#include <ui/ProgramEnd.h>

#include <QObject>

#include <exception>

namespace boardlift {

// The upgrade tool's data module: one directory database with no location,
// so it works on the folder the tool is started in. The upgrade points its
// copies at one pair of tables after the other on this connection.
class DataModule : public QObject
{
    Q_OBJECT
public:
    explicit DataModule(QObject* parent = nullptr);
    ~DataModule() override;

    engine::Database mainConnection;

    // The application-wide error handler: the error's own text, then the end.
    void endAfterError(const std::exception& error);

    ui::ProgramEnd end{&mainConnection};
};

} // namespace boardlift
