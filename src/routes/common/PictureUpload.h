#pragma once
// One picture file chosen by the user, uploaded under a page's loading overlay.
#include <QCoroTask>
#include <QString>

#include <optional>

class BaseWidget;

namespace pictureupload {

// Uploads file with CommonImageUploadHandler, the page's overlay shown meanwhile. The stored
// picture's address; none when the upload failed (the handler has toasted why), when the
// page went away, or when the answer carried no address (then "request failed" is toasted).
QCoro::Task<std::optional<QString>> uploadOne(BaseWidget* page, QString file);

} // namespace pictureupload
