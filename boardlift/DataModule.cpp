#include "DataModule.h"

namespace boardlift {

DataModule::DataModule(QObject* parent) : QObject(parent)
{
    end.routeErrorsTo([this](const std::exception& e) { AppException(e); });
}

DataModule::~DataModule()
{
    DB1.closeQuietly();
}

void DataModule::AppException(const std::exception& error)
{
    end.endAfterError(error);
}

} // namespace boardlift
