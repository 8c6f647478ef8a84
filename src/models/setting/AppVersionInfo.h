#pragma once
// The latest release of the application ("platform/app/release/getLastAppRelease").
#include "models/RecordKit.h"
#include "models/setting/WholeNumberReading.h"

struct AppVersionInfo {
    std::optional<QString> appName;
    std::optional<qint64> appType;
    std::optional<qint64> systemType;
    std::optional<qint64> channelId;
    // Build number of the release as decimal text.
    std::optional<QString> versionNo;
    std::optional<QString> versionName;
    std::optional<QString> size;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<bool> isForce;
    // Address of the installer.
    std::optional<QString> file;
    std::optional<QString> content;
    std::optional<QString> remark;
    std::optional<qint64> createId;
    std::optional<QString> createName;
    std::optional<QString> createTime;
    std::optional<qint64> updateId;
    std::optional<QString> updateName;
    std::optional<QString> updateTime;
    std::optional<bool> isDelete;

    // True when versionNo is a decimal build number greater than the running one; a missing or
    // non-numeric versionNo never counts as new.
    bool isNewerThan(qint64 runningBuildNumber) const;

    template <class V>
    void fields(V& v)
    {
        v("appName", appName);
        v("appType", appType, rk::readWith(settingjson::wholeNumber));
        v("systemType", systemType, rk::readWith(settingjson::wholeNumber));
        v("channelId", channelId, rk::readWith(settingjson::wholeNumber));
        v("versionNo", versionNo);
        v("versionName", versionName);
        v("size", size);
        v("startDate", startDate);
        v("endDate", endDate);
        v("isForce", isForce);
        v("file", file);
        v("content", content);
        v("remark", remark);
        v("createId", createId, rk::readWith(settingjson::wholeNumber));
        v("createName", createName);
        v("createTime", createTime);
        v("updateId", updateId, rk::readWith(settingjson::wholeNumber));
        v("updateName", updateName);
        v("updateTime", updateTime);
        v("isDelete", isDelete);
    }
};
