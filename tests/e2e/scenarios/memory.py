"""The game's memory over the whole chain played three times in a row, from
the trace's "memory" events (one at every scene change, once the old scene
is gone and the texture cache trimmed to its budget):

- the pictures no scene holds never take more than the cache's budget: with
  the engine's budget, and with none at all, where a scene left takes its
  pictures with it;
- every return home finds the game as the first did: the same live engine
  objects (pictures aside, which the cache may keep) and the same pictures
  in use, so three chains hold what one does.

bench/memory.py prints the figures of the same play.
"""

import os

import doctor
import whole_game
from harness import SIZES, scenario
from trace_check import CheckFailed, expect

SIZE = SIZES[0]
CHAINS = 3
# Home from the photo, through the start-over question.
BACK_HOME = ["tap @homeButton", "wait 0.5", "tap @positiveButton", "wait 1.0"]


def script(size, chain, chains=CHAINS):
    """The whole game along CHAIN (the runner's SceneChain) CHAINS times,
    home again after each photo."""
    once = whole_game.script(size, chain)
    return "\n".join([once, *BACK_HOME] * chains) + "\n"


def homecomings(trace):
    """The memory events of every arrival home but the first."""
    return [e for e in trace.where("memory", scene="HomeScene")][1:]


def check_memory(trace, where, last, chains=CHAINS):
    events = trace.where("memory")
    scenes = trace.scenes()
    expect(scenes.count(last) == chains and scenes[-1] == "HomeScene",
           f"{where}: scenes {scenes}")
    for e in events:
        unused = e["textureBytes"] - e["textureBytesInUse"]
        expect(unused <= e["textureBudget"],
               f"{where}: {unused} bytes of pictures no scene holds, over the budget: {e}")
    homes = homecomings(trace)
    expect(len(homes) == chains, f"{where}: {len(homes)} returns home")
    first = homes[0]
    for later in homes[1:]:
        for field in ("textureBytesInUse",):
            expect(later[field] == first[field],
                   f"{where}: {field} at home after one chain {first[field]}, later {later}")
        grown = (later["objects"] - later["textures"]) - (first["objects"] - first["textures"])
        expect(grown == 0, f"{where}: {grown} more live objects at home than after one chain: "
               f"{first} then {later}")


@scenario
def memory(runner):
    for budget in (None, 0):
        name = "engine_budget" if budget is None else f"budget_{budget}"
        options = ["--seed", str(whole_game.SEED)]
        if budget is not None:
            options += ["--texture-budget", str(budget)]
        trace = doctor.play_with_pictures(runner, SIZE, os.path.join(runner.out, f"pictures_{name}"),
                                          script=f"{name}.txt", name=name,
                                          text=script(SIZE, runner.chain),
                                          options=options)
        try:
            check_memory(trace, name, runner.chain.names[-1])
            if budget == 0:
                for e in trace.where("memory"):
                    expect(e["textureBytes"] == e["textureBytesInUse"],
                           f"{name}: pictures kept with no budget for them: {e}")
        except CheckFailed as failure:
            raise CheckFailed(f"{failure}\n(trace: {trace.path})")
