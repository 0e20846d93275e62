/*
 * Plays the kernel's side of one USB device, so that a program's usbfs calls reach a simulated
 * board. The constructor registers the device with umockdev, whose handler thread then passes each
 * ioctl through OnIoctl to HandleIoctl. Simple requests are answered there; a bulk URB goes into a
 * list in Submit and leaves it in Reap, after Discard if it was cancelled. OUT data reaches the
 * board on submission, while IN data is fetched only when the client reaps. One lock guards the
 * list, the request log and the switches that tests set from their own thread.
 */
#include "MockUsbBus.h"

#include "platform/Format.h"
#include "sim/SimBoard.h"
#include "sim/SimLine.h"

#include <umockdev.h>

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace usbmock {

namespace {

constexpr const char* kDevicePath = "/dev/bus/usb/001/002";

std::string Hex16(std::uint16_t value) {
    // Low byte first, as USB descriptors store words: 0x1209 becomes "0912".
    return platform::Format("%02x%02x", value & 0xFF, value >> 8);
}

// Device descriptor, then one configuration whose interface 0 has alternate settings 0, 1 and 2, each
// with the bulk endpoints 0x02 (OUT) and 0x82 (IN) of 512 bytes.
std::string Descriptors(std::uint16_t vendorId, std::uint16_t productId) {
    std::string text = "1201000200000040" + Hex16(vendorId) + Hex16(productId) + "000100000001";
    text += "0902"
            "4e00"
            "01"
            "01"
            "00"
            "80"
            "32";
    for (int alt = 0; alt < 3; ++alt) {
        text += platform::Format("090400%02x02ff000000", alt);
        text += "07050202000200";
        text += "07058202000200";
    }
    return text;
}

} // namespace

MockUsbBus::MockUsbBus(std::uint16_t vendorId, std::uint16_t productId, const sim::SimBoardConfig& config)
    : board(std::make_shared<sim::SimBoard>(config)),
      line(std::make_shared<sim::SimLine>(board, sim::SimLine::Kind::Usb)) {
    testbed = umockdev_testbed_new();
    handler = umockdev_ioctl_base_new();
    g_signal_connect(handler, "handle-ioctl", G_CALLBACK(OnIoctl), this);
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed, kDevicePath, handler, &error))
        throw std::runtime_error(error ? error->message : "attach_ioctl failed");
    // The bus and device numbers in N, BUSNUM, DEVNUM and the attributes have to agree with
    // kDevicePath, where the ioctl handler is attached. In the A lines the doubled backslash
    // leaves \n as two characters, for umockdev to turn into the attribute's closing newline; the
    // single one ends the line.
    const std::string device = std::string("P: /devices/pci0000:00/usb1/1-1\n"
                                           "N: bus/usb/001/002\n"
                                           "E: SUBSYSTEM=usb\n"
                                           "E: DEVTYPE=usb_device\n"
                                           "E: DRIVER=usb\n"
                                           "E: BUSNUM=001\n"
                                           "E: DEVNUM=002\n"
                                           "E: DEVNAME=") +
                               kDevicePath +
                               "\n"
                               "A: busnum=1\\n\n"
                               "A: devnum=2\\n\n"
                               "A: bConfigurationValue=1\\n\n"
                               "A: speed=480\\n\n"
                               "H: descriptors=" +
                               Descriptors(vendorId, productId) + "\n";
    if (!umockdev_testbed_add_from_string(testbed, device.c_str(), &error))
        throw std::runtime_error(error ? error->message : "add_from_string failed");
}

MockUsbBus::~MockUsbBus() {
    {
        // URBs the client left unreaped still hold references. The inner block gives the lock back
        // before the detach, so an ioctl waiting for it can finish.
        std::lock_guard guard(lock);
        for (Urb& urb : urbs)
            Release(urb);
        urbs.clear();
    }
    umockdev_testbed_detach_ioctl(testbed, kDevicePath, nullptr);
    g_object_unref(handler);
    g_object_unref(testbed);
}

std::vector<std::string> MockUsbBus::Requests() {
    std::lock_guard guard(lock);
    return requests;
}

int MockUsbBus::AltSetting() {
    std::lock_guard guard(lock);
    return altSetting;
}

// Takes effect at the next reap: IN URBs that are not yet done stay pending, while finished ones
// are still handed back.
void MockUsbBus::SilenceInEndpoint(bool silent) {
    std::lock_guard guard(lock);
    inSilent = silent;
}

// With 2, two submissions count down to 0 and go through, and the third is refused with ENODEV. A
// negative count never reaches 0, so the device stays.
void MockUsbBus::UnplugAfter(int submittedUrbs) {
    std::lock_guard guard(lock);
    urbsUntilUnplug = submittedUrbs;
}

// Takes no lock: the caller holds it, as HandleIoctl does for its whole run.
void MockUsbBus::Note(const std::string& request) {
    requests.push_back(request);
}

void MockUsbBus::Release(Urb& urb) {
    if (urb.buffer)
        g_object_unref(urb.buffer);
    if (urb.urb)
        g_object_unref(urb.urb);
    urb.buffer = urb.urb = nullptr;
}

int MockUsbBus::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
    return static_cast<MockUsbBus*>(self)->HandleIoctl(client);
}

// Runs on umockdev's handler thread, once for each ioctl the program makes on the device node.
bool MockUsbBus::HandleIoctl(UMockdevIoctlClient* client) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    std::lock_guard guard(lock);
    auto resolve = [&](std::size_t size) { return umockdev_ioctl_data_resolve(arg, 0, size, nullptr); };
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        UMockdevIoctlData* caps = resolve(sizeof(std::uint32_t));
        // REAP_AFTER_DISCONNECT matches what Submit does on an unplug: pending URBs stay in the
        // list to be reaped with -ENODEV.
        const std::uint32_t value = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                    USBDEVFS_CAP_REAP_AFTER_DISCONNECT | USBDEVFS_CAP_ZERO_PACKET;
        std::memcpy(caps->data, &value, sizeof value);
        umockdev_ioctl_client_complete(client, 0, 0);
        g_object_unref(caps);
        return true;
    }
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_RELEASEINTERFACE:
    case USBDEVFS_CLEAR_HALT: {
        UMockdevIoctlData* value = resolve(sizeof(unsigned int));
        unsigned int number = 0;
        std::memcpy(&number, value->data, sizeof number);
        g_object_unref(value);
        if (request == USBDEVFS_CLAIMINTERFACE)
            Note(platform::Format("claim %u", number));
        else if (request == USBDEVFS_RELEASEINTERFACE)
            Note(platform::Format("release %u", number));
        else
            Note(platform::Format("clear_halt 0x%02x", number));
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    }
    case USBDEVFS_SETINTERFACE: {
        UMockdevIoctlData* value = resolve(sizeof(usbdevfs_setinterface));
        usbdevfs_setinterface setting{};
        std::memcpy(&setting, value->data, sizeof setting);
        g_object_unref(value);
        Note(platform::Format("altsetting %u %u", setting.interface, setting.altsetting));
        // The request is noted before it is refused, and the setting stays as it was; setting 3,
        // for example, gives EINVAL.
        if (setting.interface != 0 || setting.altsetting > 2) {
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return true;
        }
        altSetting = static_cast<int>(setting.altsetting);
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    }
    case USBDEVFS_DISCONNECT_CLAIM: {
        // Claim, detaching a kernel driver first if one were bound.
        UMockdevIoctlData* value = resolve(sizeof(usbdevfs_disconnect_claim));
        usbdevfs_disconnect_claim claim{};
        std::memcpy(&claim, value->data, sizeof claim);
        g_object_unref(value);
        // Noted with the same text as a plain claim, so the log does not depend on which of the
        // two requests the client chose.
        Note(platform::Format("claim %u", claim.interface));
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    }
    case USBDEVFS_GETDRIVER:
    case USBDEVFS_IOCTL:
        // No kernel driver is bound to the analyzer's interface.
        umockdev_ioctl_client_complete(client, -1, ENODATA);
        return true;
    case USBDEVFS_SUBMITURB:
        Submit(client, arg);
        return true;
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY:
        Reap(client, arg);
        return true;
    case USBDEVFS_DISCARDURB:
        Discard(client, arg);
        return true;
    default:
        Note(platform::Format("unexpected 0x%lx", request));
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return true;
    }
}

void MockUsbBus::Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    // Runs once, at the first submission after the count has reached 0. URBs that are done already
    // keep their result.
    if (urbsUntilUnplug == 0 && !unplugged) {
        unplugged = true;
        Note("unplugged");
        for (Urb& pending : urbs)
            if (!pending.done) {
                pending.done = true;
                pending.status = -ENODEV;
            }
    }
    if (unplugged) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return;
    }
    if (urbsUntilUnplug > 0)
        --urbsUntilUnplug;
    Urb urb;
    urb.urb = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
    auto* request = reinterpret_cast<usbdevfs_urb*>(urb.urb->data);
    // The URB's address in the client's memory is what a later discard names it by.
    urb.address = urb.urb->client_addr;
    urb.endpoint = request->endpoint;
    urb.length = request->buffer_length;
    Note(platform::Format("bulk 0x%02x %d", urb.endpoint, urb.length));
    if (request->type != USBDEVFS_URB_TYPE_BULK) {
        Release(urb);
        umockdev_ioctl_client_complete(client, -1, EINVAL);
        return;
    }
    urb.buffer = umockdev_ioctl_data_resolve(urb.urb, offsetof(usbdevfs_urb, buffer),
                                             static_cast<std::size_t>(urb.length), nullptr);
    // Bit 0x80 marks an IN endpoint. Such a URB stays undone here and gets its data in Reap.
    if (!(urb.endpoint & 0x80)) {
        // OUT: the board takes the bytes at once.
        line->HostWrite(urb.buffer->data, static_cast<std::size_t>(urb.length), 0);
        urb.done = true;
        urb.actual = urb.length;
    }
    // The list now holds both references, which are dropped when the URB is reaped or in the
    // destructor.
    urbs.push_back(urb);
    umockdev_ioctl_client_complete(client, 0, 0);
}

void MockUsbBus::Reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    // Hands back the first finished URB in order of submission; an IN URB without data is passed
    // over, so a later OUT URB can come first.
    for (auto it = urbs.begin(); it != urbs.end(); ++it) {
        Urb& urb = *it;
        if (!urb.done && !inSilent) {
            // IN: what the board has answered so far, up to the URB's length.
            const int n = line->HostRead(urb.buffer->data, static_cast<std::size_t>(urb.length),
                                         static_cast<std::size_t>(urb.length), 0);
            // Fewer bytes than asked for also finish the URB: 17 for a request of 18 gives an
            // actual_length of 17.
            if (n > 0) {
                urb.done = true;
                urb.actual = n;
            } else if (n < 0) {
                urb.done = true;
                urb.status = -ENODEV;
            }
        }
        if (!urb.done)
            continue;
        auto* request = reinterpret_cast<usbdevfs_urb*>(urb.urb->data);
        request->status = urb.status;
        request->actual_length = urb.actual;
        // The argument points at the client's pointer to fill in: it gets the client's own urb, whose
        // status, length and data go back with it.
        UMockdevIoctlData* reaped = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
        umockdev_ioctl_data_set_ptr(reaped, 0, urb.urb);
        umockdev_ioctl_client_complete(client, 0, 0);
        g_object_unref(reaped);
        Release(urb);
        // erase ends the iterator's use, so the function returns at once; one reap gives one URB.
        urbs.erase(it);
        return;
    }
    // Nothing is finished. The blocking reap gets this answer too, so the handler thread is not
    // held up.
    umockdev_ioctl_client_complete(client, -1, EAGAIN);
}

void MockUsbBus::Discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
    unsigned long address = 0;
    // The argument is itself the URB's address, so it is read directly and not resolved.
    std::memcpy(&address, arg->data, sizeof address);
    for (Urb& urb : urbs) {
        if (urb.address == address && !urb.done) {
            Note(platform::Format("discard 0x%02x", urb.endpoint));
            // The URB stays in the list, and a later reap delivers it with -ENOENT, which is how
            // the client learns that the cancel is complete.
            urb.done = true;
            urb.status = -ENOENT;
            urb.actual = 0;
            umockdev_ioctl_client_complete(client, 0, 0);
            return;
        }
    }
    umockdev_ioctl_client_complete(client, -1, EINVAL);
}

} // namespace usbmock
