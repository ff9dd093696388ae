// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and ends it as soon as it has first drawn into one of its top-level
// windows on the X display, and prints how long that took:
//
//   until_painted build/default/app/lintwick
//   until_painted build/default/bench/app/plain_window
//
// prints one line, "MAPPED PAINTED": the milliseconds from just before the program was
// started to its window mapped by the window manager (a MapNotify on the root window for a
// window that is, or holds, a client with the program's _NET_WM_PID), and to its first
// paint (the first DamageNotify of the X DAMAGE extension on a window with the program's
// _NET_WM_PID). Qt gives its windows no background, so the server draws nothing into them
// itself: the first damage is the program's own first frame. The program (and what it
// started: its process group) is then killed and this one exits 0; it exits 1 when the
// program ended first or did not paint within 60 s.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool hasPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t netWmPid, pid_t pid) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free);
    return reply && xcb_get_property_value_length(reply.get()) == 4 &&
           *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) ==
               std::uint32_t(pid);
}

// The window, or one of its children (the client inside a frame), is the program's.
bool isTheProgramsWindow(xcb_connection_t* x, xcb_window_t window, xcb_atom_t netWmPid, pid_t pid) {
    if (hasPid(x, window, netWmPid, pid))
        return true;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr),
                                       &std::free);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (hasPid(x, children[i], netWmPid, pid))
            return true;
    return false;
}

double seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: until_painted PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("until_painted: cannot connect to the X display\n", stderr);
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fputs("until_painted: the X display has no DAMAGE extension\n", stderr);
        return 1;
    }
    // The extension serves a client only once it has said which version it speaks.
    std::free(xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    // Every top-level window's creation and mapping.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPid = atom(x, "_NET_WM_PID");
    xcb_flush(x);

    const double start = seconds();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    setpgid(pid, pid);

    double mapped = 0;
    double painted = 0;
    const double deadline = start + 60;
    while (painted == 0 && seconds() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fputs("until_painted: the program ended without painting a window\n", stderr);
            return 1;
        }
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&fd, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const double now = seconds();
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation, before anything can draw into it: the
                // program's _NET_WM_PID may come only later, so every new top-level
                // window is (the window manager's frames too, which are told apart by
                // their pid once they are drawn into). A window gone meanwhile answers
                // with an error, which is dropped below.
                auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                xcb_damage_create(x, xcb_generate_id(x), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(x);
            } else if (type == XCB_MAP_NOTIFY) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (mapped == 0 && isTheProgramsWindow(x, map->window, netWmPid, pid))
                    mapped = now;
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (hasPid(x, drawn->drawable, netWmPid, pid))
                    painted = now;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(x))
            break;
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    if (painted == 0) {
        std::fputs("until_painted: the program painted no window\n", stderr);
        return 1;
    }
    // Without a window manager the client's own map is the one seen, always before its paint.
    if (mapped == 0)
        mapped = painted;
    std::printf("%.1f %.1f\n", (mapped - start) * 1000, (painted - start) * 1000);
    return 0;
}
