#include "models/setting/AppVersionInfo.h"

#include "models/RecordKitCode.h"

bool AppVersionInfo::isNewerThan(qint64 runningBuildNumber) const
{
    if (!versionNo)
        return false;
    bool ok = false;
    const qint64 build = versionNo->toLongLong(&ok);
    return ok && build > runningBuildNumber;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(AppVersionInfo);
