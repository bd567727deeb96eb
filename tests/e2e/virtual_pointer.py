"""A mouse for a wlroots compositor (labwc), through its virtual-pointer
protocol, kept for as long as the test runs.

A tool that adds a pointer for each move or click and removes it after
(wlrctl) makes the compositor tell its clients, each time, that the seat
has gained a pointer and lost it again; a click can then reach a program
before it has the pointer to receive it. A real mouse stays.

The client speaks the Wayland wire protocol itself, which needs no more
than a socket: the few requests it sends are written out below.
"""

import os
import socket
import struct
import time

# Object ids this client gives out, and the requests' numbers in their
# interfaces (their order in the protocols' XML).
DISPLAY, REGISTRY, CALLBACK, MANAGER, POINTER = 1, 2, 3, 4, 5
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
REGISTRY_BIND = 0
MANAGER_CREATE_VIRTUAL_POINTER = 0
POINTER_MOTION_ABSOLUTE, POINTER_BUTTON, POINTER_FRAME, POINTER_DESTROY = 1, 2, 4, 8
DISPLAY_ERROR, REGISTRY_GLOBAL, CALLBACK_DONE = 0, 0, 0
BUTTON_LEFT = 0x110  # BTN_LEFT, from the kernel's input codes
MANAGER_INTERFACE = "zwlr_virtual_pointer_manager_v1"


def uint(value):
    return struct.pack("<I", value)


def string(text):
    data = text.encode() + b"\0"
    return uint(len(data)) + data + b"\0" * (-len(data) % 4)


class VirtualPointer:
    def __init__(self, wayland_display):
        path = wayland_display if wayland_display.startswith("/") else os.path.join(
            os.environ["XDG_RUNTIME_DIR"], wayland_display)
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.received = b""
        self.globals = {}
        self.send(DISPLAY, DISPLAY_GET_REGISTRY, uint(REGISTRY))
        self.roundtrip()
        found = [name for name, interface in self.globals.items() if interface == MANAGER_INTERFACE]
        if not found:
            raise RuntimeError("the compositor offers no " + MANAGER_INTERFACE)
        self.send(REGISTRY, REGISTRY_BIND, uint(found[0]) + string(MANAGER_INTERFACE) + uint(1) + uint(MANAGER))
        # On the compositor's own seat (none named).
        self.send(MANAGER, MANAGER_CREATE_VIRTUAL_POINTER, uint(0) + uint(POINTER))
        self.roundtrip()

    def send(self, target, opcode, arguments=b""):
        self.socket.sendall(uint(target) + uint((8 + len(arguments)) << 16 | opcode) + arguments)

    def roundtrip(self):
        """Waits until the compositor has dealt with everything sent."""
        self.send(DISPLAY, DISPLAY_SYNC, uint(CALLBACK))
        while True:
            target, opcode, arguments = self.event()
            if target == CALLBACK and opcode == CALLBACK_DONE:
                return
            if target == DISPLAY and opcode == DISPLAY_ERROR:
                length = struct.unpack_from("<I", arguments, 8)[0]
                raise RuntimeError("the compositor said: " + arguments[12:12 + length - 1].decode())
            if target == REGISTRY and opcode == REGISTRY_GLOBAL:
                name, length = struct.unpack_from("<II", arguments)
                self.globals[name] = arguments[8:8 + length - 1].decode()

    def event(self):
        while True:
            if len(self.received) >= 8:
                target, size_opcode = struct.unpack_from("<II", self.received)
                size = size_opcode >> 16
                if len(self.received) >= size:
                    arguments = self.received[8:size]
                    self.received = self.received[size:]
                    return target, size_opcode & 0xFFFF, arguments
            data = self.socket.recv(4096)
            if not data:
                raise RuntimeError("the compositor closed the connection")
            self.received += data

    @staticmethod
    def now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def move_to(self, x, y, width, height):
        """To x, y of a screen width by height: any unit, in proportion."""
        self.send(POINTER, POINTER_MOTION_ABSOLUTE, b"".join(uint(v) for v in (self.now(), x, y, width, height)))
        self.send(POINTER, POINTER_FRAME)
        self.roundtrip()

    def click(self):
        for state in (1, 0):
            self.send(POINTER, POINTER_BUTTON, uint(self.now()) + uint(BUTTON_LEFT) + uint(state))
            self.send(POINTER, POINTER_FRAME)
            self.roundtrip()
            time.sleep(0.05)

    def close(self):
        self.send(POINTER, POINTER_DESTROY)
        self.roundtrip()
        self.socket.close()
