// Demo native host for trying the recognition pages without a camera or a scale:
//   demo_native_host
// Listens on the owner-only local socket "korvane-native-host" in the user's runtime folder,
// where the cashier looks for its host when it starts. One JSON object per line: it answers
// "initAiSdk", "scaleClearZero" and "scaleTare", logs "syncGoodsAndLearn" and
// "startTextToSpeech", and its small window pushes a typed weight ("onWeightInfoChanged") and
// typed barcodes ("onAiRecognitionResult") to the connected cashier.
#include "OwnerOnlyListen.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// Limits the unfinished rest of the input, in bytes. It is checked after the complete lines are
// taken out, so a longer line that arrives with its newline is still handled.
constexpr qsizetype kDemoHostMaxLine = 1024 * 1024;

// A window and a local socket server in one. read cuts incoming bytes into lines, take logs each
// call and answers some, and push sends an event to the newest cashier. Socket and button handlers
// all run in the one event loop, so the fields need no locking. listen and the handlers write to
// _log, which the constructor has built by then.
class DemoNativeHost : public QWidget {
public:
    DemoNativeHost()
    {
        setWindowTitle(QStringLiteral("Demo native host"));
        auto* column = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        _weight = new QLineEdit(QStringLiteral("1.250"));
        _barcodes = new QLineEdit(QStringLiteral("1234"));
        form->addRow(QStringLiteral("Weight (kg)"), _weight);
        form->addRow(QStringLiteral("Barcodes (a,b)"), _barcodes);
        column->addLayout(form);
        auto* pushWeight = new QPushButton(QStringLiteral("Push weight"));
        auto* pushBarcodes = new QPushButton(QStringLiteral("Push recognised barcodes"));
        column->addWidget(pushWeight);
        column->addWidget(pushBarcodes);
        _log = new QPlainTextEdit;
        _log->setReadOnly(true);
        column->addWidget(_log, 1);
        // Both buttons send the field's text as typed, less the outer blanks; nothing here checks
        // that it is a number or a barcode list.
        connect(pushWeight, &QPushButton::clicked, this,
                [this] { push(QStringLiteral("onWeightInfoChanged"), _weight->text().trimmed()); });
        connect(pushBarcodes, &QPushButton::clicked, this,
                [this] { push(QStringLiteral("onAiRecognitionResult"), _barcodes->text().trimmed()); });
        resize(420, 360);
    }

    bool listen(const QString& path, QString* error)
    {
        // The window owns the server, so it is deleted with the window, also when listening fails.
        _server = new QLocalServer(this);
        if (!listenOwnerOnly(_server, path, QStringLiteral("native host"), error))
            return false;
        connect(_server, &QLocalServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QLocalSocket* socket = _server->nextPendingConnection())
                accept(socket);
        });
        log(QStringLiteral("listening on ") + path);
        return true;
    }

private:
    void accept(QLocalSocket* socket)
    {
        // One cashier at a time: the newest one gets the pushes.
        _cashier = socket;
        log(QStringLiteral("cashier connected"));
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            log(QStringLiteral("cashier left"));
            socket->deleteLater();
        });
    }

    void read(QLocalSocket* socket)
    {
        // A read can bring part of a line or several lines at once; what follows the last newline
        // stays in _partial until more bytes come.
        _partial += socket->readAll();
        qsizetype end = 0;
        while ((end = _partial.indexOf('\n')) >= 0) {
            const QByteArray line = _partial.left(end);
            _partial.remove(0, end + 1);
            take(socket, line);
        }
        if (_partial.size() > kDemoHostMaxLine) {
            log(QStringLiteral("overlong line dropped"));
            _partial.clear();
        }
    }

    void take(QLocalSocket* socket, const QByteArray& line)
    {
        // Text that is not JSON, or not a JSON object, gives an empty object. The method is then
        // empty too, and the line is passed over without a log entry or a reply.
        const QJsonObject call = QJsonDocument::fromJson(line).object();
        const QString method = call.value(QStringLiteral("method")).toString();
        if (method.isEmpty())
            return;
        // The argument is used only for the log. An object is written out as compact JSON because
        // its QVariant form has no text; a string or a number converts directly, so 5 is logged as
        // 5.
        const QString argument = call.value(QStringLiteral("argument")).isObject()
            ? QString::fromUtf8(
                QJsonDocument(call.value(QStringLiteral("argument")).toObject()).toJson(QJsonDocument::Compact))
            : call.value(QStringLiteral("argument")).toVariant().toString();
        log(method + (argument.isEmpty() ? QString() : QStringLiteral(" ") + argument));
        if (method == QLatin1String("initAiSdk") || method == QLatin1String("scaleClearZero")
            || method == QLatin1String("scaleTare"))
            send(socket,
                 QJsonObject{{QStringLiteral("method"), method}, {QStringLiteral("result"), QStringLiteral("ok")}});
        // The "ok" reply is already written, so a caller that is also the current cashier reads it
        // before the zero weight. The event goes through push and so reaches the newest cashier,
        // even if another connection made the call.
        if (method == QLatin1String("scaleClearZero") || method == QLatin1String("scaleTare")) {
            // The field changes too, so the next click on the weight button sends 0 until
            // something else is typed.
            _weight->setText(QStringLiteral("0"));
            push(QStringLiteral("onWeightInfoChanged"), QStringLiteral("0"));
        }
    }

    void push(const QString& method, const QString& argument)
    {
        // The pointer can still be set for a socket that has disconnected but is not yet deleted,
        // hence the state check. An event without a cashier is dropped, not queued.
        if (!_cashier || _cashier->state() != QLocalSocket::ConnectedState) {
            log(QStringLiteral("no cashier connected: start the cashier after this host"));
            return;
        }
        send(_cashier, QJsonObject{{QStringLiteral("method"), method}, {QStringLiteral("argument"), argument}});
        log(QStringLiteral("pushed ") + method + QLatin1Char(' ') + argument);
    }

    static void send(QLocalSocket* socket, const QJsonObject& object)
    {
        // Compact JSON holds no raw newline, since one inside a string is escaped, so the newline
        // added here marks the end of the message without doubt.
        socket->write(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
    }

    void log(const QString& text)
    {
        const QString line = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss ")) + text;
        _log->appendPlainText(line);
        // Flushed at once, so the lines also show promptly when the output goes to a pipe or a
        // file.
        std::printf("demo_native_host: %s\n", qPrintable(line));
        std::fflush(stdout);
    }

    QLocalServer* _server = nullptr;
    // Becomes null by itself once deleteLater has destroyed the socket, so push never follows a
    // dangling pointer.
    QPointer<QLocalSocket> _cashier;
    QByteArray _partial;
    QLineEdit* _weight = nullptr;
    QLineEdit* _barcodes = nullptr;
    QPlainTextEdit* _log = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "demo_native_host: no runtime folder\n");
        return 1;
    }
    DemoNativeHost host;
    QString error;
    // Listening comes before show, so a failed start ends with a message and opens no window.
    if (!host.listen(QDir(folder).filePath(QStringLiteral("korvane-native-host")), &error)) {
        std::fprintf(stderr, "demo_native_host: %s\n", qPrintable(error));
        return 1;
    }
    host.show();
    return app.exec();
}
