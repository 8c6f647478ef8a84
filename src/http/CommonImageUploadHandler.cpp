/*
 * Sends the files one after another through HttpManager and gathers one result for each, awaiting
 * every upload before starting the next. An HttpError marks its own file as failed and shows a
 * message, and the loop goes on.
 */
#include "http/CommonImageUploadHandler.h"

#include "http/HttpManager.h"
#include "languagepack/Messages.h"

#include <QFileInfo>

CommonImageUploadHandler::CommonImageUploadHandler(QStringList files, HttpManager* http)
    : _files(std::move(files))
    , _http(http ? http : &HttpManager::instance())
{
}

QCoro::Task<std::optional<QList<FileUploadResultInfo>>> CommonImageUploadHandler::upload()
{
    if (_files.isEmpty()) {
        HttpManager::showToast(Messages::text("str_wjbnwk"));
        co_return std::nullopt;
    }
    // Copied into the coroutine's own frame, so the loop does not touch the handler's members
    // after a suspension.
    const QStringList files = _files;
    HttpManager* http = _http;
    QList<FileUploadResultInfo> results;
    for (const QString& path : files) {
        // The result is added before the upload, as a failure, so results stay in step with the
        // files and last() is this file's entry.
        results.append(FileUploadResultInfo{});
        const QFileInfo info(path);
        const QByteArray size = QByteArray::number(info.size());
        HttpFormData form;
        form.addFile("file", path, info.fileName(), "image/jpg");
        form.addField("type", "image/jpg");
        form.addField("size", size);
        form.addField("sliceSize", size);
        form.addField("partTotalCount", QByteArray::number(files.size()));
        form.addField("partIndex", QByteArray::number(files.indexOf(path) + 1));
        form.addField("modType", "shop");
        form.addField("name", "some-file-name.jpg");
        try {
            const auto data = co_await http->uploadAsync(std::move(form), QStringLiteral("upload"));
            results.last().success = true;
            // An answer that is not text still counts as a success, but leaves url empty; callers
            // must check both.
            if (data.is_string())
                results.last().url = QString::fromStdString(data.get<std::string>());
        } catch (const HttpError& e) {
            results.last().success = false;
            HttpManager::showToast(e.messageText());
        }
    }
    co_return results;
}
