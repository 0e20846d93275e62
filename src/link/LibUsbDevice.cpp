/*
 * Finds, opens and claims a USB device through libusb, then passes transfers to it until it is
 * closed. Open creates a libusb context and hands it, with the device handle, to the object, whose
 * Close releases both. After Close, the device operations return LIBUSB_ERROR_NO_DEVICE instead of
 * using a null handle.
 */
#include "link/LibUsbDevice.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"

#include <libusb.h>

namespace analyzer {

LibUsbDevice::LibUsbDevice(libusb_context* context, libusb_device_handle* handle, std::string path)
    : context(context), handle(handle), path(std::move(path)) {}

LibUsbDevice::~LibUsbDevice() {
    Close();
}

LibUsbDevice::OpenResult LibUsbDevice::Open(std::uint16_t vendorId, std::uint16_t productId,
                                            platform::MessageSink& messages) {
    OpenResult result;
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0)
        return result; // no USB on this system: as if no device were present

    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    libusb_device* found = nullptr;
    // A negative count is an error code; the loop is then skipped and the search ends as not
    // found.
    for (ssize_t i = 0; i < count && !found; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) == 0 && descriptor.idVendor == vendorId &&
            descriptor.idProduct == productId)
            found = list[i];
    }
    if (!found) {
        if (count >= 0)
            libusb_free_device_list(list, 1);
        libusb_exit(context);
        return result;
    }

    // The path is read while the device list still keeps `found` alive.
    const std::string path = platform::Format("/dev/bus/usb/%03d/%03d", libusb_get_bus_number(found),
                                              libusb_get_device_address(found));
    libusb_device_handle* handle = nullptr;
    const int opened = libusb_open(found, &handle);
    // The list can go whether or not the open succeeded, because an open handle holds its own
    // reference to the device.
    libusb_free_device_list(list, 1);
    if (opened != 0) {
        messages.Show(platform::Format("Error opening usb device, path %s", path.c_str()));
        // No object owns the context yet, so it is released by hand here.
        libusb_exit(context);
        result.reason = platform::Format("the USB device %s could not be opened", path.c_str());
        return result;
    }
    // From here on the object owns context and handle, and the early return below cleans up
    // through its destructor.
    std::unique_ptr<LibUsbDevice> device(new LibUsbDevice(context, handle, path));
    // A claimed interface is what keeps a second program off the device.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    if (device->ClaimInterface(0) != 0) {
        messages.Show(platform::Format("Error opening usb device, path %s", path.c_str()));
        result.reason = platform::Format("the USB device %s is in use by another program", path.c_str());
        return result;
    }
    result.device = std::move(device);
    return result;
}

int LibUsbDevice::ClaimInterface(int interfaceNumber) {
    if (!handle)
        return LIBUSB_ERROR_NO_DEVICE;
    const int result = libusb_claim_interface(handle, interfaceNumber);
    // Close releases the interface only when a claim has succeeded.
    if (result == 0)
        claimed = true;
    return result;
}

int LibUsbDevice::SetAltSetting(int interfaceNumber, int altSetting) {
    return handle ? libusb_set_interface_alt_setting(handle, interfaceNumber, altSetting)
                  : LIBUSB_ERROR_NO_DEVICE;
}

int LibUsbDevice::ClearHalt(std::uint8_t endpoint) {
    return handle ? libusb_clear_halt(handle, endpoint) : LIBUSB_ERROR_NO_DEVICE;
}

int LibUsbDevice::BulkTransfer(std::uint8_t endpoint, std::uint8_t* data, int length, int& transferred,
                               unsigned timeoutMs) {
    // Set first so that the caller reads 0 when there is no handle.
    transferred = 0;
    if (!handle)
        return LIBUSB_ERROR_NO_DEVICE;
    return libusb_bulk_transfer(handle, endpoint, data, length, &transferred, timeoutMs);
}

// Releases in dependency order: interface, handle, then context. Cleared pointers make a repeated
// call harmless, such as the destructor after an explicit Close.
void LibUsbDevice::Close() {
    if (handle) {
        if (claimed)
            libusb_release_interface(handle, 0);
        libusb_close(handle);
        handle = nullptr;
        claimed = false;
    }
    if (context) {
        libusb_exit(context);
        context = nullptr;
    }
}

} // namespace analyzer
