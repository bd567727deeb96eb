"""A pupil with a screen reader: what Orca reads of the program over AT-SPI.
Ferric is found and pressed over AT-SPI alone, no mouse and no keyboard;
the picture is a panel, not a window; the menu bar entered with F10 tells
which item has the focus.

Usage: screen_reader.py PROGRAM
"""

import sys
import time

from desktop import Atspi, GLib, SessionTest, main, press, states, wait_until
from expected import FERRIC

program_path = sys.argv[1]


class ScreenReaderTest(SessionTest):
    def test_ferric_by_screen_reader(self):
        """Ferric over AT-SPI"""
        program = self.start(program_path)
        ferric = program.find(Atspi.Role.PUSH_BUTTON, "Ferric")
        self.assertTrue(ferric is not None, "no button named Ferric")
        self.assertTrue(ferric.get_description() == "Shows the symbol and valency of the Ferric ion",
                        "Ferric is described as %r" % ferric.get_description())
        press(ferric)
        heard = program.hear_boxes(3)
        self.assertTrue(heard == FERRIC,
                        "a screen reader heard %r" % heard)
        wait_until(lambda: not program.boxes(), 5, "the last box to close")

    def test_presses_while_a_box_is_open(self):
        """a screen reader's presses while a box is open start nothing"""
        program = self.start(program_path)
        press(program.find(Atspi.Role.PUSH_BUTTON, "Ferric"))
        wait_until(lambda: program.alert_text() == FERRIC[0], 5, "Ferric's first box")
        # What Orca's "activate" or a switch device does: a button and two
        # menu commands pressed through their actions, no mouse, no key.
        press(program.find(Atspi.Role.PUSH_BUTTON, "Potassium"))
        press(program.find(Atspi.Role.MENU_ITEM, "Credits"))
        press(program.find(Atspi.Role.MENU_ITEM, " Help about Topics"))
        time.sleep(0.5)
        self.assertEqual([text for _, text in program.alerts()], [FERRIC[0]], "the boxes open after the presses")
        self.assertEqual(len(program.boxes()), 1, "boxes on the screen after the presses")
        heard = program.hear_boxes(3)
        self.assertEqual(heard, FERRIC, "what was heard after the presses")
        time.sleep(0.5)
        self.assertEqual(program.boxes(), [], "a box opened after Ferric's last")

    def test_picture_is_a_panel(self):
        """the picture is a panel"""
        program = self.start(program_path)
        # A frame is what screen readers take for a window: Orca would call
        # the picture the active window and read its name as the title.
        self.assertTrue(program.find(Atspi.Role.FRAME, "Chemicals") is None,
                        "the picture is exposed as a frame, a window's role")
        picture = program.find(Atspi.Role.PANEL, "Chemicals")
        self.assertTrue(picture is not None, "no panel named Chemicals")
        self.assertTrue(states(picture) == {"focused", "focusable"},
                        "at start the picture should have the focus; its states: %r" % states(picture))
        # The boxes built in advance while the window waits are not yet
        # windows: a screen reader finds no box until one is shown.
        time.sleep(0.6)
        app = program.application()
        roles = [app.get_child_at_index(i).get_role() for i in range(app.get_child_count())]
        self.assertTrue(roles == [Atspi.Role.FRAME], "the program's windows on the accessibility bus: %r" % roles)

    def test_menu_bar_by_keyboard(self):
        """the menu bar by keyboard"""
        program = self.start(program_path)
        program.focus()
        heard = []
        for keys in (("F10",), ("Right",), ("Right",), ("Right",)):
            program.key(*keys)
            bar = program.find(Atspi.Role.MENU_BAR)

            def focused_item():
                for i in range(bar.get_child_count()):
                    item = bar.get_child_at_index(i)
                    if item is not None and "focused" in states(item):
                        return item
                return None
            item = wait_until(focused_item, 5, "a focused item on the menu bar after %s (heard %r)" % (keys, heard))
            self.assertTrue("focusable" in states(item), "%r is focused but not focusable" % item.get_name())
            heard.append((item.get_name(), item.get_role_name()))
        self.assertTrue([name for name, _ in heard] == ["Help", "Note", "Credits", "More"],
                        "the bar's focus went %r" % heard)
        program.key("Escape")

    def test_focus_followed_as_orca_does(self):
        """focus followed as Orca does

        A screen reader follows the object that each focus event names, and
        drops one that has no place among its parent's children. F10, Right
        and Escape must each name an object that its parent lists at its
        index."""
        program = self.start(program_path)
        named = []

        def on_focus(event):
            if event.detail1 == 1:
                named.append(event.source)
        listener = Atspi.EventListener.new(on_focus)
        listener.register("object:state-changed:focused")
        self.addCleanup(listener.deregister, "object:state-changed:focused")
        context = GLib.MainContext.default()

        def focus_event(name, role):
            while context.iteration(False):
                pass
            for source in reversed(named):
                if source.get_name() == name and source.get_role() == role:
                    return source
            return None
        program.focus()
        program.key("Tab")  # from the picture to Hydrogen
        for keys, name, role in ((("Tab",), "Hydrogen ", Atspi.Role.PUSH_BUTTON),
                                 (("F10",), "Help", Atspi.Role.MENU_ITEM),
                                 (("Right",), "Note", Atspi.Role.MENU_ITEM),
                                 (("Escape",), "Hydrogen ", Atspi.Role.PUSH_BUTTON)):
            if keys != ("Tab",):
                del named[:]
                program.key(*keys)
            try:
                source = wait_until(lambda: focus_event(name, role), 5, "focus")
            except AssertionError:
                heard = [(source.get_name(), source.get_role_name()) for source in named]
                raise AssertionError("no focus event on %r (%s) after %s; the events named %r"
                                     % (name, role.value_nick, keys, heard)) from None
            index = source.get_index_in_parent()
            self.assertTrue(index >= 0,
                            "%r, focused after %s, has no place in its parent (index %d)" % (name, keys, index))
            twin = source.get_parent().get_child_at_index(index)
            self.assertTrue(twin is not None and twin.get_name() == name and twin.get_role() == role,
                            "after %s, %r's parent has %r (%s) at its index %d" % (
                                keys, name, twin and twin.get_name(), twin and twin.get_role_name(), index))


sys.exit(main(ScreenReaderTest))
