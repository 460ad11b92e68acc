/*
 * Hands routed errors to the program's end object and closes the database connection quietly when
 * the module is destroyed.
 */
#include "DataModule.h"

namespace boardlift {

DataModule::DataModule(QObject* parent) : QObject(parent)
{
    end.routeErrorsTo([this](const std::exception& e) { endAfterError(e); });
}

DataModule::~DataModule()
{
    mainConnection.closeQuietly();
}

void DataModule::endAfterError(const std::exception& error)
{
    end.endAfterError(error);
}

} // namespace boardlift
