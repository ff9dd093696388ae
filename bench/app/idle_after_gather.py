#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The idle window before and after a gather of a busy page: CPU seconds and summed PSS and
# RSS of `lintwick` and every process below it (the engine's QtWebEngineProcess), sampled
# over 10 idle seconds, and the requests the page sent meanwhile.
#
# The page (served here, on 127.0.0.1) starts 64 workers that spin for ever and polls the
# server every second; it holds three trackback entries. The script starts `lintwick URL`,
# waits for its window, measures 10 idle seconds, presses the button through the X server
# (xdotool: Tab from the text area, then Space), waits until the page was served and the
# gather had 3 s to end, then measures 10 idle seconds again.
#
#   bench/app/idle_after_gather.sh            (runs this on Xvfb with openbox)
#   tests/app/with-x-display.sh bench/app/idle_after_gather.py build/default/app/lintwick
import http.server
import os
import subprocess
import sys
import threading
import time

WORKERS = 64
SECONDS = 10

PAGE = """<!DOCTYPE html>
<html><head><title>A busy post</title></head><body>
<h1>A busy post</h1>
<ol class="commentlist">
<li>Trackback from <a href="http://one.example/2026/01/a/">One</a></li>
<li>Trackback from <a href="http://two.example/2026/02/b/">Two</a></li>
<li>Trackback from <a href="http://three.example/2026/03/c/">Three</a></li>
</ol>
<script>
const spin = URL.createObjectURL(new Blob(["for (;;) {}"], {type: "text/javascript"}));
for (let i = 0; i < %d; ++i) new Worker(spin);
setInterval(() => fetch("/poll?" + Date.now()).catch(() => {}), 1000);
</script>
</body></html>
""" % WORKERS


class Server(http.server.BaseHTTPRequestHandler):
    polls = 0
    pages = 0

    def do_GET(self):
        if self.path.startswith("/poll"):
            Server.polls += 1
            body = b"{}"
            kind = "application/json"
        else:
            Server.pages += 1
            body = PAGE.encode()
            kind = "text/html; charset=utf-8"
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def tree(root):
    """The pid and every pid below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime
    except OSError:
        return 0


def memory_kb(pid):
    values = {"Pss:": 0, "Rss:": 0}
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                words = line.split()
                if words and words[0] in values:
                    values[words[0]] = int(words[1])
    except OSError:
        pass
    return values["Pss:"], values["Rss:"]


def measure(root):
    """CPU seconds over SECONDS, and the summed PSS and RSS (MB) at their end."""
    ticks = os.sysconf("SC_CLK_TCK")
    before = {pid: cpu_ticks(pid) for pid in tree(root)}
    polls = Server.polls
    time.sleep(SECONDS)
    pids = tree(root)
    cpu = sum(cpu_ticks(pid) - before.get(pid, 0) for pid in pids) / ticks
    pss = rss = 0
    for pid in pids:
        p, r = memory_kb(pid)
        pss += p
        rss += r
    return cpu, pss / 1024, rss / 1024, len(pids), Server.polls - polls


def main():
    program = sys.argv[1]
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Server)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{httpd.server_address[1]}/busy-post/"

    window = subprocess.Popen([program, url], stderr=subprocess.DEVNULL)
    try:
        wid = ""
        for _ in range(300):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(window.pid)], capture_output=True, text=True)
            wid = found.stdout.split()[0] if found.stdout.split() else ""
            if wid:
                break
            time.sleep(0.1)
        if not wid:
            sys.exit("idle_after_gather: the window did not show")
        time.sleep(3)  # the engine starts after the first paint
        rows = [("before the gather",) + measure(window.pid)]

        subprocess.run(["xdotool", "windowactivate", "--sync", wid, "key", "--delay", "100",
                        "Tab", "space"], check=True)
        for _ in range(300):
            if Server.pages:
                break
            time.sleep(0.1)
        time.sleep(3)  # the gather ends
        rows.append(("after the gather",) + measure(window.pid))
    finally:
        window.kill()
        window.wait()
        httpd.shutdown()

    print(f"idle window, {SECONDS} s each, a page of {WORKERS} busy workers polling every "
          f"second ({os.cpu_count()} cores):")
    for name, cpu, pss, rss, processes, polls in rows:
        print(f"  {name}: CPU {cpu:.1f} s ({cpu / SECONDS:.1f} cores), PSS {pss:.0f} MB, "
              f"RSS {rss:.0f} MB, {processes} processes, {polls} page requests")


if __name__ == "__main__":
    main()
