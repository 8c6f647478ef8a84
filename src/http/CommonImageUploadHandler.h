#pragma once
// Uploads image files one request per file; one file's failure does not stop the others.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class HttpManager;

struct FileUploadResultInfo {
    bool success = false;
    std::optional<QString> url;
};

class CommonImageUploadHandler {
public:
    explicit CommonImageUploadHandler(QStringList files, HttpManager* http = nullptr);

    // One result per file in list order; none (after a message) when the list is empty.
    QCoro::Task<std::optional<QList<FileUploadResultInfo>>> upload();

private:
    QStringList _files;
    HttpManager* _http;
};
