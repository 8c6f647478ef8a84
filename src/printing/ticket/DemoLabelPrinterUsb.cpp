/*
 * Lets a local Unix stream socket play the part of a USB label printer. Listing and opening both
 * go through connectDemoPrinter(): listing drops the connection at once, open() keeps it in _fd
 * for bulkWrite(). An _fd of -1 means closed, and writes then fail straight away.
 */
#include "printing/ticket/DemoLabelPrinterUsb.h"

#include "utils/MLog.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kDemoLabelPrinterPlace = QStringLiteral("DemoLabelPrinterUsb");

// A connected socket to the demo printer, or -1 when nothing answers there.
int connectDemoPrinter()
{
    const QByteArray path = QFile::encodeName(DemoLabelPrinterUsb::socketPath());
    sockaddr_un address{};
    // sun_path is a fixed array and must keep room for the closing NUL, which the zeroed struct
    // supplies; a path that just fills the array is therefore refused too.
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

UsbDeviceDescription DemoLabelPrinterUsb::description()
{
    return {vendorId, productId, QString(), QStringLiteral("Demo label printer"), QString()};
}

QString DemoLabelPrinterUsb::socketPath()
{
    // Qt hands out the runtime folder only when it belongs to this user alone.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("korvane-demo-label-printer"));
}

DemoLabelPrinterUsb::~DemoLabelPrinterUsb()
{
    close();
}

std::optional<QList<UsbDeviceDescription>> DemoLabelPrinterUsb::listDevices()
{
    // An open connection already proves the printer is there, so no second one is made just to
    // probe.
    if (_fd >= 0)
        return QList<UsbDeviceDescription>{description()};
    const int probe = connectDemoPrinter();
    if (probe < 0)
        return QList<UsbDeviceDescription>{};
    ::close(probe);
    return QList<UsbDeviceDescription>{description()};
}

bool DemoLabelPrinterUsb::open(int vendor, int product)
{
    // Closing comes before the id check, so a failed open() never leaves the previous connection
    // in use.
    close();
    if (vendor != vendorId || product != productId)
        return false;
    _fd = connectDemoPrinter();
    return _fd >= 0;
}

bool DemoLabelPrinterUsb::bulkWrite(const QByteArray& bytes)
{
    if (_fd < 0)
        return false;
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        // send() may take only part of the data: if 600 of 1000 bytes go out, the next round
        // starts at offset 600. MSG_NOSIGNAL makes a vanished peer an error return instead of a
        // SIGPIPE that would end the process.
        const ssize_t sent = ::send(_fd, bytes.constData() + offset, size_t(bytes.size() - offset), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        // Part of the data may already have been delivered when this fails, and _fd stays set
        // until close() or the next open().
        if (sent <= 0) {
            MLog::d(kDemoLabelPrinterPlace, QStringLiteral("write error"),
                    QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        offset += sent;
    }
    return true;
}

void DemoLabelPrinterUsb::close()
{
    if (_fd >= 0)
        ::close(_fd);
    // Resetting to -1 makes a repeated close() harmless, including the one from the destructor.
    _fd = -1;
}
