"""A real screen reader on a ScreenReader's bus: Orca, speaking through speech-dispatcher and
espeak-ng into a null sound card, and what it says, read from its debug log.

Orca writes its log to a terminal of ours, which Python flushes line by line: written to a
file, the log would reach us in blocks, the last thing said held back until more comes.
"""

import functools
import html
import os
import re
import shutil
import signal
import subprocess
import threading
import tty

from session import PATIENCE, STARTING, stop, wait_until

TOOLS = ("orca", "speech-dispatcher", "espeak-ng")
# One utterance of the log: SPEECH OUTPUT: 'text', and maybe the voice's settings after it.
# Orca 51 spreads the settings of a voice with a family over the lines that follow, so its
# first line ends inside them.
SPOKEN = re.compile(r" - SPEECH OUTPUT: '(.*)'( ?\{'established'.*)?$")
# Orca 48 and 51 read say-all's text piece by piece: they log each piece's place, then the
# markup handed to the speech server, whose text is what is said.
SAY_ALL = re.compile(r" - (DEFAULT: SAY ALL|SAY ALL PRESENTER: Speaking \(contents\)): ")
SPEAKING = re.compile(r" - SPEECH DISPATCHER: Speaking '(.*)' ?$")
MARKUP = re.compile(r"<[^>]*>")
# Orca 48 logs its version so, Orca 43 as "ORCA: Launching version 43.1".
VERSION = re.compile(r" - (?:ORCA: Launching|DEBUGGING TOOLS MANAGER: Orca) version (\d+)")
# Orca 51 writes each line of its log without a space before , . : ) or ], what it says among
# it; the speech server still gets the text as it was. What this Orca said is kept so throughout,
# say-all's pieces too, and so are the texts looked for in it.
TIGHTENED = re.compile(r" (?=[,.:)\]])")
# Orca 48 and 51 handle what they hear from a queue, in order of priority, and log each event
# as it joins the queue and as it leaves it, by a counter.
QUEUED = re.compile(r" - EVENT MANAGER: Queued (.*) counter: (\d+)$")
DEQUEUED = re.compile(r" - EVENT MANAGER: Dequeued .* counter: (\d+)$")
# A queue cleared, as while Orca loads its settings, drops its events without a word for each.
CLEARED = re.compile(r" - EVENT MANAGER: Pause queueing: \w+\s?\. Clear queue: True")
# Orca 48's speech generator keeps what it worked out for each object, its description and its
# text among it, and drops it all on a two-second timer whatever change events came meanwhile.
# Orca 51 keeps it in caches of its cache manager, each dropped on the same timer of its own,
# so the description's alone or among others.
FORGOTTEN = re.compile(r" - (GENERATOR: Clearing cache\.|"
                       r"AXCacheManager: Invalidating caches? .*\bGenerator\.description\b)")

# Say-all, on the keypad's "+" (KP_Add), given to xdotool by its keycode, the same in every X
# server's evdev keymap: by its name, xdotool 3.20160805 presses it with Alt held under Orca 51
# in Debian unstable (xkb-data 2.48), and Orca 51 takes Alt+KP_Add for no command of its own.
SAY_ALL_KEY = "86"

SPEECHD_CONF = """\
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogLevel 3
"""


@functools.lru_cache(maxsize=None)
def _own_process_namespace():
    """The command that starts a program in a process namespace of its own, whose /proc shows
    only it and its children; None where the kernel grants none (in a chroot, a user namespace
    is refused; in a container, often both ways)."""
    for user in ([], ["--map-current-user"]):
        command = ["unshare", *user, "--pid", "--fork", "--kill-child", "--mount-proc"]
        try:
            if subprocess.run([*command, "true"], capture_output=True, timeout=10).returncode == 0:
                return command
        except (OSError, subprocess.TimeoutExpired):
            pass
    return None


def _children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as children:
            return [int(child) for child in children.read().split()]
    except OSError:
        return []


def _is_own_orca(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            if comm.read().strip() != "orca":
                return False
        return os.stat(f"/proc/{pid}").st_uid == os.getuid()
    except OSError:
        return False


def button(name):
    """What Orca says of a focused push button: Orca 43 names the role "push button", Orca 48
    "button"."""
    return re.compile(re.escape(name) + r" (push )?button")


# What Orca says of a focused link: its text, then the role.
LINK = re.compile(r"^(\S+) link\b")


class Orca:
    """Orca started in a session; a context manager that ends it and its speech server."""

    def __init__(self, session, reader):
        missing = [tool for tool in TOOLS if shutil.which(tool) is None]
        if missing:
            raise RuntimeError("missing: " + " ".join(missing)
                               + " (make deps installs debian-packages.txt)")
        # Orca starts only once for each user: it exits at once when it sees another process
        # named orca of the same user, on any bus or display. In a process namespace of its
        # own it sees none, so the user's screen reader and the Orca of another run of this
        # suite are left alone and leave ours alone. Where there is no such namespace, an
        # Orca in sight keeps ours from starting; replacing it is not ours to do.
        namespace = _own_process_namespace()
        others = [] if namespace else [pid for pid in os.listdir("/proc")
                                       if pid.isdigit() and _is_own_orca(pid)]
        if others:
            raise RuntimeError(f"another Orca of this user is running (process {others[0]}), "
                               "and Orca starts only once for each user: run this case while "
                               "no Orca of this user runs")
        self.session = session
        self.said = []  # what Orca spoke, in order
        self.version = None
        self.forgotten = []  # len(said) at each drop of the speech generator's memory
        self.heard = []  # each event queued, as the log gives it
        self.queued = set()  # the counters of the events queued and not yet handled
        self.saying_all = False  # the last utterance is a say-all's, which its pieces join
        self.piece_next = False  # the next speech server's text is a say-all piece
        self.lock = threading.Lock()
        self.processes = []
        self.unshare = None
        self.fds = []
        self.reader_thread = None
        env = dict(reader.session_env)
        # Orca's own words stay English whatever the program's regional settings.
        env["LC_ALL"] = "C.UTF-8"
        # espeak-ng speaks into ALSA's null device: the whole chain runs, nobody hears it.
        with open(os.path.join(session.home, ".asoundrc"), "w") as asoundrc:
            asoundrc.write("pcm.!default { type null }\n")
        config = os.path.join(session.home, "speech-dispatcher")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write(SPEECHD_CONF)
        socket = os.path.join(session.home, "speechd.sock")
        env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self.env = env
        try:
            self.processes.append(session.spawn(
                ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
                 "--log-dir", session.home, "--socket-path", socket], env=env))
            wait_until("speech-dispatcher's socket", lambda: os.path.exists(socket), STARTING)
            master, terminal = os.openpty()
            self.fds = [master, terminal]
            tty.setraw(terminal)
            self.reader_thread = threading.Thread(target=self._read, args=(master,), daemon=True)
            self.reader_thread.start()
            orca = session.spawn([*(namespace or []), "orca", "--debug-file",
                                  os.ttyname(terminal)], env=env)
            self.processes.append(orca)
            self.unshare = orca if namespace else None

            def started():
                if orca.poll() is not None:
                    raise AssertionError(f"Orca ended (exit {orca.returncode}):\n"
                                         + session.log_tail())
                return self.said

            wait_until("Orca to start speaking", started, STARTING)
            self.wait_said("Screen reader on", 0, STARTING)
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        # unshare holds SIGTERM back while it waits for Orca, its child: Orca is asked to end
        # itself, and unshare ends with it.
        if self.unshare and self.unshare.poll() is None:
            for pid in _children(self.unshare.pid):
                os.kill(pid, signal.SIGTERM)
        stop(self.processes, grace=5)
        for fd in self.fds:
            os.close(fd)
        self.fds.clear()
        if self.reader_thread:
            self.reader_thread.join(5)

    def _read(self, master):
        pending = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            *lines, pending = (pending + chunk).split(b"\n")
            for line in lines:
                text = line.decode(errors="replace")
                match = SPOKEN.search(text)
                with self.lock:
                    if match:
                        self.said.append(match.group(1))
                        self.saying_all = False
                    elif SAY_ALL.search(text):
                        self.piece_next = True
                    elif self.piece_next and (piece := SPEAKING.search(text)):
                        # One say-all is one utterance, put together from its pieces.
                        piece = self._as_said(html.unescape(MARKUP.sub("", piece.group(1))))
                        if self.saying_all:
                            self.said[-1] += piece
                        else:
                            self.said.append(piece)
                        self.saying_all, self.piece_next = True, False
                    elif FORGOTTEN.search(text):
                        self.forgotten.append(len(self.said))
                    elif queued := QUEUED.search(text):
                        self.heard.append(queued.group(1))
                        self.queued.add(int(queued.group(2)))
                    elif dequeued := DEQUEUED.search(text):
                        self.queued.discard(int(dequeued.group(1)))
                    elif CLEARED.search(text):
                        self.queued.clear()
                    elif self.version is None and (version := VERSION.search(text)):
                        self.version = int(version.group(1))

    def mark(self):
        """Where what is said next begins."""
        with self.lock:
            return len(self.said)

    def since(self, mark):
        with self.lock:
            return self.said[mark:]

    def numbers(self, start, end):
        """The numbers Orca read out between two marks: each utterance that starts with one."""
        return [spoken.split(" ")[0].rstrip(".") for spoken in self.since(start)[:end - start]
                if spoken[:1].isdigit() or spoken[:2].lstrip("-")[:1].isdigit()]

    def wait_forgotten(self, mark):
        """Waits until Orca holds nothing it worked out before mark: Orca 48 and 51 would
        otherwise read a box's description from before a change for up to two seconds after it
        (Orca 43 keeps nothing)."""
        if self.version is None:
            raise AssertionError("Orca's log gave no version")
        if self.version <= 43:
            return

        def forgotten():
            with self.lock:
                return any(at >= mark for at in self.forgotten)

        wait_until("Orca to drop what it worked out before", forgotten)

    def wait_caught_up(self, name=None, text=None):
        """Waits until Orca has handled every event it heard, as a listener does before the next
        key, and, given a box's name and a text, until it has heard that the box holds the text.
        Orca 48 and 51 handle what they hear in order of priority: running behind a slow program,
        Orca 51 handles the caret move of a box's new text only once Tab may have put the focus
        there, takes that move for the focus and says nothing of the focus itself; Orca 48 speaks
        a window's late name and description changes over its say-all, which then stops.
        Orca 43 logs no queue."""
        if self.version is None:
            raise AssertionError("Orca's log gave no version")
        if self.version <= 43:
            return
        change = text is not None and re.compile(
            r"^object:text-changed:insert for \[[^]]*'" + re.escape(name) + r"'.*, "
            + re.escape(text) + r"\) priority")

        def caught_up():
            with self.lock:
                return not self.queued and (
                    not change or any(change.search(event) for event in self.heard))

        wait_until("Orca to catch up" + (f" and hear {text!r} in {name!r}" if change else ""),
                   caught_up)

    def as_said(self, text):
        """text as it stands among what this Orca said, once Orca says it."""
        if not TIGHTENED.search(text):
            return text
        wait_until("Orca's log to give its version", lambda: self.version is not None)
        return self._as_said(text)

    def _as_said(self, text):
        return TIGHTENED.sub("", text) if self.version and self.version >= 51 else text

    def window(self, title):
        """What Orca says as a window comes up: its title and the role word "frame"; Orca 51
        says the title alone, as the whole utterance."""
        wait_until("Orca's log to give its version", lambda: self.version is not None)
        if self.version >= 51:
            return re.compile("^" + re.escape(title) + "$")
        return title + " frame"

    def dialog(self, title):
        """What Orca says first as a dialog comes up: its title and the role word "dialog";
        Orca 51 starts with the title alone (and no button of that name is the dialog)."""
        wait_until("Orca's log to give its version", lambda: self.version is not None)
        if self.version >= 51:
            return re.compile("^" + re.escape(title) + r"(?! (push )?button)\b")
        return title + " dialog"

    def wait_said(self, text, mark, timeout=PATIENCE):
        """Waits until Orca says something holding text (a string or a pattern), after mark;
        gives the mark after it."""
        if isinstance(text, str):
            text = self.as_said(text)

        def found():
            for i, spoken in enumerate(self.since(mark)):
                if (text.search(spoken) if isinstance(text, re.Pattern) else text in spoken):
                    return (mark + i + 1,)
            return None

        try:
            return wait_until(f"Orca to say {text!r}", found, timeout)[0]
        except AssertionError:
            raise AssertionError(f"Orca did not say {text!r}; it said {self.since(mark)!r}")
