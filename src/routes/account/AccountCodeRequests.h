#pragma once
// The requests of the pages that prove a phone by an SMS code: the code itself, the new
// account, the password reset, the code check and the phone change. Each answer is a
// RequestOutcome; nothing is thrown. What the user typed (phone, code, name, passwords)
// is hidden from the log wherever it lands in the request.
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

namespace accountcode {

// What the code is for, as the back office numbers it.
enum class CodeType { Register = 0, ChangePassword = 1, ChangePhone = -1 };

// POST "EsMember/mscode" {"mobile", "type", "deviceModel": "KESTRO"} in the query.
QCoro::Task<RequestOutcome> requestCode(QString phone, CodeType type);
// GET "EsMember/mscode/<stored shop id, "null" when none>/<phone>": the recovery code.
QCoro::Task<RequestOutcome> requestRecoveryCode(QString phone);
// POST "system/user/add" {"username", "password", "code", "name"}.
QCoro::Task<RequestOutcome> registerAccount(QString phone, QString password, QString code, QString name);
// POST "system/user/resetPwd" {"username", "password", "captcha"}.
QCoro::Task<RequestOutcome> resetPassword(QString phone, QString password, QString captcha);
// POST "mina/checkCaptcha" {"phone", "captcha"} in the query.
QCoro::Task<RequestOutcome> checkCaptcha(QString phone, QString captcha);
// POST "system/user/updatePhone" {"newUserName", "code"} in the query.
QCoro::Task<RequestOutcome> updatePhone(QString newPhone, QString code);

// The terms of service and privacy policy (HttpManager::termsUrl) as HTML; empty text when
// the fetch failed or the answer was not 200.
QCoro::Task<QString> fetchTerms();
// A picture the terms document names ("src" as written), resolved against the terms address;
// none unless it is on the document's own origin.
std::optional<QUrl> termsPictureUrl(const QString& name);
// That picture, decoded; a null image when the fetch or the decoding failed, or the file
// is over kTermsPictureBytes.
QCoro::Task<QImage> fetchTermsPicture(QUrl url);
inline constexpr qint64 kTermsPictureBytes = 2 * 1024 * 1024;

} // namespace accountcode
