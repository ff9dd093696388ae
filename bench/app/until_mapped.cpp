// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and ends it as soon as its first top-level window is mapped on the X
// display, so that timing this whole command times the program's start to a window on
// screen:
//
//   until_mapped build/default/app/lintwick
//   until_mapped build/default/bench/app/plain_window
//
// The window counts once the window manager has mapped it (its frame, with the client in
// it, or the client itself when no manager frames it): a MapNotify on the root window for
// a window that is, or holds, a client with the program's _NET_WM_PID. The program (and
// what it started: its process group) is then killed and this one exits 0; it exits 1
// when the program ended first or no window came within 60 s.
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
        std::fputs("usage: until_mapped PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("until_mapped: cannot connect to the X display\n", stderr);
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPid = atom(x, "_NET_WM_PID");
    xcb_flush(x);

    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    setpgid(pid, pid);

    bool mapped = false;
    const double deadline = seconds() + 60;
    while (!mapped && seconds() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fputs("until_mapped: the program ended without a window\n", stderr);
            return 1;
        }
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&fd, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!mapped && isTheProgramsWindow(x, map->window, netWmPid, pid))
                    mapped = true;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(x))
            break;
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    if (!mapped)
        std::fputs("until_mapped: no window of the program was mapped\n", stderr);
    return mapped ? 0 : 1;
}
