#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""main_thread.py COMMAND [ARGS...]: runs COMMAND (its output read away) and writes one line:
how long it ran and how long its main thread, which is the browser engine's main thread in
lintwick-gather, was on a core, and how long it waited for one:

  main_thread.py lintwick-gather --parallel 8 --urls posts.txt
  elapsed_s=5.12 main_cpu_s=4.48 busy=0.875 runqueue_s=0.05 exit=0

The figures come from the thread's /proc/PID/task/PID/schedstat, read every millisecond
until it ends (the last reading counts). Linux only."""

import subprocess
import sys
import time


def main() -> int:
    if len(sys.argv) < 2:
        print("usage: main_thread.py COMMAND [ARGS...]", file=sys.stderr)
        return 2
    start = time.monotonic()
    process = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL)
    schedstat = f"/proc/{process.pid}/task/{process.pid}/schedstat"
    on_cpu_ns = waited_ns = 0
    while process.poll() is None:
        try:
            with open(schedstat, encoding="ascii") as stat:
                on_cpu_ns, waited_ns = (int(field) for field in stat.read().split()[:2])
        except (OSError, ValueError):
            pass  # (ending meanwhile)
        time.sleep(0.001)
    elapsed = time.monotonic() - start
    on_cpu = on_cpu_ns / 1e9
    print(f"elapsed_s={elapsed:.2f} main_cpu_s={on_cpu:.2f} busy={on_cpu / elapsed:.3f} "
          f"runqueue_s={waited_ns / 1e9:.2f} exit={process.returncode}")
    return process.returncode


if __name__ == "__main__":
    sys.exit(main())
