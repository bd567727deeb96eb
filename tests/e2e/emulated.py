"""The program built for another architecture, run under its emulator
(qemu-user), or the program as a package installed it, in a real X
session: its window comes up, and a click on Ferric shows its three
boxes, read over AT-SPI.

Usage: emulated.py [EMULATOR [EMULATOR ARGUMENT...]] PROGRAM
"""

import sys

from desktop import SessionTest, main
from expected import FERRIC

*emulator, program_path = sys.argv[1:]


class EmulatedTest(SessionTest):
    def test_ferric(self):
        """Ferric, under the emulator where there is one"""
        # Emulated, the program starts several times slower.
        program = self.start(program_path, wrapper=emulator, start_timeout=60)
        program.focus()
        program.click("Ferric")
        seen = []
        box, text = program.next_box(timeout=20)
        seen.append(text)
        for _ in range(2):
            box, text = program.answer(box, timeout=20)
            seen.append(text)
        program.answer_last(timeout=20)
        self.assertEqual(seen, FERRIC, "what Ferric showed")


sys.exit(main(EmulatedTest))
