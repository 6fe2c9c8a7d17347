/*
 * On X11, replaces the window's Motif hints property so that dialogs and tool windows are framed
 * by their border style. The style picks the bit masks first; a style without masks, or a platform
 * other than xcb, leaves the property alone. Writing then needs the application's X connection and
 * the window's native id.
 */
#include "platform/forms/FrameHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The Motif window manager hints, as window managers still read them.
enum : std::uint32_t {
    HintsFunctions = 1u << 0,
    HintsDecorations = 1u << 1,

    FunctionResize = 1u << 1,
    FunctionMove = 1u << 2,
    FunctionClose = 1u << 5,

    DecorationBorder = 1u << 1,
    DecorationResizeHandles = 1u << 2,
    DecorationTitle = 1u << 3,
};

// Sent to the server as raw memory: five 32-bit fields in the property's order, matching the 32
// and 5 passed with it, so neither order nor field size may change.
struct MotifHints {
    std::uint32_t flags = HintsFunctions | HintsDecorations;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    std::int32_t inputMode = 0;
    std::uint32_t status = 0;
};

bool HintsFor(TFormBorderStyle style, MotifHints& hints)
{
    switch (style) {
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsDialog:
        // Moved and closed, never sized; no window menu, so no icon in the title bar.
        hints.functions = FunctionMove | FunctionClose;
        // For bsDialog this gives functions 4 | 32 = 36 and decorations 2 | 8 = 10.
        hints.decorations = DecorationBorder | DecorationTitle;
        return true;
    case TFormBorderStyle::bsSizeToolWin:
        hints.functions = FunctionMove | FunctionResize | FunctionClose;
        hints.decorations = DecorationBorder | DecorationResizeHandles | DecorationTitle;
        return true;
    default:
        return false;
    }
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    // Blocks until the server answers. The caller owns the reply and must free it; a failed
    // request gives null, which ends as XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

void ApplyFrameHints(QWidget* window, TFormBorderStyle style)
{
    MotifHints hints;
    if (!window || !HintsFor(style, hints) || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, &hints);
    // xcb buffers requests, so without a flush the hints might not reach the server before the
    // window is mapped.
    xcb_flush(connection);
}
