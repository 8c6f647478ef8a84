#include "models/setting/AppVersionInfo.h"

bool AppVersionInfo::isNewerThan(qint64 runningBuildNumber) const
{
    if (!versionNo)
        return false;
    bool ok = false;
    const qint64 build = versionNo->toLongLong(&ok);
    return ok && build > runningBuildNumber;
}
