// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace process {

bool openStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() takes the lowest free number, which is fd: the ones below it are open.
        // Standard output is opened for reading only, so that every write to it fails as a
        // write to a closed one does (EBADF): the output is not lost without a word.
        const int opened = ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (opened < 0)
            return false;
        if (opened != fd) { // cannot happen unless another thread opened one meanwhile
            ::close(opened);
            return false;
        }
    }
    return true;
}

} // namespace process
