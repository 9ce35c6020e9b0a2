"""Reading a runner trace (JSON Lines) and asserting on its events and times.

A failed check raises CheckFailed with what was expected and the events that
were there instead, so a CTest log says what went wrong without a re-run.
"""

import json

# The runner advances its clock by this much per frame.
# Times are written with three decimals.
ROUNDING = 0.0005


class CheckFailed(Exception):
    pass


class TraceEvents:
    def __init__(self, path):
        self.path = path
        self.events = []
        with open(path, encoding="utf-8") as lines:
            for number, line in enumerate(lines, 1):
                line = line.strip()
                if not line:
                    continue
                try:
                    self.events.append(json.loads(line))
                except json.JSONDecodeError as error:
                    raise CheckFailed(f"{path}:{number}: not JSON ({error}): {line}")

    def where(self, event, **fields):
        """Events of that kind whose fields have the given values."""
        return [e for e in self.events
                if e.get("event") == event
                and all(e.get(key) == value for key, value in fields.items())]

    def one(self, event, **fields):
        found = self.where(event, **fields)
        if len(found) != 1:
            raise CheckFailed(f"expected exactly one {event} {fields}, found {len(found)}:\n"
                              + self.describe(event))
        return found[0]

    def none(self, event, **fields):
        found = self.where(event, **fields)
        if found:
            raise CheckFailed(f"expected no {event} {fields}, found:\n"
                              + "\n".join(json.dumps(e) for e in found))

    def question(self, code, content, *buttons):
        """The one dialog opened, checked to ask CONTENT with BUTTONS (left
        to right) under CODE."""
        opened = self.one("dialog", action="opened")
        shown = [opened.get(f"button{i}") for i in range(1, len(buttons) + 1)]
        if opened.get("code") != code or opened.get("content") != content \
                or shown != list(buttons):
            raise CheckFailed(f"expected dialog {code} {content!r} {list(buttons)}: {opened}")
        return opened

    def scenes(self):
        return [e["name"] for e in self.where("scene")]

    def inputs(self, kind):
        return self.where("input", kind=kind)

    def describe(self, event):
        return "\n".join(json.dumps(e) for e in self.where(event)) or "  (none)"


def at(event, expected, what):
    """The event happened at `expected` seconds (to the trace's rounding)."""
    t = event["t"]
    if not expected - ROUNDING <= t <= expected + ROUNDING:
        raise CheckFailed(f"{what}: at t={t:.3f}, expected {expected:.3f}")


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)
