/*
 * Builds the log text of an employee record from its written JSON form, so a key added to fields()
 * shows up here without further work.
 */
#include "models/EmployeeInfoModel.h"

#include "models/RecordKitCode.h"

QString EmployeeInfoModel::toString() const
{
    QString out = QStringLiteral("EmployeeInfoModel{");
    bool first = true;
    // Kept in a named variable because items() only refers to it; a temporary could be gone before
    // the loop runs.
    const Json written = toJson(*this);
    for (const auto& [key, value] : written.items()) {
        if (!first)
            out += QStringLiteral(", ");
        first = false;
        out += QString::fromStdString(key) + QStringLiteral(": ");
        // Text goes in without the quotes a JSON dump would add.
        out += value.is_string() ? QString::fromStdString(value.get<std::string>()) : rk::dumpQ(value);
    }
    return out + QLatin1Char('}');
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(EmployeeInfoModel);
