/*
 * Talks to USB printers through libusb. The constructor creates a context that listing and opening
 * both need; open walks the device list for a matching id pair, and openDevice claims an interface
 * with a bulk OUT endpoint, which bulkWrite then feeds. One device is open at a time, held in
 * _handle together with its interface and endpoint, and close gives it back.
 */
#include "printing/ticket/UsbBackend.h"

#include "utils/MLog.h"

#include <libusb.h>

namespace {

const QString kLibUsbBackendPlace = QStringLiteral("LibUsbBackend");
constexpr unsigned int kWriteTimeoutMs = 5000;

QString stringDescriptor(libusb_device_handle* handle, uint8_t index)
{
    // In USB descriptors index 0 means that the device has no such string, so there is nothing to
    // request.
    if (!handle || index == 0)
        return {};
    unsigned char buf[256];
    // Returns the number of bytes stored, or a negative error code. The length is passed on
    // explicitly, and an error becomes an empty string.
    const int n = libusb_get_string_descriptor_ascii(handle, index, buf, sizeof(buf));
    return n > 0 ? QString::fromLatin1(reinterpret_cast<const char*>(buf), n) : QString();
}

class LibUsbBackend : public UsbBackend {
public:
    LibUsbBackend()
    {
        const int rc = libusb_init(&_ctx);
        if (rc != 0) {
            MLog::d(kLibUsbBackendPlace, QStringLiteral("init failed"), QString::fromLatin1(libusb_error_name(rc)));
            // A null context marks the backend as unusable: listDevices then returns none and open
            // returns false, without calling libusb.
            _ctx = nullptr;
        }
    }

    ~LibUsbBackend() override
    {
        // The handle belongs to the context, so it has to be closed before libusb_exit.
        close();
        if (_ctx)
            libusb_exit(_ctx);
    }

    std::optional<QList<UsbDeviceDescription>> listDevices() override
    {
        if (!_ctx)
            return std::nullopt;
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(_ctx, &list);
        if (count < 0) {
            MLog::d(kLibUsbBackendPlace, QStringLiteral("getDevicesWithDescription error"),
                    QString::fromLatin1(libusb_error_name(int(count))));
            return std::nullopt;
        }
        QList<UsbDeviceDescription> out;
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device_descriptor desc{};
            if (libusb_get_device_descriptor(list[i], &desc) != 0)
                continue;
            UsbDeviceDescription d;
            d.vendorId = desc.idVendor;
            d.productId = desc.idProduct;
            libusb_device_handle* h = nullptr;
            // Opening is needed only to read the strings. If it fails, for instance for lack of
            // permission, the device is still listed with its ids and empty texts.
            if (libusb_open(list[i], &h) == 0) {
                d.manufacturer = stringDescriptor(h, desc.iManufacturer);
                d.product = stringDescriptor(h, desc.iProduct);
                d.serialNumber = stringDescriptor(h, desc.iSerialNumber);
                libusb_close(h);
            }
            out.append(d);
        }
        // The 1 also drops the list's reference on each device, so the pointers in it must not be
        // used afterwards.
        libusb_free_device_list(list, 1);
        return out;
    }

    bool open(int vendorId, int productId) override
    {
        close();
        if (!_ctx)
            return false;
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(_ctx, &list);
        if (count < 0)
            return false;
        bool ok = false;
        // Stops at the first match that can be opened. With two devices of the same ids, a failure
        // on the first moves on to the second.
        for (ssize_t i = 0; i < count && !ok; ++i) {
            libusb_device_descriptor desc{};
            if (libusb_get_device_descriptor(list[i], &desc) != 0)
                continue;
            if (desc.idVendor != vendorId || desc.idProduct != productId)
                continue;
            ok = openDevice(list[i]);
        }
        // An open handle keeps its own reference to its device, so releasing the list does not
        // disturb the one just opened.
        libusb_free_device_list(list, 1);
        return ok;
    }

    bool bulkWrite(const QByteArray& bytes) override
    {
        if (!_handle)
            return false;
        // A transfer may take only part of the data, so the loop resumes where the last one ended.
        // If 10000 bytes time out after 4096, offset becomes 4096 and the next call offers the
        // remaining 5904. Empty input returns true without a transfer.
        int offset = 0;
        while (offset < bytes.size()) {
            int sent = 0;
            auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData())) + offset;
            const int rc
                = libusb_bulk_transfer(_handle, _endpoint, data, int(bytes.size()) - offset, &sent, kWriteTimeoutMs);
            offset += sent;
            // A timeout that still moved some bytes is progress and the loop goes on. A timeout
            // with nothing sent fails, which keeps a stalled printer from holding the loop
            // forever.
            if (rc != 0 && (rc != LIBUSB_ERROR_TIMEOUT || sent == 0)) {
                MLog::d(kLibUsbBackendPlace, QStringLiteral("write error"), QString::fromLatin1(libusb_error_name(rc)));
                return false;
            }
        }
        return true;
    }

    void close() override
    {
        if (!_handle)
            return;
        // The interface is released while the handle is still valid. Clearing the handle
        // afterwards makes a second close harmless and turns later writes into failures.
        libusb_release_interface(_handle, _interface);
        libusb_close(_handle);
        _handle = nullptr;
    }

private:
    // Finds the first bulk OUT endpoint and claims its interface.
    bool openDevice(libusb_device* device)
    {
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_active_config_descriptor(device, &config) != 0 || !config)
            return false;
        // Interface 0 is a valid number, so -1 stands for not found. It also ends the two outer
        // loops, since the break below leaves only the endpoint loop.
        int iface = -1;
        unsigned char endpoint = 0;
        for (int i = 0; i < config->bNumInterfaces && iface < 0; ++i) {
            const libusb_interface& in = config->interface[i];
            for (int a = 0; a < in.num_altsetting && iface < 0; ++a) {
                const libusb_interface_descriptor& alt = in.altsetting[a];
                for (int e = 0; e < alt.bNumEndpoints; ++e) {
                    const libusb_endpoint_descriptor& ep = alt.endpoint[e];
                    const bool bulk = (ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_BULK;
                    const bool out = (ep.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_OUT;
                    if (bulk && out) {
                        iface = alt.bInterfaceNumber;
                        endpoint = ep.bEndpointAddress;
                        break;
                    }
                }
            }
        }
        // The number and address were copied out of the descriptor above, so it can be freed
        // before the device is opened.
        libusb_free_config_descriptor(config);
        if (iface < 0)
            return false;
        libusb_device_handle* h = nullptr;
        if (libusb_open(device, &h) != 0)
            return false;
        // Lets libusb detach a kernel driver when the interface is claimed and attach it again on
        // release. The result is ignored because some platforms do not support this; the claim
        // then decides.
        libusb_set_auto_detach_kernel_driver(h, 1);
        if (libusb_claim_interface(h, iface) != 0) {
            libusb_close(h);
            return false;
        }
        // Stored only after the claim succeeded, so a non-null _handle implies a claimed
        // interface, which bulkWrite and close rely on.
        _handle = h;
        _interface = iface;
        _endpoint = endpoint;
        return true;
    }

    libusb_context* _ctx = nullptr;
    libusb_device_handle* _handle = nullptr;
    int _interface = 0;
    unsigned char _endpoint = 0;
};

} // namespace

std::unique_ptr<UsbBackend> makeLibUsbBackend()
{
    return std::make_unique<LibUsbBackend>();
}
