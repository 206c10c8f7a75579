#include "window_picture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Below this luminance (of 255) a pixel counts as ink: the core of a glyph
// drawn in black or dark grey on a light ground, and not its anti-aliased
// rim or a light grey frame.
constexpr int kDarkBelow = 128;

struct XFreeDeleter {
    void operator()(void *data) const { XFree(data); }
};

struct ImageDeleter {
    void operator()(XImage *image) const { XDestroyImage(image); }
};

// The values of a property made of 32-bit items (windows, cardinals).
std::vector<unsigned long> longProperty(Display *display, Window window, const char *name, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False, type, &actual,
                           &format, &count, &after, &data)
            != Success
        || !data)
        return {};
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    if (format != 32)
        return {};
    const auto *values = reinterpret_cast<const unsigned long *>(data);
    return {values, values + count};
}

bool shown(Display *display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int channel(unsigned long pixel, unsigned long mask)
{
    return mask ? int((pixel & mask) >> std::countr_zero(mask) & 0xff) : 0;
}

bool darkPixel(const XImage &image, unsigned long pixel)
{
    const int luminance = (299 * channel(pixel, image.red_mask) + 587 * channel(pixel, image.green_mask)
                           + 114 * channel(pixel, image.blue_mask))
                          / 1000;
    return luminance < kDarkBelow;
}

// The pixel at (x, y): read straight from the data for the server's usual
// 32-bit layout, as the benchmark reads whole windows many times a second.
unsigned long pixelAt(XImage &image, int x, int y)
{
    if (image.bits_per_pixel == 32 && image.byte_order == LSBFirst) {
        const auto *row =
            reinterpret_cast<const std::uint32_t *>(image.data + std::ptrdiff_t(y) * image.bytes_per_line);
        return row[x];
    }
    return XGetPixel(&image, x, y);
}

} // namespace

std::vector<Window> shownWindowsOf(Display *display, pid_t pid)
{
    std::vector<Window> windows;
    for (unsigned long window : longProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const std::vector<unsigned long> owner = longProperty(display, window, "_NET_WM_PID", XA_CARDINAL);
        if (owner.size() == 1 && pid_t(owner[0]) == pid && shown(display, window))
            windows.push_back(window);
    }
    return windows;
}

std::optional<DarkMask> upperPartOf(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    const int width = attributes.width;
    const int height = std::min(attributes.height, std::max(attributes.height / 2, 400));
    const std::unique_ptr<XImage, ImageDeleter> image(
        XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap));
    if (!image)
        return std::nullopt;
    DarkMask mask(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (darkPixel(*image, pixelAt(*image, x, y)))
                mask.setDark(x, y);
    return mask;
}
