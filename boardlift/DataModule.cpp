#include "DataModule.h"

namespace boardlift {

DataModule::DataModule(QObject* parent) : QObject(parent)
{
    end.routeErrorsTo([this](const std::exception& e) { AppException(e); });
}

DataModule::~DataModule()
{
    mainConnection.closeQuietly();
}

void DataModule::AppException(const std::exception& error)
{
    end.endAfterError(error);
}

} // namespace boardlift
